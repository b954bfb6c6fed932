/*
 * Readies a stored ground surface in two stages: binding reads it and builds its characters, and
 * linking later resolves those characters and the event sequence.
 */
#include "game/world/ground/SurfaceCharacters.h"

#include "core/resource/Resolve.h"
#include "game/world/collision/GroundSurface.h"
#include "game/world/event/EmbeddedCharacter.h"
#include "game/world/event/EventSequence.h"
#include "graphics/character/Character.h"

bool BindGroundSurface(ByteView levelRecord, size_t surfaceOffset, ObjectArena& arena, GroundSurface& out,
                       std::string& error) {
    if (!ReadGroundSurface(levelRecord.From(surfaceOffset), out)) {
        error = "ground surface outside the image";
        return false;
    }
    // The second character is tried only once the first has succeeded, so a failure of the first
    // leaves its own reason in error.
    return BindEmbeddedCharacter(levelRecord, out.characterOffset, arena, out.character, error) &&
           BindEmbeddedCharacter(levelRecord, out.secondCharacterOffset, arena, out.secondCharacter, error);
}

void LinkGroundSurface(GroundSurface& surface, IRVScopeProxy* resolver) {
    for (CCharacter* character : {surface.character, surface.secondCharacter}) {
        // A surface may lack either character.
        if (character) {
            character->Link(resolver);
        }
    }
    // Reference 0 means no sequence, and the pointer is left as it was.
    if (surface.eventSequenceReference != 0) {
        surface.eventSequence =
            ResolveAs<CEventSequence>(resolver, surface.eventSequenceReference, "ground surface sequence");
    }
}
