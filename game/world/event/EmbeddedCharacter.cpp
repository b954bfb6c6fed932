/*
 * Makes the optional character that several event records carry inside them, for use by those
 * events' Build methods.
 */
#include "game/world/event/EmbeddedCharacter.h"

#include "foundation/util/ObjectArena.h"
#include "graphics/character/Character.h"
#include "graphics/character/CharacterRecord.h"

bool BindEmbeddedCharacter(ByteView record, uint32_t offset, ObjectArena& arena, CCharacter*& out,
                           std::string& error) {
    if (offset == 0) {
        return true;
    }
    auto* character = arena.New<CCharacter>();
    if (!record.Has(offset, kCharacterRecordSize) || !character->Bind(record.From(offset), arena, error)) {
        // A reason given by Bind is kept; the general text is used only while error is still
        // empty.
        if (error.empty()) {
            error = "embedded character outside the image";
        }
        return false;
    }
    out = character;
    return true;
}
