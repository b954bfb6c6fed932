/*
 * Runs a scene from its image to its release, driven by the messages its Receive gets.
 * CreateImageObject sizes the shared segment buffer and requests the start segment. Each
 * UpdateMessage in state ScopeActive then runs Assemble while phase_ is 0 and Run afterwards, and
 * both go through AssignBuffer before a child's StartLoad. A released child gives its buffer half
 * back through FreeHalfOf, which lets a waiting segment in. A checkpoint restore puts phase_ back
 * to 0, so the scene assembles and announces itself again.
 */
#include "core/scope/SceneScopeProxy.h"

#include "core/component/Ids.h"
#include "core/scope/ScopeManager.h"
#include "core/scope/ScopeMessages.h"
#include "core/scope/SegmentScopeProxy.h"
#include "core/scope/SoundChannelControl.h"
#include "foundation/util/Trace.h"

#include <algorithm>

CSceneScopeProxy::CSceneScopeProxy(IRVScopeManager* manager, IRVLocation* location, uint32_t id)
    : CScopeProxyBase(manager, location, id) {
    manager->Broadcast(this, SceneCreatedMessage, 0, 0);
}

int32_t CSceneScopeProxy::QueryInterface(uint32_t interfaceId, void** out) {
    if (AnswerInterface(interfaceId, out, static_cast<IRVScopeProxy*>(this), {SceneScopeProxyId})) {
        return 1;
    }
    return CScopeProxyBase::QueryInterface(interfaceId, out);
}

// The base gets each message too, after the scene has acted on it, and its answer is the one
// returned.
uintptr_t CSceneScopeProxy::Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) {
    switch (message) {
    case UpdateMessage:
        if (GetState() == ScopeActive) {
            if (phase_ == 0) {
                Assemble();
            } else {
                Run();
            }
        }
        break;
    case ScopeActivatedMessage:
        // p1 is the id of the activated scope. During phase 0 it is held back, so clients hear of
        // a segment only once the scene can be announced with it.
        if (phase_ == 0) {
            queuedActivations_.push_back(static_cast<uint32_t>(p1));
        } else {
            Manager()->Broadcast(this, ScopeActivatedMessage, p1, 0);
        }
        break;
    case ScopeChildReleasedMessage:
        FreeHalfOf(sender);
        break;
    case ProxyCheckpointSaveMessage:
        SaveCheckpoint();
        break;
    case ProxyCheckpointRestoreMessage:
        RestoreCheckpoint();
        break;
    default:
        break;
    }
    return CScopeProxyBase::Receive(sender, message, p1, p2);
}

// Phase 0: loads every waiting segment that gets a buffer half, and activates the scene once the required
// segments are active.
void CSceneScopeProxy::Assemble() {
    // After a restore required_ can be 2, so both segments must have been added before any is
    // started. With required_ 0 this check and the one below pass at once, and the scene activates
    // without segments.
    if (GetChildCount() < required_) {
        return;
    }
    int32_t active = 0;
    for (IRVScopeProxy* child = GetFirstChild(); child; child = child->GetNextSibling()) {
        if (child->GetState() == ScopeActive) {
            ++active;
        } else if (child->GetState() == ScopeCreated && AssignBuffer(static_cast<CScopeProxyBase*>(child))) {
            child->StartLoad();
        }
    }
    if (active < required_) {
        return;
    }
    // Set before the broadcasts, so an activation that arrives while they run is passed on
    // directly instead of landing in a queue that has already been emptied.
    phase_ = 1;
    if (IsActive()) {
        return;
    }
    SetActive(true);
    // The ids move to a local list because a client's reaction to a broadcast may reach this
    // object again, and the loop must not walk a vector that changes.
    const std::vector<uint32_t> queued = std::move(queuedActivations_);
    queuedActivations_.clear();
    for (uint32_t scopeId : queued) {
        Manager()->Broadcast(this, ScopeActivatedMessage, scopeId, 0);
    }
    Manager()->Broadcast(this, ScopeActivatedMessage, GetScopeId(), 0);
    if (!checkpointSaved_) {
        Manager()->Broadcast(this, SceneEnteredMessage, 0, 0);
    }
    Manager()->Broadcast(this, SceneActiveMessage, 0, 0);
}

// Phase 1: at most two segments load or live at a time; the oldest waiting one goes next.
void CSceneScopeProxy::Run() {
    // Each child past ScopeCreated counts, including a released one that is still in the list, so
    // the next load waits until that one has left.
    int32_t started = 0;
    CScopeProxyBase* oldestWaiting = nullptr;
    for (IRVScopeProxy* child = GetFirstChild(); child; child = child->GetNextSibling()) {
        if (child->GetState() != ScopeCreated) {
            ++started;
        } else {
            // Overwritten on each match, so the waiting child nearest the end of the list wins.
            oldestWaiting = static_cast<CScopeProxyBase*>(child);
        }
    }
    if (started < 2 && oldestWaiting && AssignBuffer(oldestWaiting)) {
        oldestWaiting->StartLoad();
    }
}

void CSceneScopeProxy::SaveCheckpoint() {
    checkpointSaved_ = true;
    savedSegments_.clear();
    for (IRVScopeProxy* child = GetFirstChild(); child; child = child->GetNextSibling()) {
        if (child->GetState() >= ScopeReleased) {
            continue;
        }
        // With three live segments the first two in list order are kept and the third is only
        // traced.
        if (savedSegments_.size() == kSavedSegmentCapacity) {
            TraceFormat("Scene 0x%08X: checkpoint keeps two segments, segment 0x%08X not kept\n", GetId(),
                        child->GetId());
            continue;
        }
        savedSegments_.push_back(child->GetId());
    }
}

