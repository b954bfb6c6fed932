/*
 * Steps a scene's actors by the current track time, using four lists: waiting, active, deactivated
 * and killed. Register files a client, Update moves it as its window opens or closes, and Kill
 * sets it aside by id. While Register or Update tells a client of a move, its node is in no list
 * and is held in moving_, so the client can unregister or be killed from inside the message. A
 * checkpoint keeps the killed ids and a buffer of state records; the ids return on the restore
 * message, the states once the scene is active.
 */
#include "game/world/actor/ActorManager.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/scope/ScopeManager.h"
#include "core/scope/ScopeMessages.h"
#include "core/timer/TimerInterface.h"
#include "foundation/util/Trace.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Each checkpoint record: {u32 id, u32 size, size bytes of state}.
constexpr size_t kStateHeaderSize = 8;

uintptr_t Send(CActorManagerClientInfo* node, uint32_t message, uintptr_t p1 = 0, uintptr_t p2 = 0) {
    return node->client ? node->client->Receive(nullptr, message, p1, p2) : 0;
}

// Visitors detach and refile the node they are given, so the walk must not depend on that node's
// links after the visit.
template <typename F>
void Walk(CListControl& list, F&& visit) {
    ForEachNode<CActorManagerClientInfo>(list, visit);
}

} // namespace

CActorManager::CActorManager() : checkpoint_(kCheckpointBufferSize) {}

CActorManager::~CActorManager() {
    // The nodes belong to their clients: they are only told that no list holds them any more.
    for (CListControl* list : {&waiting_, &deactivated_, &active_, &killed_}) {
        while (CElement* node = list->GetFirst()) {
            Detach(static_cast<CActorManagerClientInfo*>(node));
        }
    }
}

int32_t CActorManager::QueryInterface(uint32_t interfaceId, void** out) {
    return AnswerInterface(interfaceId, out, static_cast<IRVActorManager*>(this),
                           {IRVUnknownId, IRVClientId, IRVActorManagerId});
}

// The node must be in no list here. list_ records where it went, which is how Detach finds the
// list to remove it from.
void CActorManager::File(CListControl& list, CActorManagerClientInfo* node) {
    list.Insert(node, node->clientPriority);
    node->list_ = &list;
}

void CActorManager::Detach(CActorManagerClientInfo* node) {
    if (node->list_) {
        node->list_->Remove(node);
        node->list_ = nullptr;
    }
}

// Returns false when the client unregistered or was killed during the message; the caller must
// then not file the node. The check compares pointers without reading the node, which may no
// longer exist.
bool CActorManager::SendWhileMoving(CActorManagerClientInfo* node, uint32_t message) {
    moving_ = node;
    Send(node, message);
    const bool stillMoving = moving_ == node;
    moving_ = nullptr;
    return stillMoving;
}

bool CActorManager::IsKilledId(uint32_t id) const {
    for (size_t i = 0; i < killedCount_; ++i) {
        if (killedIds_[i] == id) {
            return true;
        }
    }
    return false;
}

// Returns 1 when the client is filed by its window, and 0 for a null info or an id already killed.
int32_t CActorManager::Register(IRVClient* client, CActorManagerClientInfo* info) {
    if (!info) {
        return 0;
    }
    Detach(info);
    info->savedFlags = info->flags;
    // A node with an id gets no update, post-update or draw until EnableSegment puts savedFlags
    // back for its scope; a node with id 0 keeps its flags at once.
    if (info->id != 0) {
        info->flags = 0;
    }
    info->client = client;
    if (IsKilledId(info->id)) {
        // A killed client is still woken, but never activated from here.
        if (SendWhileMoving(info, ActorWakeMessage)) {
            File(killed_, info);
        }
        return 0;
    }
    if (info->InWindow(trackThousandths_)) {
        if (SendWhileMoving(info, ActorWakeMessage) && SendWhileMoving(info, ActorActivateMessage)) {
            File(active_, info);
        }
    } else {
        File(waiting_, info);
    }
    return 1;
}

int32_t CActorManager::Unregister(IRVClient* client) {
    // The node is in no list now. Clearing moving_ makes SendWhileMoving return false, so the node
    // is not filed after its client has left.
    if (moving_ && moving_->client == client) {
        moving_ = nullptr;
        return 1;
    }
    auto byClient = [client](CActorManagerClientInfo* node) { return node->client == client; };
    for (CListControl* list : {&waiting_, &deactivated_, &active_, &killed_}) {
        CActorManagerClientInfo* node = FindNode<CActorManagerClientInfo>(*list, byClient);
        if (!node) {
            continue;
        }
        Detach(node);
        // A waiting client has not been woken since it registered, so it is woken on the way out;
        // an active one is deactivated. The other two lists need no message.
        if (list == &waiting_) {
            Send(node, ActorWakeMessage);
        } else if (list == &active_) {
            Send(node, ActorDeactivateMessage);
        }
        return list == &killed_ ? 0 : 1;
    }
    return 0;
}

