/*
 * Runs a bridge as a small state machine driven by triggers and frame updates. A trigger adds a
 * segment and starts the slide out; Step times the motion, rests, and after the wait takes
 * segments back until one is left. Progress turns state and elapsed time into segment positions,
 * which Step uses for the collision box and DrawSegments for the picture, so the two agree. Link
 * must run first, as it sets the direction, segment length and waits.
 */
#include "game/world/platform/SlideOutBridge.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/resource/Resolve.h"
#include "devices/sound/SampleDescriptor.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "game/world/state/GameStateHandlerInterface.h"
#include "graphics/camera/Visual.h"

#include <algorithm>

namespace record = slide_out_bridge_record;

CSlideOutBridge* CSlideOutBridge::Build(const ResourceConstruction& construction, std::string& error) {
    return BuildPlatform<CSlideOutBridge>(construction, record::kLayout, error, "slide-out bridge");
}

// A stored segment count below 1 is taken as 1: the bridge always has its first segment out.
CSlideOutBridge::CSlideOutBridge(ByteView r, uint32_t key)
    : COrnamental(r, key, record::kLayout.ornament),
      waits_(r.Sub(record::kDifficultyWaitsOffset, record::kDifficultyCount * 8)),
      segmentCount_(std::max(1, r.U32(record::kSegmentTableOffset) != 0
                                    ? static_cast<int32_t>(r.Get<uint16_t>(record::kSegmentTableCountOffset))
                                    : r.I32(record::kSegmentCountOffset))),
      slideOutTime_(r.F32(record::kSlideOutTimeOffset)), slideInTime_(r.F32(record::kSlideInTimeOffset)),
      partlyOutWait_(r.F32(record::kPartlyOutWaitOffset)), allOutWait_(r.F32(record::kAllOutWaitOffset)) {
    slideOutSound_.reference = r.U32(record::kSlideOutSoundOffset);
    endSound_.reference = r.U32(record::kEndSoundOffset);
    slideInSound_.reference = r.U32(record::kSlideInSoundOffset);
}

void CSlideOutBridge::Link(const ResourceConstruction& construction) {
    ResolveOwner(construction.resolver);
    LinkScenery(construction.resolver);
    end_ = placement_;
    previousEnd_ = placement_;
    box_.Link(construction.resolver, this, &end_, &previousEnd_);
    Vector3 axisY;
    // Segments slide along the negative local y axis, so the box can grow toward positive y to
    // reach back to the base.
    placement_.rotation.GetColumn(axisY, 1);
    Vector3Negate(direction_, axisY);
    // Measured here while the extent still covers one segment; Step later stretches it over all
    // the segments that are out.
    const BoundingBox& extent = box_.GetExtent();
    length_ = extent.max.y - extent.min.y;
    for (Sound* sound : {&slideOutSound_, &endSound_, &slideInSound_}) {
        if (sound->reference == 0) {
            continue;
        }
        sound->instance.Bind(
            ResolveAs<CSampleDescriptor>(construction.resolver, sound->reference, "bridge sound sample"));
        sound->instance.SetPosition(&placement_.position.x);
        sound->bound = true;
    }
    auto* state = GetInterfaceAs<IRVGameStateHandler>(GameStateHandlerId, IRVGameStateHandlerId);
    const int32_t difficulty = state ? state->GetDifficulty() : -1;
    // The difficulty picks an 8-byte pair, so difficulty 1 reads its waits at bytes 8 and 12. A
    // zero first wait, an out-of-range difficulty or no state handler keeps the record's general
    // waits.
    if (difficulty >= 0 && static_cast<size_t>(difficulty) < record::kDifficultyCount &&
        waits_.F32(static_cast<size_t>(difficulty) * 8) != 0.0f) {
        partlyOutWait_ = waits_.F32(static_cast<size_t>(difficulty) * 8);
        allOutWait_ = waits_.F32(static_cast<size_t>(difficulty) * 8 + 4);
    }
    Schedule(true);
}

uintptr_t CSlideOutBridge::Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t) {
    if (box_.ReceiveActivity(message)) {
        return 0;
    }
    switch (message) {
    case TriggerMessage:
        Trigger(QueryAs<IRVClient>(sender, IRVClientId));
        break;
    case ActorWakeMessage:
        Wake();
        break;
    case ActorUpdateMessage:
        Step(Seconds(p1));
        break;
    case ActorDrawMessage:
        DrawSegments();
        break;
    // Other messages end here and are not passed to the base class.
    default:
        break;
    }
    return 0;
}

