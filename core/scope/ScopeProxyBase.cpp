/*
 * Takes one scope from load request to teardown. StartLoad files a request with the scope manager,
 * whose answer comes back through Receive; AcceptImage then builds the header and queues the
 * resources, and CreationCompleteMessage makes the scope active. Release only changes the state,
 * and ReleaseStep does the work over later updates. A dead child is deleted by its parent, once
 * the update calls of the children have returned.
 */
#include "core/scope/ScopeProxyBase.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/resource/ResourceManager.h"
#include "core/scope/ScopeManager.h"
#include "core/scope/ScopeMessages.h"
#include "core/stream/ScopeImage.h"
#include "foundation/util/Trace.h"

namespace {

IRVResourceManager* ResourceManager() {
    return GetInterfaceAs<IRVResourceManager>(ResourceManagerId, IRVResourceManagerId);
}

} // namespace

CScopeProxyBase::CScopeProxyBase(IRVScopeManager* manager, IRVLocation* location, uint32_t id)
    : manager_(manager), id_(id), location_(location) {}

CScopeProxyBase::~CScopeProxyBase() {
    // The queued request holds this proxy as its requester, so it must be cancelled before the
    // proxy is gone.
    if (requestId_ != kNoRequest) {
        manager_->Receive(this, ScopeLoadCancelMessage, requestId_, 0);
    }
}

int32_t CScopeProxyBase::QueryInterface(uint32_t interfaceId, void** out) {
    return AnswerInterface(interfaceId, out, static_cast<IRVScopeProxy*>(this),
                           {IRVUnknownId, IRVClientId, IRVScopeId, IRVScopeProxyId});
}

uintptr_t CScopeProxyBase::Receive(IRVUnknown*, uint32_t message, uintptr_t p1, uintptr_t p2) {
    switch (message) {
    case UpdateMessage:
        Update();
        break;
    case ScopeLoadedMessage:
        // The id must match the pending request, so a report for another load is ignored.
        if (state_ == ScopeLoading && requestId_ != kNoRequest && p2 == requestId_ && p1) {
            requestId_ = kNoRequest;
            AcceptImage(*reinterpret_cast<ScopeImage*>(p1));
        }
        break;
    case ScopeLoadFailedMessage:
        if (state_ == ScopeLoading && requestId_ != kNoRequest && p2 == requestId_) {
            FailLoad("its stream delivered no usable scope image");
        }
        break;
    case CreationCompleteMessage:
        // A release may have begun while the resources were being built; a late completion must
        // not turn it back to active.
        if (state_ == ScopeLoading) {
            SetState(ScopeActive);
        }
        break;
    case ResourcesDestroyedMessage:
        DropImage();
        break;
    case ProxyCheckpointSaveMessage:
    case ProxyCheckpointRestoreMessage:
        if (firstChild_) {
            firstChild_->Receive(this, message, 0, 0);
        }
        if (next_) {
            next_->Receive(this, message, 0, 0);
        }
        break;
    default:
        break;
    }
    return 0;
}

void CScopeProxyBase::Update() {
    if (firstChild_) {
        firstChild_->Receive(this, UpdateMessage, 0, 0);
    }
    if (next_) {
        next_->Receive(this, UpdateMessage, 0, 0);
    }
    // Runs after the children's updates and before the own step, so a child that died in this pass
    // no longer holds up ReleaseStep.
    DestroyDeadChildren();
    if (state_ == ScopeReleased) {
        ReleaseStep();
    }
}

void CScopeProxyBase::DestroyDeadChildren() {
    for (CScopeProxyBase* child = firstChild_; child;) {
        // Read before the removal, which clears the link and is followed by the child's deletion.
        CScopeProxyBase* next = child->next_;
        if (child->state_ == ScopeDead) {
            RemoveChild(child);
            manager_->DestroyProxy(child);
        }
        child = next;
    }
}

// One step of a release per update: children one at a time, newest first; then the resources, which takes
// the image with them; then the report to the parent.
void CScopeProxyBase::ReleaseStep() {
    // Release does nothing on a child already being released, so this can repeat until the child
    // is gone. A childless child with resources released in pass 1 destroys them in pass 2, and
    // dies and is unlinked in pass 3, where the next child gets its turn.
    if (firstChild_) {
        firstChild_->Release();
        return;
    }
    if (resources_) {
        resources_ = false;
        ResourceList* table = header_ ? header_->GetResourceList() : nullptr;
        IRVResourceManager* resourceManager = ResourceManager();
        if (table && resourceManager) {
            // Answers with ResourcesDestroyedMessage before it returns, which drops the image.
            resourceManager->DestroyResources(table, this);
        } else {
            DropImage();
        }
        return;
    }
    if (parent_) {
        parent_->Receive(this, ScopeChildReleasedMessage, 0, 0);
    }
    state_ = ScopeDead;
}

