/*
 * Reads the record fields shared by the spline cameras and does the work common to them. A derived
 * camera resolves its references through LinkShared, marks itself linked and calls Join; from then
 * on each post-update message reaches its Follow, which calls back into Place, SendOrientation and
 * the Apply methods. Place must run before SendOrientation and Emit, because both use the view
 * direction and Emit also the camera position that it leaves behind. The sound manager holds
 * pointers into this object from Join until the destructor withdraws them.
 */
#include "game/world/camera/SplineCamera.h"

#include "core/app/SFXManagerInterface.h"
#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/resource/Resolve.h"
#include "core/scope/ScopeMessages.h"
#include "foundation/util/Trace.h"
#include "game/world/actor/ActorManager.h"
#include "game/world/camera/SplineCamRecord.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "graphics/camera/CameraVisual.h"
#include "graphics/effects/Emitter.h"
#include "graphics/engine/GraphicEngine.h"
#include "graphics/engine/GraphicsIds.h"
#include "graphics/transform/AnimatedValue.h"
#include "graphics/transform/Transformation.h"

#include <cstring>

namespace {

// A reference of 0 means the record names no such object, so it gives null without asking the
// resolver. Users of the optional pointers test for that null.
template <typename T>
T* ResolveOptional(IRVScopeProxy* resolver, uint32_t reference, const char* what) {
    return reference != 0 ? ResolveAs<T>(resolver, reference, what) : nullptr;
}

IRVSFXManager* SoundManager() {
    return GetInterfaceAs<IRVSFXManager>(SFXManagerId, IRVSFXManagerId);
}

} // namespace

// Every field is assigned before the result is known, so the caller must ignore out when this
// returns false.
bool ReadSplineCamStored(ByteView record, const SplineCamOffsets& offsets, uint32_t key,
                         SplineCamStored& out) {
    out.key = key;
    out.cameraVisual = record.U32(offsets.cameraVisual);
    out.followedActor = record.U32(offsets.followedActor);
    out.path = record.U32(offsets.path);
    out.lookAtHeight = record.F32(offsets.lookAtHeight);
    out.farDistance = record.U32(offsets.farDistance);
    out.depthFadeSwitch = record.U32(offsets.depthFadeSwitch);
    out.depthFadeStart = record.U32(offsets.depthFadeStart);
    out.emitter = record.U32(offsets.emitter);
    out.emissionSwitch = record.U32(offsets.emissionSwitch);
    out.emissionHeight = record.F32(offsets.emissionHeight);
    out.emissionDistance = record.F32(offsets.emissionDistance);
    out.emissionRadius = record.F32(offsets.emissionRadius);
    return record.Has(offsets.emissionRadius, 4) &&
           record.Read(offsets.emissionTransform, out.emissionTransform);
}

CSplineCamera::CSplineCamera(ByteView record, const SplineCamStored& stored)
    : CAbsActor(record), stored_(stored) {}

CSplineCamera::~CSplineCamera() {
    // Looked up again: at shutdown the manager may be gone before the scopes. A newer camera may have made
    // itself the listener meanwhile; its fields stay set. The actor-manager node leaves by itself.
    if (sound_ && SoundManager() == sound_ && sound_->GetListenerPosition() == &cameraTransform_.position.x) {
        sound_->SetListenerAxis(nullptr);
        sound_->SetListenerPosition(nullptr);
    }
}

