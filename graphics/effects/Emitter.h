#pragma once

#include "core/resource/ResourceObject.h"
#include "graphics/camera/Visual.h"
#include "graphics/effects/EmitterRecord.h"

#include <cstddef>
#include <cstdint>
#include <string>

class CEmitter;
class IRVFXEnviroment;
class ISprite;

// A particle source drawn like a visual: drawing it at a placement emits there.
class IEmitter : public CVisual {
public:
    // Spawns this frame's particles along the segment from one placement to the other, oriented by from's
    // rotation. 0, or, when the environment refused a particle, the number of particles still to follow it.
    virtual int32_t Emit(const ObjectTransform& from, const ObjectTransform& to) = 0;
    virtual void SetTarget(IRVFXEnviroment* target) = 0;
    virtual uint8_t GetBurstFlag() const = 0;
    virtual float GetEmitterValue() const = 0;
    virtual void SetSpawnRadius(float radius) = 0;
    // Particles per second (per draw in burst mode), truncated.
    virtual void SetRate(float rate) = 0;
};

class CEmitterInstance final : public IVisualInstance {
public:
    explicit CEmitterInstance(CEmitter* emitter) : emitter_(emitter) {}

    // Emits at the placement.
    void Draw(const ObjectTransform& placement, int32_t a, float phase) override;
    int32_t GetKind() const override;

private:
    CEmitter* emitter_;
};

// Resource type 7500 (layout in EmitterRecord.h). It times its spawns by its target's clock.
class CEmitter final : public CResourceObject, public IEmitter {
public:
    struct Settings {
        uint32_t spriteReference;
        uint32_t targetReference;
        uint8_t startColour[3];
        uint8_t endColour[3];
        int32_t rate;
        float accumulator;
        float minElevation, maxElevation;
        float radius;
        float lifetimeBase, lifetimeSpread;
        float speedBase, speedSpread;
        float spinBase, spinSpread;
        int32_t endSize;
        int32_t startSize;
        uint8_t burst;
        float value;
    };

    // Null with the reason when the record does not fit the image.
    static CEmitter* Build(const ResourceConstruction& construction, std::string& error);

    explicit CEmitter(const Settings& settings) : settings_(settings), instance_(this) {}

    // Resolves the sprite and the target.
    void Link(const ResourceConstruction& construction) override;

    IVisualInstance* GetInstance() override { return &instance_; }
    int32_t GetTypeCode() const override { return 0; }
    void Draw(const ObjectTransform& placement, int32_t a, float phase) override;
    int32_t Emit(const ObjectTransform& from, const ObjectTransform& to) override;
    void SetTarget(IRVFXEnviroment* target) override { target_ = target; }
    uint8_t GetBurstFlag() const override { return settings_.burst; }
    float GetEmitterValue() const override { return settings_.value; }
    void SetSpawnRadius(float radius) override { settings_.radius = radius; }
    void SetRate(float rate) override;

    float GetAccumulator() const { return settings_.accumulator; }

private:
    Settings settings_;
    CEmitterInstance instance_;
    ISprite* sprite_ = nullptr;
    IRVFXEnviroment* target_ = nullptr;
};