// The id is recorded even when no node has it, so a client that registers with it later goes
// straight to the killed list. A full table does not stop the node from being moved.
void CActorManager::Kill(uint32_t id) {
    if (killedCount_ < kKilledIdCapacity) {
        killedIds_[killedCount_++] = id;
    } else {
        TraceFormat("CActorManager: killed-id table full, id 0x%08X not recorded\n", id);
    }
    // Killed from inside its own message: the node is filed here, and the cleared moving_ keeps
    // the interrupted caller from filing it again.
    if (moving_ && moving_->id == id) {
        CActorManagerClientInfo* node = moving_;
        moving_ = nullptr;
        File(killed_, node);
        return;
    }
    auto byId = [id](CActorManagerClientInfo* node) { return node->id == id; };
    for (CListControl* list : {&waiting_, &deactivated_, &active_}) {
        CActorManagerClientInfo* node = FindNode<CActorManagerClientInfo>(*list, byId);
        if (!node) {
            continue;
        }
        Detach(node);
        // Filed before the client is told, so an Unregister call from inside the message finds the
        // node in the killed list.
        File(killed_, node);
        if (!node->client) {
            continue;
        }
        if (list == &waiting_) {
            Send(node, ActorWakeMessage);
        } else if (list == &active_) {
            Send(node, ActorDeactivateMessage);
        }
        return;
    }
}

void CActorManager::SetTrackTime(float t) {
    trackTime_ = t;
    const float thousandths = t * 1000.0f;
    // Truncation toward zero; a value that is not finite or out of range saturates.
    if (std::isnan(thousandths)) {
        trackThousandths_ = 0;
    } else if (thousandths >= 2147483648.0f) {
        // The limit is 2^31 because a float cannot hold INT32_MAX exactly. In range, 12.3456
        // becomes 12345.
        trackThousandths_ = INT32_MAX;
    } else if (thousandths < -2147483648.0f) {
        trackThousandths_ = INT32_MIN;
    } else {
        trackThousandths_ = static_cast<int32_t>(thousandths);
    }
}

uintptr_t CActorManager::Receive(IRVUnknown*, uint32_t message, uintptr_t p1, uintptr_t) {
    switch (message) {
    case SystemStartMessage:
        Start();
        break;
    case UpdateMessage:
        if (sceneActive_) {
            Update();
        }
        break;
    case DrawMessage:
        if (sceneActive_) {
            Draw();
        }
        break;
    case ScopeActivatedMessage:
        EnableSegment(static_cast<uint32_t>(p1), true);
        break;
    case ScopeDeactivatedMessage:
        EnableSegment(static_cast<uint32_t>(p1), false);
        break;
    case SceneCreatedMessage:
        killedCount_ = 0;
        break;
    case SceneReleasedMessage:
        sceneActive_ = 0;
        break;
    case ScopeCheckpointSaveMessage:
        SaveCheckpoint();
        break;
    case ScopeCheckpointRestoreMessage:
        // These ids act through Register, on clients that register afterwards; nodes already filed
        // are not moved.
        killedIds_ = savedKilledIds_;
        killedCount_ = savedKilledCount_;
        break;
    case SceneActiveMessage:
        sceneActive_ = 1;
        // SaveCheckpoint sets writeEnd_ to 0 or more, so a negative value means there is no
        // checkpoint to read.
        if (writeEnd_ >= 0) {
            RestoreStates();
        }
        break;
    default:
        break;
    }
    return 0;
}

void CActorManager::Start() {
    systemServer_.Join(SystemServerId, IRVComponentServerId, this, 0);
    scopeManager_.Join(ScopeManagerId, IRVScopeManagerId, this, 0);
    clock_ = GetInterfaceAs<IRVTimer>(GameTimerId, IRVTimerId);
}

// The values are kept in members because the messages carry their addresses to the clients.
// Without a clock both are 0.
void CActorManager::ReadFrameTime() {
    frameSeconds_ = clock_ ? static_cast<float>(clock_->GetDeltaSeconds()) : 0.0f;
    frameTicks_ = clock_ ? clock_->GetDeltaTicks() : 0;
}

void CActorManager::Update() {
    ReadFrameTime();
    // With no time passed, no node changes lists and no update is sent; Draw does not have this
    // check.
    if (frameTicks_ == 0) {
        return;
    }
    // One copy of the time serves the whole pass, so a client that changes the track time does not
    // split the frame.
    const int32_t t = trackThousandths_;
    Walk(waiting_, [&](CActorManagerClientInfo* node) {
        if (node->InWindow(t)) {
            Detach(node);
            // The activate message is sent only if the client is still there after waking. It
            // joins the active list before that list is walked, so it can get its first update in
            // this same frame.
            if (SendWhileMoving(node, ActorWakeMessage) && SendWhileMoving(node, ActorActivateMessage)) {
                File(active_, node);
            }
        }
    });
    Walk(deactivated_, [&](CActorManagerClientInfo* node) {
        if (node->InWindow(t)) {
            Detach(node);
            if (SendWhileMoving(node, ActorActivateMessage)) {
                File(active_, node);
            }
        }
    });
    const auto seconds = reinterpret_cast<uintptr_t>(&frameSeconds_);
    Walk(active_, [&](CActorManagerClientInfo* node) {
        if (!node->InWindow(t)) {
            Detach(node);
            if (SendWhileMoving(node, ActorDeactivateMessage)) {
                File(deactivated_, node);
            }
        } else if (node->flags & kClientWantsUpdate) {
            Send(node, ActorUpdateMessage, seconds, frameTicks_);
        }
    });
    // A second walk, so every post-update comes after the updates of all active clients.
    Walk(active_, [&](CActorManagerClientInfo* node) {
        if (node->flags & kClientWantsPostUpdate) {
            Send(node, ActorPostUpdateMessage, seconds, reinterpret_cast<uintptr_t>(&frameTicks_));
        }
    });
}

