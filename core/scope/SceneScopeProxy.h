#pragma once

#include "core/scope/ScopeProxyBase.h"

#include <array>
#include <memory>
#include <vector>

// The proxy of a scene (kind 3). It streams its segments into one buffer of two halves filled from its two
// ends, at most two at a time, and activates only when the segments it needs are active: then it announces
// the segment activations queued meanwhile, its own activation, SceneEnteredMessage (unless it resumes a
// checkpoint) and SceneActiveMessage. A checkpoint keeps the ids of its live segments; a restore reloads
// them.
class CSceneScopeProxy : public CScopeProxyBase {
public:
    // Segments a checkpoint keeps: as many as the buffer holds.
    static constexpr size_t kSavedSegmentCapacity = 2;

    CSceneScopeProxy(IRVScopeManager* manager, IRVLocation* location, uint32_t id);

    int32_t QueryInterface(uint32_t interfaceId, void** out) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;
    void AddChild(IRVScopeProxy* child) override;

    // Gives the child a free buffer half that its payload fits beside the other half's holder. False while
    // it has to wait; a segment that can never fit fails its load.
    virtual bool AssignBuffer(CScopeProxyBase* child);

protected:
    bool CreateImageObject(ByteView image, std::string& error) override;
    void OnChildAdded(CScopeProxyBase*) override {}
    void Activate() override {}
    void SetState(int32_t state) override;

private:
    struct BufferHalf {
        CScopeProxyBase* holder = nullptr;
        uint32_t size = 0;
    };

    CSceneScope* SceneHeader() { return static_cast<CSceneScope*>(GetImage()); }
    void Assemble();
    void Run();
    void SaveCheckpoint();
    void RestoreCheckpoint();
    void FreeHalfOf(IRVUnknown* segment);

    // 0 assembling, 1 running.
    int32_t phase_ = 0;
    int32_t required_ = 1;
    std::vector<uint32_t> queuedActivations_;
    std::vector<uint32_t> savedSegments_;
    // Set by the first checkpoint: later activations are restores, not entries (a scene without segments
    // saves none).
    bool checkpointSaved_ = false;
    std::unique_ptr<uint8_t[]> segmentBuffer_;
    uint32_t segmentBufferSize_ = 0;
    // Half A ends at the end of the buffer, half B starts at its start.
    BufferHalf halfA_;
    BufferHalf halfB_;
};