// Each trigger restarts the idle wait and replaces the sender that Signal will notify, even when
// no segment can be added. The sender is kept after the call because Step signals it again when
// the slide in starts.
void CSlideOutBridge::Trigger(IRVClient* sender) {
    triggerSender_ = sender;
    idleTime_ = 0.0f;
    if (segmentsOut_ == segmentCount_) {
        Play(endSound_);
        return;
    }
    if (state_ == SlidingOut) {
        return;
    }
    state_ = SlidingOut;
    motionTime_ = 0.0f;
    ++segmentsOut_;
    if (segmentsOut_ == segmentCount_) {
        Play(endSound_);
        return;
    }
    Play(slideOutSound_);
    Signal();
}

void CSlideOutBridge::Step(float dt) {
    previousEnd_ = end_;
    animation_.Advance(dt);
    switch (state_) {
    case SlidingIn:
        motionTime_ += dt;
        if (motionTime_ > slideInTime_) {
            --segmentsOut_;
            if (segmentsOut_ <= 1) {
                segmentsOut_ = 1;
                state_ = Resting;
            } else {
                // The excess time carries into the next segment, keeping the motion even: with 2
                // seconds per segment, 2.1 elapsed leaves 0.1.
                motionTime_ -= slideInTime_;
            }
        }
        break;
    case SlidingOut:
        motionTime_ += dt;
        if (motionTime_ > slideOutTime_) {
            state_ = Resting;
        }
        break;
    case Resting:
        idleTime_ += dt;
        // The first segment never retracts, and a full bridge uses its own wait.
        if (segmentsOut_ != 1 && ((segmentsOut_ < segmentCount_ && idleTime_ > partlyOutWait_) ||
                                  (segmentsOut_ == segmentCount_ && idleTime_ > allOutWait_))) {
            motionTime_ = 0.0f;
            state_ = SlidingIn;
            Signal();
            Play(slideInSound_);
        }
        break;
    }
    // Placed after the state change, so the box follows this frame's state. With length 4 and
    // three segments at rest, the end lies 8 out and the box is 12 long, reaching back over the
    // whole bridge.
    Vector3 offset;
    Vector3Add(end_.position, placement_.position,
               Vector3MulScalar(offset, direction_, length_ * Progress(segmentsOut_ - 1)));
    BoundingBox& extent = box_.GetExtent();
    extent.max.y = extent.min.y + static_cast<float>(segmentsOut_) * length_;
}

// While sliding out, all segments move together and index 0 starts one length inside the base.
// Adding a segment at rest therefore causes no jump: the old index 0 at 0 becomes index 1, which
// also starts at 0. With index 2 and a quarter of the time gone, the result is 1.25 sliding out
// and 1.75 sliding in. A duration of zero or less counts as a finished slide.
float CSlideOutBridge::Progress(int32_t index) const {
    const float i = static_cast<float>(index);
    switch (state_) {
    case SlidingOut:
        return i - 1.0f + (slideOutTime_ > 0.0f ? motionTime_ / slideOutTime_ : 1.0f);
    case SlidingIn:
        return i - (slideInTime_ > 0.0f ? motionTime_ / slideInTime_ : 1.0f);
    case Resting:
        break;
    }
    return i;
}

void CSlideOutBridge::DrawSegments() {
    IVisualInstance* instance = GetVisualInstance();
    if (!instance) {
        return;
    }
    // Only the position differs between segments; rotation and animation phase are shared.
    ObjectTransform segment = placement_;
    for (int32_t i = 0; i < segmentsOut_; ++i) {
        Vector3 offset;
        Vector3Add(segment.position, placement_.position,
                   Vector3MulScalar(offset, direction_, length_ * Progress(i)));
        instance->Draw(segment, 0, animation_.GetPhase());
    }
}

void CSlideOutBridge::Play(Sound& sound) {
    if (sound.bound) {
        sound.instance.Play();
    }
}

// Does nothing without a sender, as when the object that triggered the bridge offers no client
// interface.
void CSlideOutBridge::Signal() {
    if (triggerSender_) {
        triggerSender_->Receive(this, SignalMessage, 2, 0);
    }
}
