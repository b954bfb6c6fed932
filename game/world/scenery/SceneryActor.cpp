/*
 * Gives path-bound scenery its placement, drawing and registration with the actor manager. The
 * constructor only reads ramps and references from the record; linking resolves them into
 * pointers, and scheduling follows. Afterwards FollowPath and Draw share pathRamp_, which sets
 * both the place on the path and the visibility.
 */
#include "game/world/scenery/SceneryActor.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/resource/Resolve.h"
#include "game/world/actor/ActorManager.h"
#include "game/world/message/GameIds.h"
#include "graphics/PhaseRampRecord.h"
#include "graphics/camera/Visual.h"
#include "graphics/transform/AnimatedValue.h"
#include "graphics/transform/Transformation.h"

namespace {

// Offset 0 means the class lacks the field; reading there would return the record's first word as
// a reference.
uint32_t ReferenceAt(ByteView record, size_t offset) {
    return offset != 0 ? record.U32(offset) : 0;
}

CPhaseRamp RampAt(ByteView record, size_t offset) {
    return offset != 0 ? CPhaseRamp(record.Sub(offset, kPhaseRampRecordSize)) : CPhaseRamp();
}

} // namespace

CSceneryActor::CSceneryActor(ByteView record, uint32_t key, const OrnamentalLayout& layout)
    : CAbsActor(record), animation_(RampAt(record, layout.animationRampOffset)),
      pathRamp_(RampAt(record, layout.pathRampOffset)), key_(key),
      pathReference_(record.U32(layout.pathOffset)),
      visibilityReference_(ReferenceAt(record, layout.visibilityOffset)),
      visualReference_(record.U32(layout.visualOffset)) {
    clientInfo_.ReadStoredWindow(record.From(layout.clientInfoOffset));
}

// The client node leaves the actor manager by itself, without a message.
CSceneryActor::~CSceneryActor() {
    // An instance is only obtained from a resolved visual, so visual_ is not null here.
    if (instance_) {
        visual_->Reserved2(instance_);
    }
}

void CSceneryActor::Link(const ResourceConstruction& construction) {
    LinkScenery(construction.resolver);
    Schedule(false);
}

void CSceneryActor::LinkScenery(IRVScopeProxy* resolver) {
    path_ = ResolveAs<ITransformation>(resolver, pathReference_, "scenery path");
    if (path_) {
        // Phase 0 is used whatever phase the path ramp holds; the ramp first counts in FollowPath.
        placement_ = *path_->Evaluate(0.0f);
    } else {
        placement_.rotation.SetIdentity();
    }
    if (visibilityReference_ != 0) {
        visibility_ = ResolveAs<IAnimatedBool>(resolver, visibilityReference_, "scenery visibility");
    }
    if (visualReference_ != 0) {
        visual_ = ResolveAs<IVisual>(resolver, visualReference_, "scenery visual");
        instance_ = visual_ ? visual_->GetInstance() : nullptr;
    }
}

void CSceneryActor::Schedule(bool onlyWhenFree) {
    clientInfo_.SetClient(this, kClientWantsUpdate | kClientWantsDraw, 0, key_);
    // The client info is filled in before this test, so an owned actor has it too, although it is
    // not registered here.
    if (onlyWhenFree && !IsFree()) {
        return;
    }
    if (auto* actors = GetInterfaceAs<IRVActorManager>(ActorManagerId, IRVActorManagerId)) {
        actors->Register(this, &clientInfo_);
    }
}

void CSceneryActor::FollowPath(float dt) {
    // Advances even without a path, because Draw looks up the visibility at this phase.
    pathRamp_.Advance(dt);
    if (path_) {
        placement_ = *path_->Evaluate(pathRamp_.GetPhase());
    }
}

void CSceneryActor::Draw(float phase) {
    // Without a visibility flag the visual is drawn on each call; without an instance nothing is.
    if (!instance_ || (visibility_ && visibility_->Evaluate(pathRamp_.GetPhase()) == 0)) {
        return;
    }
    instance_->Draw(placement_, 0, phase);
}
