/*
 * Watches which side of a gate plane the camera is on and swaps two neighbouring segments when
 * that side changes. Link records the starting side without swapping anything. From then on each
 * post-update compares the camera's side with side_, which is also the only state saved and
 * restored.
 */
#include "game/world/trigger/SegmentTrigger.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/resource/Resolve.h"
#include "core/scope/ScopeManager.h"
#include "core/scope/ScopeMessages.h"
#include "foundation/util/ObjectArena.h"
#include "game/world/actor/ActorManager.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "game/world/trigger/TriggerRecord.h"
#include "graphics/camera/Camera.h"
#include "graphics/engine/GraphicsIds.h"
#include "graphics/system3d/3DSystem.h"
#include "graphics/transform/Transformation.h"

#include <cstring>

namespace record = segment_trigger_record;

namespace {

constexpr uint32_t kSegmentScopeKind = 4;

} // namespace

CSegmentTrigger* CSegmentTrigger::Build(const ResourceConstruction& construction, std::string& error) {
    const ByteView r = construction.record;
    if (!r.Has(0, record::kSize)) {
        error = "segment trigger record outside the image";
        return nullptr;
    }
    return construction.arena->New<CSegmentTrigger>(construction.key, r.U32(record::kGateOffset));
}

void CSegmentTrigger::Link(const ResourceConstruction& construction) {
    clientInfo_.SetWholeTrack(this, kClientWantsPostUpdate, kSchedulingPriority, key_);
    if (auto* actors = GetInterfaceAs<IRVActorManager>(ActorManagerId, IRVActorManagerId)) {
        actors->Register(this, &clientInfo_);
    }
    // Set before the lookup so that GetSide still has a valid direction when the gate reference
    // resolves to nothing.
    gate_.rotation.SetIdentity();
    if (auto* gate =
            ResolveAs<ITransformation>(construction.resolver, gateReference_, "segment trigger gate")) {
        gate_ = *gate->Evaluate(0.0f);
    }
    system3D_ = GetInterfaceAs<IRV3DSystem>(GraphicEngineComponentId, System3DInterfaceId);
    scope_ = construction.resolver;
    if (scope_) {
        location_ = scope_->GetLocation();
        segmentA_ = scope_->GetSegmentInfo1();
        segmentB_ = scope_->GetSegmentInfo2();
    }
    // Taking the side now keeps the first post-update from treating a camera that starts past the
    // gate as a crossing. Without a camera side_ stays BeforeGate.
    if (const Vector3* camera = CameraPosition()) {
        side_ = GetSide(*camera);
    }
}

uintptr_t CSegmentTrigger::Receive(IRVUnknown*, uint32_t message, uintptr_t p1, uintptr_t) {
    switch (message) {
    case ActorPostUpdateMessage:
        TestGate();
        return 0;
    case SaveStateMessage: {
        const auto side = static_cast<uint32_t>(side_);
        std::memcpy(reinterpret_cast<void*>(p1), &side, sizeof side);
        return sizeof side;
    }
    case RestoreStateMessage:
        // A null p1 keeps the current side. A restored side swaps nothing by itself; the next
        // post-update does so if the camera is on the other side.
        if (p1 != 0) {
            uint32_t side = 0;
            std::memcpy(&side, reinterpret_cast<const void*>(p1), sizeof side);
            side_ = static_cast<int32_t>(side);
        }
        return 0;
    case ActorQueryIdMessage:
        *reinterpret_cast<uint32_t*>(p1) = key_;
        return 1;
    default:
        return 0;
    }
}

int32_t CSegmentTrigger::GetSide(const Vector3& position) const {
    Vector3 direction;
    gate_.rotation.GetColumn(direction, 1);
    Vector3 offset;
    Vector3Subtract(offset, position, gate_.position);
    // Signed distance from the gate along column 1 of its rotation. With the gate at the origin
    // and that column (0, 1, 0), a camera at y = 4 is before the gate and one at y = 12 is past
    // it. Exactly 10, or not a number, fails both tests and keeps side_.
    const float d = Vector3Dot(offset, direction);
    if (d < kGateDistance) {
        return BeforeGate;
    }
    if (d > kGateDistance) {
        return PastGate;
    }
    return side_;
}

const Vector3* CSegmentTrigger::CameraPosition() const {
    I3DCamera* camera = system3D_ ? system3D_->GetCamera() : nullptr;
    return camera ? &camera->GetPosition()->position : nullptr;
}

void CSegmentTrigger::TestGate() {
    const Vector3* camera = CameraPosition();
    if (!camera) {
        return;
    }
    const int32_t side = GetSide(*camera);
    if (side == side_) {
        return;
    }
    // Stored before the scope checks, so each crossing is acted on once and not repeated every
    // frame.
    side_ = side;
    auto* scopes = GetInterfaceAs<IRVScopeManager>(ScopeManagerId, IRVScopeManagerId);
    if (!scopes || !scope_) {
        return;
    }
    IRVScopeProxy* parent = scope_->GetParent();
    // The old neighbour is released before the new one is created. With segments 5 and 7, going
    // past the gate releases 5 and creates 7, and coming back does the reverse. If the segment to
    // create is 0, neither call is made and the old neighbour is kept.
    if (side == BeforeGate && segmentA_ != 0) {
        scopes->ReleaseScope(parent, location_, segmentB_);
        scopes->CreateScope(parent, location_, segmentA_, kSegmentScopeKind);
    } else if (side == PastGate && segmentB_ != 0) {
        scopes->ReleaseScope(parent, location_, segmentA_);
        scopes->CreateScope(parent, location_, segmentB_, kSegmentScopeKind);
    }
}
