/*
 * Describes a character as an outer box with one oriented child box for each boxed part, up to a
 * fixed limit. Binding stores the character and its part count, then UpdateBones refills the
 * children and the combined bits; call it again when the part boxes, poses or bits change.
 */
#include "game/world/collision/CharacterCollD.h"

#include "foundation/util/Trace.h"
#include "game/world/collision/CollDRecord.h"
#include "graphics/character/Character.h"

// The character must not be null: its box is read before the body runs.
CCharacterCollD::CCharacterCollD(CCharacter* character, const Vector3* position)
    : CAxisBoxCollD(position, character->GetSetBox()) {
    Bind(character);
}

// Only slots filled by the last UpdateBones are handed out.
ICollD* CCharacterCollD::GetChild(int32_t index) const {
    if (index < 0 || index >= childrenInUse_) {
        return nullptr;
    }
    return const_cast<CBoxCollD*>(&children_[static_cast<size_t>(index)]);
}

void CCharacterCollD::BindCharacter(CCharacter* character, const Vector3* position) {
    Set(position, character->GetSetBox());
    Bind(character);
}

void CCharacterCollD::Bind(CCharacter* character) {
    character_ = character;
    // Has to be set before UpdateBones, which loops up to it.
    partCount_ = character->GetPartCount();
    UpdateBones();
}

void CCharacterCollD::UpdateBones() {
    if (!character_) {
        return;
    }
    extent_ = character_->GetSetBox();
    childrenInUse_ = 0;
    uint32_t category = 0;
    uint32_t mask = 0;
    bool overflowTraced = false;
    for (int32_t part = 0; part < partCount_; ++part) {
        const uint32_t partCategory = character_->GetPartBitsLow(part);
        const uint32_t partMask = character_->GetPartBitsHigh(part);
        // Combined before the box test, so parts without a box or beyond the limit still count:
        // 0x1 and 0x4 give 0x5.
        category |= partCategory;
        mask |= partMask;
        const BoundingBox* box = character_->GetPartBox(part);
        if (!box) {
            continue;
        }
        if (childrenInUse_ == kChildLimit) {
            if (!overflowTraced) {
                Trace("CCharacterCollD::UpdateBones: more than ten boxed parts\n");
                overflowTraced = true;
            }
            continue;
        }
        CBoxCollD& child = children_[static_cast<size_t>(childrenInUse_)];
        child.SetCategory(partCategory);
        child.SetCollideMask(partMask);
        child.SetExtent(box);
        child.SetTransform(character_->GetPartPose(part));
        // Children are packed, so the part number is kept beside each: with only parts 0 and 2
        // boxed, slots 0 and 1 hold 0 and 2.
        childParts_[static_cast<size_t>(childrenInUse_)] = part;
        ++childrenInUse_;
    }
    SetCategory(category);
    SetCollideMask(mask);
}

// Stops the build if the child limit and the record's child count drift apart.
static_assert(CCharacterCollD::kChildLimit == CollDRecord::kCharacterChildCount);