// The visual, the followed actor and the path are required; the other references may stay null,
// and the Apply methods and EmissionOn then skip their work.
bool CSplineCamera::LinkShared(IRVScopeProxy* resolver) {
    visual_ = ResolveAs<CCameraVisual>(resolver, stored_.cameraVisual, "spline camera visual");
    followed_ = ResolveAs<IRVActor>(resolver, stored_.followedActor, "spline camera followed actor");
    auto* path = ResolveAs<ITransformation>(resolver, stored_.path, "spline camera path");
    // The path can be missing in two ways: the reference does not resolve, or the transformation
    // has no path to give. Both end as null and fail the test below.
    path_ = path ? path->GetPath() : nullptr;
    farDistance_ =
        ResolveOptional<IAnimatedFloat>(resolver, stored_.farDistance, "spline camera far distance");
    depthFadeSwitch_ =
        ResolveOptional<IAnimatedBool>(resolver, stored_.depthFadeSwitch, "spline camera depth-fade switch");
    depthFadeStart_ =
        ResolveOptional<IAnimatedFloat>(resolver, stored_.depthFadeStart, "spline camera depth-fade start");
    emitter_ = ResolveOptional<IEmitter>(resolver, stored_.emitter, "spline camera emitter");
    emissionSwitch_ =
        ResolveOptional<IAnimatedBool>(resolver, stored_.emissionSwitch, "spline camera emission switch");
    if (!visual_ || !followed_ || !path_) {
        TraceFormat("spline camera 0x%08X: no camera visual, followed actor or path; not placed\n",
                    stored_.key);
        return false;
    }
    // Zeroed first because FollowedPosition leaves it untouched when the actor publishes no
    // transform; the tracker then starts from the origin.
    Vector3 position{};
    FollowedPosition(position);
    tracker_.Init(path_, position);
    return true;
}

void CSplineCamera::Join(int16_t priority) {
    graphics_ = GetInterfaceAs<IRVGraphicSystem>(GraphicEngineComponentId, GraphicSystemInterfaceId);
    // Depth fade starts off and stays off until ApplyDepthFade finds its switch on.
    if (graphics_) {
        graphics_->SetSettingInt(GraphicsSettings::kDepthFade, 0);
    }
    // The node is filled in before Register hands it to the manager.
    clientInfo_.SetWholeTrack(this, kClientWantsPostUpdate, priority, stored_.key);
    actors_ = GetInterfaceAs<IRVActorManager>(ActorManagerId, IRVActorManagerId);
    if (actors_) {
        actors_->Register(this, &clientInfo_);
    }
    sound_ = SoundManager();
    if (sound_) {
        // These are addresses of members, not copies: later changes made by Place show through
        // them, and the camera has to stay at the same address while they are set.
        sound_->SetListenerAxis(&listenerAxis_.x);
        sound_->SetListenerPosition(&cameraTransform_.position.x);
    }
    emissionClock_ = 0.0f;
}

// Needs followed_, which LinkShared has checked. On false, out keeps its old value.
bool CSplineCamera::FollowedPosition(Vector3& out) {
    const ObjectTransform* transform = followed_->GetTransform();
    if (!transform) {
        return false;
    }
    out = transform->position;
    return true;
}

void CSplineCamera::Place(const Vector3& position, const Vector3& lookAt) {
    lookAt_ = lookAt;
    visual_->PlaceCamera(position, lookAt_);
    // The pose is read back after placing, so the copy has the rotation the visual worked out.
    // Without a pose only the position is updated and the earlier rotation stays.
    if (const ObjectTransform* pose = visual_->GetPose()) {
        cameraTransform_ = *pose;
    } else {
        cameraTransform_.position = position;
    }
    // Has to come after the pose copy, or the listener would be one placement behind.
    cameraTransform_.rotation.GetColumn(listenerAxis_, 0);
    // Height is left out to keep the direction horizontal. With the camera at (0, 0, 50) and the
    // look-at point at (3, 4, 0), forward is (3, 4, 0) and the view direction becomes (0.6, 0.8,
    // 0).
    Vector3 forward{lookAt_.x - cameraTransform_.position.x, lookAt_.y - cameraTransform_.position.y, 0.0f};
    // Straight above or below the look-at point the camera keeps its last direction.
    if (Vector3LengthSquared(forward) > 0.0f) {
        Vector3Normalize(viewDirection_, forward);
    }
}