void CSceneScopeProxy::RestoreCheckpoint() {
    for (IRVScopeProxy* child = GetFirstChild(); child; child = child->GetNextSibling()) {
        child->Release();
    }
    // The old children are released first because CreateScope ignores an id that a child below
    // ScopeReleased still carries. Assemble then waits for as many active segments as were saved.
    required_ = static_cast<int32_t>(savedSegments_.size());
    for (uint32_t segment : savedSegments_) {
        Manager()->CreateScope(this, GetLocation(), segment, SegmentScopeKind);
    }
    phase_ = 0;
    // Clearing the active flag is what lets Assemble send its announcements again; it returns
    // early for a scene that is still active.
    if (IsActive()) {
        Manager()->Broadcast(this, ScopeDeactivatedMessage, GetScopeId(), 0);
        Manager()->Broadcast(this, SceneReleasedMessage, 0, 0);
        SetActive(false);
    }
}

void CSceneScopeProxy::FreeHalfOf(IRVUnknown* segment) {
    for (BufferHalf* half : {&halfA_, &halfB_}) {
        // Clears the size along with the holder, since AssignBuffer adds the other half's size
        // even when that half is free.
        if (half->holder && static_cast<IRVUnknown*>(half->holder) == segment) {
            *half = BufferHalf{};
        }
    }
}

bool CSceneScopeProxy::CreateImageObject(ByteView image, std::string& error) {
    CSceneScope* scene = BuildHeader<CSceneScope>(image, error);
    if (!scene) {
        return false;
    }

    // Two halves filled from the two ends never need more than the two largest payloads.
    uint32_t largest = 0;
    uint32_t second = 0;
    // Payloads of 100, 300 and 200 bytes give largest 100, 300, 300 and second 0, 100, 200. Two
    // equal maxima fill both values.
    for (int32_t index = 0; index < scene->GetSegmentCount(); ++index) {
        const uint32_t size = scene->GetSegmentPayloadSize(index);
        if (size > largest) {
            second = largest;
            largest = size;
        } else if (size > second) {
            second = size;
        }
    }
    // With those payloads and a header that asks for 1000 bytes, the buffer gets 500. The sum is
    // taken in 64 bits so that it cannot wrap.
    segmentBufferSize_ = static_cast<uint32_t>(
        std::min<uint64_t>(scene->GetSegmentBufferSize(), uint64_t{largest} + uint64_t{second}));
    if (segmentBufferSize_ > 0) {
        segmentBuffer_ = std::make_unique_for_overwrite<uint8_t[]>(segmentBufferSize_);
    }

    const uint32_t start = Manager()->GetStartSegment();
    const uint32_t startId = scene->GetSegmentId(start);
    if (scene->GetSegmentCount() > 0 && start >= static_cast<uint32_t>(scene->GetSegmentCount())) {
        TraceFormat("Scene 0x%08X: start segment %u outside its segment table\n", GetId(), start);
    }
    // Id 0 stands for no segment, which is also the answer for a start index past the table. The
    // scene then needs no segment to activate.
    if (startId != 0) {
        Manager()->CreateScope(this, GetLocation(), startId, SegmentScopeKind);
        required_ = 1;
    } else {
        required_ = 0;
    }
    return true;
}

void CSceneScopeProxy::AddChild(IRVScopeProxy* child) {
    if (auto* segment = dynamic_cast<CSegmentScopeProxy*>(child)) {
        CSceneScope* scene = SceneHeader();
        // Stored before the base adds the child, so the index is in place when AssignBuffer asks
        // for it. A segment missing from the table gets -1 and fails its load there.
        segment->SetSegmentIndex(scene ? scene->FindSegment(segment->GetId()) : -1);
    }
    CScopeProxyBase::AddChild(child);
}

bool CSceneScopeProxy::AssignBuffer(CScopeProxyBase* child) {
    auto* segment = dynamic_cast<CSegmentScopeProxy*>(child);
    CSceneScope* scene = SceneHeader();
    const int32_t index = segment ? segment->GetSegmentIndex() : -1;
    // The first two checks are final and fail the load; the later ones return false without
    // touching the child, which is tried again on a later update.
    if (!scene || index < 0) {
        child->FailLoad("not a segment of its scene's segment table");
        return false;
    }
    const uint32_t size = scene->GetSegmentPayloadSize(index);
    if (size > segmentBufferSize_) {
        child->FailLoad("larger than its scene's segment buffer");
        return false;
    }
    BufferHalf* free = !halfA_.holder ? &halfA_ : !halfB_.holder ? &halfB_ : nullptr;
    if (!free) {
        return false;
    }
    // In a 500-byte buffer with 300 bytes held by half A, a 200-byte segment fits exactly, while
    // one of 250 bytes waits.
    const BufferHalf& other = free == &halfA_ ? halfB_ : halfA_;
    if (uint64_t{size} + other.size > segmentBufferSize_) {
        // The image would overlap the other half's; it waits until that one is released.
        return false;
    }
    *free = {child, size};
    // Half A's start depends on its size: 300 bytes in a 500-byte buffer begin at 200, leaving 0
    // to 199 for half B.
    child->SetBuffer(
        free == &halfA_ ? segmentBuffer_.get() + (segmentBufferSize_ - size) : segmentBuffer_.get(), size);
    return true;
}

void CSceneScopeProxy::SetState(int32_t state) {
    // Clients are told and the sounds stopped before the base enters the released state.
    if (state == ScopeReleased) {
        Manager()->Broadcast(this, SceneReleasedMessage, 0, 0);
        if (ISoundChannelControl* sounds = GetSoundChannelControl()) {
            sounds->StopAllChannels();
        }
    }
    CScopeProxyBase::SetState(state);
}
