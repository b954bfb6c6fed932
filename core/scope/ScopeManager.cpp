/*
 * Serves scope load requests one at a time and creates and releases scope proxies. Requests wait
 * in queue_ until Update finds the stream idle and starts the first one; the parser then feeds the
 * receivers, and the scope receiver's outcome comes back as a message to Receive. DeliverImage or
 * FailCurrentLoad takes the request off the queue and tells its requester. The current load stays
 * in queue_ while it streams, with current_ pointing at it. Until SystemStartMessage has run
 * Start, other messages are ignored.
 */
#include "core/scope/ScopeManager.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/io/DeviceControl.h"
#include "core/scope/ScopeMessages.h"
#include "core/scope/ScopeProxy.h"
#include "core/stream/ChunkParser.h"
#include "core/stream/SampleReceiver.h"
#include "core/stream/ScopeImage.h"
#include "core/stream/ScopeReceiver.h"
#include "core/stream/TextureReceiver.h"
#include "foundation/util/Trace.h"

namespace {

IRVComponentServer* SystemServer() {
    return GetInterfaceAs<IRVComponentServer>(SystemServerId, IRVComponentServerId);
}

} // namespace

CScopeManager::CScopeManager() = default;

CScopeManager::~CScopeManager() {
    // Without Start there is no parser and no registration to undo.
    if (!started_) {
        return;
    }
    if (IRVComponentServer* server = SystemServer()) {
        server->Unregister(this);
    }
    // A stream still running would deliver to a parser that is gone.
    if (current_ && stream_ && stream_->IsBusy()) {
        stream_->Stop();
    }
    // The parser was given plain pointers, so the receivers are taken out while both sides still
    // exist.
    parser_->RemoveReceiver(scopeReceiver_.get());
    parser_->RemoveReceiver(textureReceiver_.get());
    parser_->RemoveReceiver(sampleReceiver_.get());
    // This also frees a load that was still streaming, as it is in the queue until TakeCurrentLoad
    // removes it.
    DeleteAllNodes(queue_);
}

int32_t CScopeManager::QueryInterface(uint32_t interfaceId, void** out) {
    return AnswerInterface(interfaceId, out, static_cast<IRVScopeManager*>(this),
                           {IRVUnknownId, IRVClientId, IRVScopeManagerId});
}

uintptr_t CScopeManager::Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t) {
    if (!started_) {
        if (message == SystemStartMessage) {
            Start();
        }
        return 0;
    }
    switch (message) {
    case UpdateMessage:
        Update();
        break;
    // The answer to this message is the request id, which the sender needs for cancelling and for
    // matching the reply; 0 means refused.
    case ScopeLoadRequestMessage:
        return QueueLoad(sender, reinterpret_cast<const ScopeLoadRequest*>(p1));
    case ScopeLoadCancelMessage:
        CancelLoad(static_cast<uint32_t>(p1));
        break;
    case ScopeReceiveDoneMessage:
        DeliverImage(reinterpret_cast<ScopeImage*>(p1));
        break;
    case ScopeReceiveAbortedMessage:
        FailCurrentLoad();
        break;
    case SaveStateMessage:
        // Registered clients hear of a save or restore before the root proxy does.
        Broadcast(this, ScopeCheckpointSaveMessage, 0, 0);
        if (root_) {
            root_->Receive(this, ProxyCheckpointSaveMessage, 0, 0);
        }
        break;
    case RestoreStateMessage:
        Broadcast(this, ScopeCheckpointRestoreMessage, 0, 0);
        if (root_) {
            root_->Receive(this, ProxyCheckpointRestoreMessage, 0, 0);
        }
        break;
    default:
        break;
    }
    return 0;
}

void CScopeManager::Start() {
    if (IRVComponentServer* server = SystemServer()) {
        server->Register(this, 0);
    }
    if (auto* devices = GetInterfaceAs<IRVDeviceControl>(DeviceControlId, IRVDeviceControlId)) {
        stream_ = devices->GetStreamDevice();
    }
    parser_ = std::make_unique<CMediaChunkParser>();
    // Comes after the parser exists so that the flag reaches it, and replaces a flag stored before
    // the start.
    SetParserFlag(0);
    scopeReceiver_ = std::make_unique<CScopeReceiver>(this);
    textureReceiver_ = std::make_unique<CTextureReceiver>();
    sampleReceiver_ = std::make_unique<CSampleReceiver>();
    parser_->AddReceiver(scopeReceiver_.get());
    parser_->AddReceiver(textureReceiver_.get());
    parser_->AddReceiver(sampleReceiver_.get());
    root_ = nullptr;
    current_ = nullptr;
    started_ = true;
}

int32_t CScopeManager::Register(IRVClient* client, int32_t) {
    return clients_.Register(client, 0);
}

int32_t CScopeManager::Unregister(IRVClient* client) {
    return clients_.Unregister(client);
}

uintptr_t CScopeManager::Broadcast(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) {
    return clients_.Broadcast(sender, message, p1, p2);
}

void CScopeManager::SetParserFlag(uint32_t flag) {
    parserFlag_ = flag;
    if (parser_) {
        parser_->SetFlag(flag);
    }
}