void CActorManager::Draw() {
    ReadFrameTime();
    Walk(active_, [&](CActorManagerClientInfo* node) {
        if (node->flags & kClientWantsDraw) {
            Send(node, ActorDrawMessage, reinterpret_cast<uintptr_t>(&frameSeconds_),
                 reinterpret_cast<uintptr_t>(&frameTicks_));
        }
    });
}

void CActorManager::EnableSegment(uint32_t scopeId, bool enable) {
    for (CListControl* list : {&active_, &deactivated_, &waiting_, &killed_}) {
        Walk(*list, [&](CActorManagerClientInfo* node) {
            // The upper 16 bits of an id name its scope: 0x00030007 belongs to scope 3. Flags gate
            // the frame messages only; nodes still change lists while theirs are 0.
            if ((node->id >> 16) == scopeId) {
                node->flags = enable ? node->savedFlags : 0;
            }
        });
    }
}

// Killed actors are kept as ids only and are not asked for state.
void CActorManager::SaveCheckpoint() {
    savedKilledIds_ = killedIds_;
    savedKilledCount_ = killedCount_;
    writeEnd_ = 0;
    for (CListControl* list : {&waiting_, &deactivated_, &active_}) {
        const uintptr_t which = list == &waiting_ ? 0 : 1;
        Walk(*list, [&](CActorManagerClientInfo* node) {
            uint32_t id = 0;
            if (!Send(node, ActorQueryIdMessage, reinterpret_cast<uintptr_t>(&id), 0)) {
                return;
            }
            const size_t start = static_cast<size_t>(writeEnd_);
            // The client writes straight into the buffer, so room for the largest state is made
            // first, and the address is taken after the resize because that can move the buffer.
            if (checkpoint_.size() < start + kStateHeaderSize + kActorStateCapacity) {
                checkpoint_.resize(start + kStateHeaderSize + kActorStateCapacity);
            }
            const auto count = static_cast<intptr_t>(
                Send(node, SaveStateMessage,
                     reinterpret_cast<uintptr_t>(&checkpoint_[start + kStateHeaderSize]), which));
            if (count <= 0) {
                return;
            }
            if (static_cast<size_t>(count) > kActorStateCapacity) {
                TraceFormat("CActorManager: state of id 0x%08X too large (%ld bytes), not kept\n", id,
                            static_cast<long>(count));
                return;
            }
            const auto size = static_cast<uint32_t>(count);
            // The header is written and writeEnd_ moved only for an accepted state; a refused one
            // is overwritten by the next. A state of 5 bytes ends its record at 13, so headers can
            // be unaligned and are copied with memcpy.
            std::memcpy(&checkpoint_[start], &id, 4);
            std::memcpy(&checkpoint_[start + 4], &size, 4);
            writeEnd_ += static_cast<ptrdiff_t>(kStateHeaderSize + size);
        });
    }
}

// Steps from header to header: a 12-byte state at 0 puts the next record at 20. The first match
// wins. The pointer leads into checkpoint_ and does not outlast a resize.
const uint8_t* CActorManager::FindState(uint32_t id) const {
    size_t position = 0;
    const auto end = static_cast<size_t>(writeEnd_);
    while (position + kStateHeaderSize <= end) {
        uint32_t recordId = 0;
        uint32_t size = 0;
        std::memcpy(&recordId, &checkpoint_[position], 4);
        std::memcpy(&size, &checkpoint_[position + 4], 4);
        if (recordId == id) {
            return &checkpoint_[position + kStateHeaderSize];
        }
        position += kStateHeaderSize + size;
    }
    return nullptr;
}

void CActorManager::RestoreStates() {
    for (CListControl* list : {&waiting_, &deactivated_, &active_}) {
        const uintptr_t which = list == &waiting_ ? 0 : 1;
        Walk(*list, [&](CActorManagerClientInfo* node) {
            uint32_t id = 0;
            if (Send(node, ActorQueryIdMessage, reinterpret_cast<uintptr_t>(&id), which)) {
                // A client with no saved record still gets the message, with a null pointer.
                Send(node, RestoreStateMessage, reinterpret_cast<uintptr_t>(FindState(id)), 0);
            }
        });
    }
}