void CScopeProxyBase::AcceptImage(ScopeImage& image) {
    // The image is valid only during the call, so its block is taken over here; the move leaves
    // the bytes where image.data points.
    imageBlock_ = std::move(image.owned);
    std::string error;
    if (!CreateImageObject(ByteView(image.data, image.size), error)) {
        // A kind's set-up can fail after BuildHeader has stored the header. The header goes before
        // the block it was built over.
        header_.reset();
        imageBlock_.reset();
        FailLoad(error.c_str());
        return;
    }
    if (ResourceList* table = header_->GetResourceList()) {
        if (IRVResourceManager* resourceManager = ResourceManager()) {
            resourceManager->QueueCreation(table, header_->GetScopeId(), this,
                                           reinterpret_cast<uintptr_t>(header_.get()));
        }
    } else {
        TraceFormat("Scope 0x%08X: image without a resource table, never activates\n", id_);
    }
    // Set even without a table, so that the release still passes through the step that drops the
    // image.
    resources_ = true;
}

void CScopeProxyBase::DropImage() {
    header_.reset();
    imageBlock_.reset();
    resources_ = false;
}

void CScopeProxyBase::FailLoad(const char* reason) {
    TraceFormat("Scope 0x%08X: load failed: %s\n", id_, reason);
    requestId_ = kNoRequest;
    // Staying in the loading state keeps StartLoad from asking again, while Release still works.
    state_ = ScopeLoading;
    // Without its root the game has nothing to run.
    if (!parent_) {
        // Sends the stream offset, since GetScopeId gives 0 without a header.
        manager_->Broadcast(this, RootScopeFailedMessage, id_, 0);
    }
}

bool CScopeProxyBase::CreateImageObject(ByteView image, std::string& error) {
    return BuildHeader<CScopeBase>(image, error) != nullptr;
}

void CScopeProxyBase::OnChildAdded(CScopeProxyBase* child) {
    child->StartLoad();
}

void CScopeProxyBase::Activate() {
    if (active_) {
        return;
    }
    active_ = true;
    if (parent_) {
        parent_->Receive(this, ScopeActivatedMessage, GetScopeId(), 0);
    } else {
        manager_->Broadcast(this, ScopeActivatedMessage, GetScopeId(), 0);
    }
}

// The state is stored last, so receivers of the announcements still see the old one. A release
// without an image cancels the pending load; one with an image announces the deactivation only if
// the activation was announced, and does so while the header can still give the scope id.
void CScopeProxyBase::SetState(int32_t state) {
    if (state == ScopeActive) {
        Activate();
    } else if (state == ScopeReleased) {
        if (!header_) {
            if (state_ == ScopeLoading && requestId_ != kNoRequest) {
                manager_->Receive(this, ScopeLoadCancelMessage, requestId_, 0);
                requestId_ = kNoRequest;
            }
        } else if (active_) {
            active_ = false;
            manager_->Broadcast(this, ScopeDeactivatedMessage, GetScopeId(), 0);
        }
    }
    state_ = state;
}

ResourceSlot* CScopeProxyBase::ResolveReference(uint32_t reference) {
    IRVScopeProxy* scope = this;
    // For example, 0x00020005 climbs two levels and yields entry 5 of the grandparent's table.
    for (uint32_t levels = (reference >> 16) & 0xFF; levels > 0 && scope; --levels) {
        scope = scope->GetParent();
    }
    return scope ? scope->GetResource(reference & 0xFFFF) : nullptr;
}

ResourceSlot* CScopeProxyBase::GetResource(uint32_t index) {
    return header_ ? header_->GetResource(index) : nullptr;
}

void CScopeProxyBase::AddChild(IRVScopeProxy* proxy) {
    auto* child = dynamic_cast<CScopeProxyBase*>(proxy);
    if (!child || child->parent_) {
        return;
    }
    ++childCount_;
    child->parent_ = this;
    child->previous_ = nullptr;
    child->next_ = firstChild_;
    if (firstChild_) {
        firstChild_->previous_ = child;
    }
    firstChild_ = child;
    // Comes after the linking because the load may need the parent: a segment takes its location
    // from there.
    OnChildAdded(child);
}

void CScopeProxyBase::RemoveChild(IRVScopeProxy* proxy) {
    auto* child = dynamic_cast<CScopeProxyBase*>(proxy);
    if (!child || child->parent_ != this) {
        return;
    }
    --childCount_;
    if (child->previous_) {
        child->previous_->next_ = child->next_;
    } else {
        firstChild_ = child->next_;
    }
    if (child->next_) {
        child->next_->previous_ = child->previous_;
    }
    child->parent_ = nullptr;
    child->next_ = nullptr;
    child->previous_ = nullptr;
}

void CScopeProxyBase::StartLoad() {
    if (!location_ || state_ != ScopeCreated) {
        return;
    }
    // Uses the virtual GetLocation, so the own location_ tested above may differ from the one
    // loaded from. A refused request returns 0 and leaves the proxy as after a failed load.
    ScopeLoadRequest request{GetLocation(), id_, buffer_, bufferSize_};
    requestId_ = static_cast<uint32_t>(
        manager_->Receive(this, ScopeLoadRequestMessage, reinterpret_cast<uintptr_t>(&request), 0));
    state_ = ScopeLoading;
}

void CScopeProxyBase::Release() {
    if (state_ < ScopeReleased) {
        SetState(ScopeReleased);
    }
}

void CScopeProxyBase::SetBuffer(uint8_t* buffer, uint32_t size) {
    // Must be set before StartLoad, which copies both values into the request.
    buffer_ = buffer;
    bufferSize_ = size;
}