void CScopeManager::Update() {
    // The root goes first, so a load request queued while it runs can start streaming in this same
    // update.
    if (root_) {
        root_->Receive(this, UpdateMessage, 0, 0);
    }
    // Must come before the idle check: it lets the receivers report what has arrived, so a load
    // still current afterwards really ended without an image.
    parser_->Update();
    if (!stream_ || !stream_->IsIdle()) {
        return;
    }
    if (current_) {
        // The stream ended, and the receivers have reported everything, without a scope image.
        Trace("CScopeManager: the stream ended without a scope image\n");
        FailCurrentLoad();
    }
    StartNextLoad();
}

uintptr_t CScopeManager::QueueLoad(IRVUnknown* sender, const ScopeLoadRequest* request) {
    IRVClient* requester = QueryAs<IRVClient>(sender, IRVClientId);
    if (!request || !requester) {
        return 0;
    }
    if (!request->location) {
        Trace("CScopeManager: load request without a location refused\n");
        return 0;
    }
    const uint32_t id = nextRequestId_;
    // Skips 0 when the counter wraps, because 0 is the answer for a refused request.
    nextRequestId_ = nextRequestId_ == UINT32_MAX ? 1 : nextRequestId_ + 1;
    queue_.Insert(new CQueElement(id, requester, *request), 0);
    return id;
}

void CScopeManager::CancelLoad(uint32_t id) {
    if (current_ && current_->id == id) {
        // A running load is not deleted here. It loses its requester, and the abort report later
        // frees it through FailCurrentLoad without telling anyone.
        current_->requester = nullptr;
        if (stream_ && stream_->IsBusy()) {
            stream_->Stop();
        }
        // Also when the image is complete but not yet reported: the receiver then reports the abort.
        scopeReceiver_->Abort();
        return;
    }
    // A load that has not started is simply dropped, and its requester gets no message. An unknown
    // id changes nothing.
    if (CQueElement* queued = FindNode<CQueElement>(queue_, [id](CQueElement* e) { return e->id == id; })) {
        queue_.Remove(queued);
        delete queued;
    }
}

void CScopeManager::DeliverImage(ScopeImage* image) {
    if (!current_ || !image) {
        return;
    }
    // Taken off before the requester is told, so a requester that cancels or queues loads in its
    // handler does not meet this one again. The element is freed on return.
    const std::unique_ptr<CQueElement> load = TakeCurrentLoad();
    if (load->requester) {
        load->requester->Receive(this, ScopeLoadedMessage, reinterpret_cast<uintptr_t>(image), load->id);
    }
}

void CScopeManager::FailCurrentLoad() {
    if (!current_) {
        return;
    }
    const std::unique_ptr<CQueElement> load = TakeCurrentLoad();
    if (load->requester) {
        load->requester->Receive(this, ScopeLoadFailedMessage, 0, load->id);
    }
}

std::unique_ptr<CScopeManager::CQueElement> CScopeManager::TakeCurrentLoad() {
    // The callers have checked that current_ is set. The element leaves the queue before the
    // returned pointer can delete it, so the list keeps no dangling node.
    std::unique_ptr<CQueElement> load(current_);
    current_ = nullptr;
    queue_.Remove(load.get());
    return load;
}

// The caller must have checked that stream_ exists and is idle, as Update does.
void CScopeManager::StartNextLoad() {
    if (current_ || !queue_.GetFirst()) {
        return;
    }
    current_ = static_cast<CQueElement*>(queue_.GetFirst());
    // The parser is reset and the receiver given its target before the stream starts, since data
    // may arrive as soon as it runs.
    parser_->Begin();
    scopeReceiver_->SetTarget(current_->request.buffer, current_->request.bufferSize);
    stream_->StartStream(current_->request.location, parser_.get(), current_->request.offset);
}

void CScopeManager::CreateScope(IRVScopeProxy* parent, IRVLocation* location, uint32_t id, uint32_t kind) {
    if (parent) {
        for (IRVScopeProxy* child = parent->GetFirstChild(); child; child = child->GetNextSibling()) {
            // A second request for a live child is ignored. One already released does not count,
            // so the same scope can be created again while the old proxy is still in the list.
            if (child->GetId() == id && child->GetState() < ScopeReleased) {
                return;
            }
        }
    }
    IRVScopeProxy* proxy = factory_.Create(kind, location, id);
    if (!proxy) {
        TraceFormat("CScopeManager::CreateScope: unknown scope kind %u\n", kind);
        return;
    }
    if (parent) {
        // A child is only added here, and a scene parent starts its load once a buffer half is
        // free. The root has no parent to do that, so it starts at once.
        parent->AddChild(proxy);
    } else {
        SetRoot(proxy);
        proxy->StartLoad();
    }
}

void CScopeManager::ReleaseScope(IRVScopeProxy* parent, IRVLocation*, uint32_t id) {
    if (!parent) {
        return;
    }
    for (IRVScopeProxy* child = parent->GetFirstChild(); child; child = child->GetNextSibling()) {
        // Matches by id alone, whatever the location, and stops at the first hit. A null parent
        // does nothing, so the root is not released this way.
        if (child->GetId() == id) {
            child->Release();
            return;
        }
    }
}
