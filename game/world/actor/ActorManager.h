#pragma once

#include "core/component/Interfaces.h"
#include "core/component/ListControl.h"
#include "core/component/ServerRegistration.h"
#include "game/world/actor/ActorManagerClientInfo.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class IRVScopeManager;
class IRVTimer;

// The actor scheduler: decides from the track time and from which segments are loaded which clients are
// active, and sends them their frame messages in priority order.
class IRVActorManager : public IRVClient {
public:
    // Files the client; 0 when its id was killed in this scene, else 1.
    virtual int32_t Register(IRVClient* client, CActorManagerClientInfo* info) = 0;
    // Takes the client's node out of its list; 0 when it was killed or not registered.
    virtual int32_t Unregister(IRVClient* client) = 0;
    virtual void Broadcast(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) = 0;
    // Records the id as killed and retires the client that has it.
    virtual void Kill(uint32_t id) = 0;
    virtual void SetTrackTime(float t) = 0;
    virtual float GetTrackTime() = 0;
    // The id counter, then increments it (serials of damage records).
    virtual uint32_t NextId() = 0;
};

inline constexpr size_t kKilledIdCapacity = 300;
inline constexpr size_t kCheckpointBufferSize = 256;
// The most a client writes for one SaveStateMessage.
inline constexpr size_t kActorStateCapacity = 256;

class CActorManager final : public IRVActorManager {
public:
    CActorManager();
    ~CActorManager() override;
    CActorManager(const CActorManager&) = delete;
    CActorManager& operator=(const CActorManager&) = delete;

    int32_t QueryInterface(uint32_t interfaceId, void** out) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;
    int32_t Register(IRVClient* client, CActorManagerClientInfo* info) override;
    int32_t Unregister(IRVClient* client) override;
    void Broadcast(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) override {}
    void Kill(uint32_t id) override;
    void SetTrackTime(float t) override;
    float GetTrackTime() override { return trackTime_; }
    uint32_t NextId() override { return idCounter_++; }

    // Read access for tests and diagnostics.
    size_t GetKilledCount() const { return killedCount_; }
    int32_t GetTrackThousandths() const { return trackThousandths_; }

private:
    void File(CListControl& list, CActorManagerClientInfo* node);
    void Detach(CActorManagerClientInfo* node);
    // Sends a message to the node's client; false when the node left the manager's hands meanwhile (killed
    // or unregistered from inside the call) while it was between lists.
    bool SendWhileMoving(CActorManagerClientInfo* node, uint32_t message);
    bool IsKilledId(uint32_t id) const;
    void Start();
    void Update();
    void Draw();
    void ReadFrameTime();
    void EnableSegment(uint32_t scopeId, bool enable);
    void SaveCheckpoint();
    void RestoreStates();
    const uint8_t* FindState(uint32_t id) const;

    CListControl waiting_;
    CListControl deactivated_;
    CListControl active_;
    CListControl killed_;
    std::array<uint32_t, kKilledIdCapacity> killedIds_{};
    size_t killedCount_ = 0;
    std::array<uint32_t, kKilledIdCapacity> savedKilledIds_{};
    size_t savedKilledCount_ = 0;
    std::vector<uint8_t> checkpoint_;
    // Bytes of the last checkpoint; -1 until the first checkpoint.
    ptrdiff_t writeEnd_ = -1;
    int32_t sceneActive_ = 0;
    int32_t trackThousandths_ = 0;
    float trackTime_ = 0.0f;
    uint32_t idCounter_ = 0;
    float frameSeconds_ = 0.0f;
    uint32_t frameTicks_ = 0;
    // The node taken out of one list on its way into another while its messages are sent.
    CActorManagerClientInfo* moving_ = nullptr;
    IRVTimer* clock_ = nullptr;
    ServerRegistration<IRVComponentServer> systemServer_;
    ServerRegistration<IRVScopeManager> scopeManager_;
};
