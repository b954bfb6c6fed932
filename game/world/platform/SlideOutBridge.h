#pragma once

#include "devices/sound/SoundInstance.h"
#include "game/world/platform/PlatformBox.h"
#include "game/world/platform/SlideOutBridgeRecord.h"
#include "game/world/scenery/Ornamental.h"

// A bridge of equal segments that slide out of its base one at a time on triggers and back in by
// themselves after a wait; its box covers the segments that are out and moves with the outermost one
// (class id 10411).
class CSlideOutBridge final : public COrnamental {
public:
    enum State : int32_t { Resting = 0, SlidingOut = 1, SlidingIn = 2 };

    static CSlideOutBridge* Build(const ResourceConstruction& construction, std::string& error);

    CSlideOutBridge(ByteView record, uint32_t key);

    void Link(const ResourceConstruction& construction) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;
    ActorKind GetKind() override { return ActorKind::SlideOutBridge; }

    CPlatformBox& GetBox() { return box_; }
    int32_t GetSegmentsOut() const { return segmentsOut_; }
    int32_t GetSegmentCount() const { return segmentCount_; }
    State GetState() const { return state_; }
    const ObjectTransform& GetEndPlacement() const { return end_; }
    float GetPartlyOutWait() const { return partlyOutWait_; }
    float GetAllOutWait() const { return allOutWait_; }

private:
    struct Sound {
        uint32_t reference = 0;
        CSoundInstance instance;
        bool bound = false;
    };

    void Trigger(IRVClient* sender);
    void Step(float dt);
    void DrawSegments();
    void Play(Sound& sound);
    void Signal();
    // How many segment lengths the segment that is index-th from the base stands out, in the current motion.
    float Progress(int32_t index) const;

    ByteView waits_;
    int32_t segmentCount_;
    float slideOutTime_;
    float slideInTime_;
    float partlyOutWait_;
    float allOutWait_;
    int32_t segmentsOut_ = 1;
    float motionTime_ = 0.0f;
    float idleTime_ = 0.0f;
    Vector3 direction_{};
    float length_ = 0.0f;
    ObjectTransform end_{};
    ObjectTransform previousEnd_{};
    State state_ = Resting;
    Sound slideOutSound_;
    Sound endSound_;
    Sound slideInSound_;
    IRVClient* triggerSender_ = nullptr;
    CPlatformBox box_;
};
