#pragma once

#include "foundation/math/Vector3.h"
#include "game/world/scenery/SceneryActor.h"

// Scenery that follows its path every frame with its animation playing, and that a mechanic connection can
// take over: from its first correction on, only its integration steps move it (class id 10402). An owned
// one is stepped by its owner.
class COrnamental : public CSceneryActor {
public:
    static COrnamental* Build(const ResourceConstruction& construction, std::string& error);

    COrnamental(ByteView record, uint32_t key) : COrnamental(record, key, ornamental_record::kLayout) {}

    void Link(const ResourceConstruction& construction) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;
    ActorKind GetKind() override { return ActorKind::Ornamental; }

    bool IsDetached() const { return detached_ != 0; }
    const Vector3& GetVelocity() const { return velocity_; }

protected:
    COrnamental(ByteView record, uint32_t key, const OrnamentalLayout& layout);

    // Force := the weight, velocity := 0.
    void Wake();
    // The animation advances; unless detached the ornament moves along its path.
    void Update(float dt);
    // One mechanics sub-step of h seconds.
    void Integrate(float h);
    // Detaches from the path and adds the correction to the force.
    void Correct(const Vector3& correction);
    // The message handling every ornament-based class shares; false for a message it does not handle.
    bool ReceiveMotion(uint32_t message, uintptr_t p1);

private:
    Vector3 Weight() const { return Vector3{0.0f, 0.0f, -kGravity * mass_}; }

    static constexpr float kGravity = 2000.0f;

    Vector3 force_{};
    Vector3 velocity_{};
    float mass_;
    float damping_;
    int32_t detached_;
};
