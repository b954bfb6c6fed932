/*
 * Draws the level background around the current camera whenever a draw message arrives. Link fills
 * the client node before registering it, then resolves the visual and the optional switch. Draw
 * may skip on that switch; otherwise it swaps in its own far distance, draws at the camera
 * position plus an offset, and restores the old distance. The background moves along with the
 * camera, so travelling never brings it closer.
 */
#include "game/world/camera/Backmap.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/resource/Resolve.h"
#include "foundation/util/ObjectArena.h"
#include "game/world/actor/ActorManager.h"
#include "game/world/camera/BackmapRecord.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "graphics/camera/Camera.h"
#include "graphics/camera/Visual.h"
#include "graphics/engine/GraphicsIds.h"
#include "graphics/system3d/3DSystem.h"
#include "graphics/transform/AnimatedValue.h"

CBackmap* CBackmap::Build(const ResourceConstruction& construction, std::string& error) {
    namespace record = backmap_record;
    const ByteView r = construction.record;
    Vector3 offset{};
    if (!r.Has(0, record::kSize) || !r.Read(record::kOffsetOffset, offset)) {
        error = "backmap record outside the image";
        return nullptr;
    }
    return construction.arena->New<CBackmap>(
        construction.key, r.U32(record::kVisualOffset), r.U32(record::kHeadingRelativeOffset) != 0,
        r.F32(record::kFarDistanceOffset), offset, r.U32(record::kVisibilitySwitchOffset));
}

void CBackmap::Link(const ResourceConstruction& construction) {
    clientInfo_.SetWholeTrack(this, kClientWantsDraw, 0, key_);
    actors_ = GetInterfaceAs<IRVActorManager>(ActorManagerId, IRVActorManagerId);
    system_ = GetInterfaceAs<IRV3DSystem>(GraphicEngineComponentId, System3DInterfaceId);
    if (actors_) {
        actors_->Register(this, &clientInfo_);
    }
    if (auto* visual = ResolveAs<IVisual>(construction.resolver, visualReference_, "backmap visual")) {
        instance_ = visual->GetInstance();
    }
    if (visibilityReference_ != 0) {
        visibility_ = ResolveAs<IAnimatedBool>(construction.resolver, visibilityReference_, "backmap switch");
    }
}

uintptr_t CBackmap::Receive(IRVUnknown*, uint32_t message, uintptr_t, uintptr_t) {
    if (message == ActorDrawMessage) {
        Draw();
    }
    return 0;
}

void CBackmap::Draw() {
    // Without a switch, or without the actor manager that supplies the track time, the background
    // counts as visible.
    if (visibility_ && actors_ && !visibility_->Evaluate(actors_->GetTrackTime())) {
        return;
    }
    I3DCamera* camera = system_ ? system_->GetCamera() : nullptr;
    if (!camera || !instance_) {
        return;
    }
    float fov = 0.0f;
    float farDistance = 0.0f;
    camera->GetFov(&fov, &farDistance);
    // The camera belongs to the 3D system, so its far distance must be put back after the draw; a
    // return added in between would leave this one in force.
    camera->SetFov(fov, farDistance_);

    const ObjectTransform& pose = *camera->GetPosition();
    Vector3 offset = offset_;
    if (headingRelative_) {
        Vector3 view;
        pose.rotation.GetColumn(view, 2);
        // Column 2 points against the view direction, hence the negation; dropping z lets only the
        // heading turn the offset. With view (-1, 0, 0), forward is (1, 0, 0) and a stored offset
        // of (0, 10, 0) becomes (10, 0, 0). Looking straight up or down leaves no heading, and the
        // offset stays unturned.
        Vector3 forward{-view.x, -view.y, 0.0f};
        if (Vector3LengthSquared(forward) > 0.0f) {
            Vector3Normalize(forward, forward);
            Matrix33 heading;
            heading.SetColumn(0, Vector3{forward.y, -forward.x, 0.0f});
            heading.SetColumn(1, forward);
            heading.SetColumn(2, Vector3{0.0f, 0.0f, 1.0f});
            Matrix33MulVector(offset, heading, offset_);
        }
    }
    ObjectTransform at;
    at.rotation.SetIdentity();
    Vector3Add(at.position, pose.position, offset);
    instance_->Draw(at, 0, 0.0f);
    camera->SetFov(fov, farDistance);
}
