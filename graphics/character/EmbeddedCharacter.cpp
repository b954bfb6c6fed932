/*
 * Turns a character record stored inside a larger record into an arena-owned character, whose
 * parts the caller must still link.
 */
#include "graphics/character/EmbeddedCharacter.h"

#include "foundation/util/ObjectArena.h"
#include "graphics/character/Character.h"
#include "graphics/character/CharacterRecord.h"

CCharacter* BindEmbeddedCharacter(ByteView record, int32_t offset, ObjectArena& arena, std::string& error) {
    // The sign is tested before the cast, because a negative offset would become a huge unsigned
    // one.
    if (offset <= 0 || !record.Has(static_cast<size_t>(offset), kCharacterRecordSize)) {
        error = "embedded character outside the image";
        return nullptr;
    }
    auto* character = arena.New<CCharacter>();
    if (!character->Bind(record.From(static_cast<size_t>(offset)), arena, error)) {
        return nullptr;
    }
    return character;
}

bool BindOptionalEmbeddedCharacter(ByteView record, int32_t offset, ObjectArena& arena, CCharacter*& out,
                                   std::string& error) {
    out = offset != 0 ? BindEmbeddedCharacter(record, offset, arena, error) : nullptr;
    // A null out is success only for offset 0.
    return offset == 0 || out != nullptr;
}
