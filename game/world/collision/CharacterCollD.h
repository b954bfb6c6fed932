#pragma once

#include "game/world/collision/AxisBoxCollD.h"
#include "game/world/collision/BoxCollD.h"

#include <array>

class CCharacter;

// A compound of a character: its own axis box is the character's overall box of the current part set, its
// children one oriented box per boxed part, posed by the part.
class CCharacterCollD : public CAxisBoxCollD {
public:
    static constexpr int32_t kChildLimit = 10;

    CCharacterCollD() = default;
    CCharacterCollD(CCharacter* character, const Vector3* position);

    ICollD* GetChild(int32_t index) const override;
    int32_t GetChildCount() const override { return childrenInUse_; }

    virtual void BindCharacter(CCharacter* character, const Vector3* position);
    // Refits the children after a change of the character's animation or part set. Parts past the tenth
    // boxed one get no child (one trace line); their bits still count in the compound's masks.
    void UpdateBones();

    int32_t GetChildPart(int32_t index) const { return childParts_[static_cast<size_t>(index)]; }
    CCharacter* GetCharacter() const { return character_; }

private:
    void Bind(CCharacter* character);

    CCharacter* character_ = nullptr;
    int32_t partCount_ = 0;
    int32_t childrenInUse_ = 0;
    std::array<CBoxCollD, kChildLimit> children_{};
    std::array<int32_t, kChildLimit> childParts_{};
};