// Builds an upright basis: column 1 is the view direction, column 2 is up and column 0 is the view
// direction turned a quarter to the right. For (0.6, 0.8, 0) column 0 is (0.8, -0.6, 0). The
// matrix lives on the stack, so its address is good only during the Receive call.
void CSplineCamera::SendOrientation() {
    Matrix33 orientation;
    orientation.SetColumn(0, Vector3{viewDirection_.y, -viewDirection_.x, 0.0f});
    orientation.SetColumn(1, viewDirection_);
    orientation.SetColumn(2, Vector3{0.0f, 0.0f, 1.0f});
    followed_->Receive(this, SetOrientationMessage, reinterpret_cast<uintptr_t>(&orientation), 0);
}

void CSplineCamera::ApplyFarDistance(float p) {
    if (farDistance_) {
        visual_->SetFarDistance(farDistance_->Evaluate(p));
    }
}

void CSplineCamera::ApplyDepthFade(float p) {
    // Without both animated values and the graphics system the setting is left as Join set it.
    if (!depthFadeSwitch_ || !depthFadeStart_ || !graphics_) {
        return;
    }
    if (depthFadeSwitch_->Evaluate(p)) {
        graphics_->SetSettingInt(GraphicsSettings::kDepthFade, 1);
        // The start distance is evaluated and written only while the fade is on.
        graphics_->SetSettingFloat(GraphicsSettings::kDepthFadeStart, depthFadeStart_->Evaluate(p));
    } else {
        graphics_->SetSettingInt(GraphicsSettings::kDepthFade, 0);
    }
}

bool CSplineCamera::EmissionOn(float p) {
    return emissionSwitch_ && emitter_ && emissionSwitch_->Evaluate(p);
}

// Call only after EmissionOn has returned true, since the emitter is used without a test.
void CSplineCamera::Emit() {
    emitter_->SetSpawnRadius(stored_.emissionRadius);
    // Works in the stored transform: the position is computed anew each time, while the rotation
    // stays as read from the record. With the camera at (10, 20, 300), view direction (1, 0, 0),
    // distance 100 and height 50, the emission is at (110, 20, 350).
    ObjectTransform& at = stored_.emissionTransform;
    Vector3MulScalar(at.position, viewDirection_, stored_.emissionDistance);
    Vector3AddInPlace(at.position, cameraTransform_.position);
    at.position.z += stored_.emissionHeight;
    emitter_->Draw(at, 0, 0.0f);
}

uintptr_t CSplineCamera::Receive(IRVUnknown*, uint32_t message, uintptr_t p1, uintptr_t) {
    switch (message) {
    case ActorQueryIdMessage:
        *reinterpret_cast<uint32_t*>(p1) = stored_.key;
        return 1;
    case SaveStateMessage: {
        // The caller's buffer must hold spline_cam_state::kSize bytes, the size returned. The
        // fields are copied bytewise, so the buffer needs no particular alignment.
        auto* out = reinterpret_cast<uint8_t*>(p1);
        const float parameter = tracker_.GetParameter();
        std::memcpy(out + spline_cam_state::kParameterOffset, &parameter, sizeof parameter);
        std::memcpy(out + spline_cam_state::kTransformOffset, &cameraTransform_, sizeof cameraTransform_);
        return spline_cam_state::kSize;
    }
    case ActorPostUpdateMessage:
        // Follow and Restore use the resolved pointers, so both messages are ignored until the
        // camera is linked.
        if (linked_) {
            Follow(*reinterpret_cast<const float*>(p1));
        }
        return 0;
    case RestoreStateMessage: {
        float parameter = 0.0f;
        ObjectTransform saved;
        if (linked_ && ReadState(p1, parameter, saved)) {
            Restore(parameter, saved);
        }
        return 0;
    }
    default:
        return 0;
    }
}

bool CSplineCamera::ReadState(uintptr_t p1, float& parameter, ObjectTransform& transform) {
    if (p1 == 0) {
        return false;
    }
    // The message carries only a pointer, so the length is assumed: the sender must supply a block
    // in the layout that SaveStateMessage writes.
    const ByteView state(reinterpret_cast<const uint8_t*>(p1), spline_cam_state::kSize);
    parameter = state.F32(spline_cam_state::kParameterOffset);
    return state.Read(spline_cam_state::kTransformOffset, transform);
}
