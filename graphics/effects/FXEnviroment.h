#pragma once

#include "core/component/Interfaces.h"
#include "core/component/ServerRegistration.h"
#include "core/resource/ResourceObject.h"
#include "foundation/math/Vector3.h"
#include "graphics/effects/FXEnviromentRecord.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

class IRV3DSystem;
class IRVDisplay;
class IRVScopeManager;
class IRVTimer;
class ISprite;

inline constexpr uint32_t FXEnviromentInterfaceId = 0x4000700;

// What an emitter hands to an environment: one particle, without the drag.
struct ParticleSpawn {
    ISprite* sprite;
    int32_t frame;
    Vector3 position;
    float size;  // in 1/256 of the screen height at unit projection
    float angle; // turns
    float red, green, blue;
    Vector3 velocity; // world units per second
    float lifetime;   // seconds; 0 or less removes the particle
    float spin;       // turns per second
    float redChange, greenChange, blueChange;
    float frameRate; // frames per second
    float sizeChange;
};

// One particle of an environment's pool.
struct Particle {
    ParticleSpawn state;
    float drag;
    float frameClock; // frames advanced since the particle was added
};

// A scene's particle pool.
class IRVFXEnviroment : public IRVClient {
public:
    // 1 when added, 0 when the pool is full.
    virtual int32_t AddParticle(const ParticleSpawn& spawn) = 0;
    virtual IRVTimer* GetClock() = 0;
    // Moves the live particles by the clock's last step and removes the expired ones; the live count.
    virtual int32_t Update() = 0;
    // Submits one camera-facing quad per live particle in view; the live count.
    virtual int32_t Draw(IRVDisplay* display, IRV3DSystem* system) = 0;
};

// Resource type 7000 (layout in FXEnviromentRecord.h). The pool and index array the record reserves are held
// natively. While its scene is active (SceneActiveMessage to SceneReleasedMessage) the environment moves its
// particles every UpdateMessage and draws them every DrawMessage.
class CFXEnviroment final : public CResourceObject, public IRVFXEnviroment {
public:
    // Null with the reason when the record, its pool or its index array does not fit the image.
    static CFXEnviroment* Build(const ResourceConstruction& construction, std::string& error);

    CFXEnviroment(std::span<Particle> pool, std::span<uint32_t> index, float drag, float gravity,
                  bool menuClock, int32_t active);
    // Leaves the scope manager and the system server.
    ~CFXEnviroment() override;
    CFXEnviroment(const CFXEnviroment&) = delete;
    CFXEnviroment& operator=(const CFXEnviroment&) = delete;

    // Registers with the system server and the scope manager and takes its clock.
    void Link(const ResourceConstruction& construction) override;

    int32_t QueryInterface(uint32_t interfaceId, void** out) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;
    int32_t AddParticle(const ParticleSpawn& spawn) override;
    IRVTimer* GetClock() override { return clock_; }
    int32_t Update() override;
    int32_t Draw(IRVDisplay* display, IRV3DSystem* system) override;

    int32_t GetLiveCount() const { return liveCount_; }
    int32_t GetPoolSize() const { return static_cast<int32_t>(pool_.size()); }
    // The live particle at position i of the index array, i < the live count.
    const Particle& GetLiveParticle(int32_t i) const { return pool_[index_[static_cast<size_t>(i)]]; }
    int32_t IsActive() const { return active_; }

private:
    void Step(Particle& particle, float dt) const;

    std::span<Particle> pool_;
    std::span<uint32_t> index_;
    int32_t liveCount_ = 0;
    float drag_;
    float gravity_;
    bool menuClock_;
    int32_t active_;
    IRVTimer* clock_ = nullptr;
    ServerRegistration<IRVComponentServer> systemServer_;
    ServerRegistration<IRVScopeManager> scopeManager_;
};
