/*
 * Builds a character visual in two stages: Build checks the record and binds the character it
 * points to, and Link later resolves the parts. Drawing goes through the embedded instance, which
 * poses the shared character and then draws it.
 */
#include "graphics/character/CharacterVisual.h"

#include "foundation/util/ObjectArena.h"

void CCharacterVisualInstance::Draw(const ObjectTransform& placement, int32_t, float) {
    character_->PoseAtPlacement(placement);
    character_->DrawParts();
}

CCharacterVisual* CCharacterVisual::Build(const ResourceConstruction& construction, std::string& error) {
    const ByteView record = construction.record;
    if (!record.Has(0, kCharacterVisualRecordSize)) {
        error = "character visual record outside the image";
        return nullptr;
    }
    CCharacter character;
    if (!character.Bind(record.From(record.U32(kCharacterVisualCharacterOffset)), *construction.arena,
                        error)) {
        return nullptr;
    }
    CCharacterVisual* visual = construction.arena->New<CCharacterVisual>();
    // Assigning into the member keeps the instance valid, since its constructor stored that
    // member's address.
    visual->character_ = character;
    return visual;
}

void CCharacterVisual::Link(const ResourceConstruction& construction) {
    character_.Link(construction.resolver);
}

void CCharacterVisual::Draw(const ObjectTransform& placement, int32_t a, float phase) {
    instance_.Draw(placement, a, phase);
}
