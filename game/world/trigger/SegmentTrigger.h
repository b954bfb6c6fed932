#pragma once

#include "core/component/AbsClient.h"
#include "core/resource/ResourceObject.h"
#include "foundation/math/ObjectTransform.h"
#include "game/world/actor/ActorManagerClientInfo.h"

#include <cstdint>
#include <string>

class IRV3DSystem;
class IRVLocation;
class IRVScopeManager;
class IRVScopeProxy;
class ITransformation;

// A streaming gate (class id 10600): when the current camera crosses the gate's plane it releases one
// neighbouring segment of its scope and creates the other.
class CSegmentTrigger final : public CAbsClient, public CResourceObject {
public:
    // The side counts as past the gate beyond this distance along its direction.
    static constexpr float kGateDistance = 10.0f;
    static constexpr int16_t kSchedulingPriority = 30;

    enum Side : int32_t { PastGate = 0, BeforeGate = 1 };

    static CSegmentTrigger* Build(const ResourceConstruction& construction, std::string& error);

    CSegmentTrigger(uint32_t key, uint32_t gateReference) : key_(key), gateReference_(gateReference) {}

    // Registers, takes the gate, the scope's location and neighbours and the camera's side.
    void Link(const ResourceConstruction& construction) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;

    // 1 before the gate, 0 past it, the current side at exactly the gate distance (or not a number).
    int32_t GetSide(const Vector3& position) const;
    int32_t GetCurrentSide() const { return side_; }

private:
    // The current camera's position, or null without a camera.
    const Vector3* CameraPosition() const;
    void TestGate();

    uint32_t key_;
    uint32_t gateReference_;
    ObjectTransform gate_{};
    IRVScopeProxy* scope_ = nullptr;
    IRVLocation* location_ = nullptr;
    uint32_t segmentA_ = 0;
    uint32_t segmentB_ = 0;
    int32_t side_ = BeforeGate;
    IRV3DSystem* system3D_ = nullptr;
    CActorManagerClientInfo clientInfo_;
};
