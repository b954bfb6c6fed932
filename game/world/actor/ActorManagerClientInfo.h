#pragma once

#include "core/component/ListControl.h"
#include "foundation/util/ByteView.h"

#include <cstdint>

class IRVClient;

// Flag bits of a client node.
inline constexpr uint16_t kClientWantsUpdate = 1;
inline constexpr uint16_t kClientWantsPostUpdate = 2;
inline constexpr uint16_t kClientWantsDraw = 4;
inline constexpr uint16_t kClientDefaultFlags = 15;

// The track-time window of the components and of every object active at all track times.
inline constexpr int32_t kWholeTrackStart = 0;
inline constexpr int32_t kWholeTrackEnd = 1000;

// The actor manager's list node, embedded in the client that it schedules. A node that is destroyed while
// it is still filed unlinks itself without a message, so tearing a scope down sends nothing into objects
// that are being destroyed.
class CActorManagerClientInfo : public CElement {
public:
    CActorManagerClientInfo() = default;
    CActorManagerClientInfo(const CActorManagerClientInfo&) = delete;
    CActorManagerClientInfo& operator=(const CActorManagerClientInfo&) = delete;
    ~CActorManagerClientInfo() override;

    // Takes the activity window as an embedded stored node holds it (a view from the node's start).
    void ReadStoredWindow(ByteView node);
    void SetWindow(int32_t start, int32_t end) {
        windowStart = start;
        windowEnd = end;
    }
    // The node of the client: the calls it wants, its priority and its id.
    void SetClient(IRVClient* owner, uint16_t wanted, int16_t priority, uint32_t nodeId) {
        flags = wanted;
        clientPriority = priority;
        id = nodeId;
        client = owner;
    }
    // The node of a client active at every track time.
    void SetWholeTrack(IRVClient* owner, uint16_t wanted, int16_t priority, uint32_t nodeId) {
        SetClient(owner, wanted, priority, nodeId);
        SetWindow(kWholeTrackStart, kWholeTrackEnd);
    }
    bool InWindow(int32_t thousandths) const {
        return windowStart <= thousandths && thousandths <= windowEnd;
    }

    uint16_t flags = kClientDefaultFlags;
    int16_t clientPriority = 0;
    uint32_t id = 0;
    uint16_t savedFlags = kClientDefaultFlags;
    IRVClient* client = nullptr;
    int32_t windowStart = 0;
    int32_t windowEnd = 0;

private:
    friend class CActorManager;

    // The manager's list that holds the node, or null.
    CListControl* list_ = nullptr;
};
