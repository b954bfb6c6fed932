#include "game/world/ground/SurfaceCharacters.h"

#include "foundation/util/ObjectArena.h"
#include "game/world/collision/GroundSurface.h"
#include "graphics/character/Character.h"
#include "graphics/character/CharacterRecord.h"

namespace {

bool BindCharacter(ByteView levelRecord, uint32_t offset, ObjectArena& arena, CCharacter*& out,
                   std::string& error) {
    if (offset == 0) {
        return true;
    }
    auto* character = arena.New<CCharacter>();
    if (!levelRecord.Has(offset, kCharacterRecordSize) ||
        !character->Bind(levelRecord.From(offset), arena, error)) {
        if (error.empty()) {
            error = "surface character outside the image";
        }
        return false;
    }
    out = character;
    return true;
}

} // namespace

bool BindGroundSurface(ByteView levelRecord, size_t surfaceOffset, ObjectArena& arena, GroundSurface& out,
                       std::string& error) {
    if (!ReadGroundSurface(levelRecord.From(surfaceOffset), out)) {
        error = "ground surface outside the image";
        return false;
    }
    return BindCharacter(levelRecord, out.characterOffset, arena, out.character, error) &&
           BindCharacter(levelRecord, out.secondCharacterOffset, arena, out.secondCharacter, error);
}

void LinkGroundSurface(GroundSurface& surface, IRVScopeProxy* resolver) {
    for (CCharacter* character : {surface.character, surface.secondCharacter}) {
        if (character) {
            character->Link(resolver);
        }
    }
}
