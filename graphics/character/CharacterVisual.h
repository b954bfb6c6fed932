#pragma once

#include "core/resource/ResourceObject.h"
#include "graphics/camera/Visual.h"
#include "graphics/character/Character.h"
#include "graphics/character/CharacterVisualRecord.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The character visual's instance: poses the character at the placement and draws it at its own phase.
class CCharacterVisualInstance final : public IVisualInstance {
public:
    explicit CCharacterVisualInstance(CCharacter* character) : character_(character) {}

    // a and phase are not used.
    void Draw(const ObjectTransform& placement, int32_t a, float phase) override;
    int32_t GetKind() const override { return 0; }
    ICharacter* GetCharacter() const { return character_; }
    float GetDuration() const { return character_->GetDuration(); }
    void SetPhase(float phase) { character_->SetPhase(phase); }
    void SetCurrentSet(int32_t index) { character_->SetCurrentSet(index); }

private:
    CCharacter* character_;
};

// Resource type 8004 (layout in CharacterVisualRecord.h).
class CCharacterVisual final : public CResourceObject, public CVisual {
public:
    // Null with the reason when the record or its character fails its checks.
    static CCharacterVisual* Build(const ResourceConstruction& construction, std::string& error);

    CCharacterVisual() : instance_(&character_) {}

    // Resolves the character's parts.
    void Link(const ResourceConstruction& construction) override;

    IVisualInstance* GetInstance() override { return &instance_; }
    int32_t GetTypeCode() const override { return 0; }
    void Draw(const ObjectTransform& placement, int32_t a, float phase) override;
    ICharacter* GetCharacter() const { return instance_.GetCharacter(); }
    CCharacter& GetCharacterObject() { return character_; }

private:
    CCharacter character_;
    CCharacterVisualInstance instance_;
};
