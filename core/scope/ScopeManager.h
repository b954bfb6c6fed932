#pragma once

#include "core/component/AbsClient.h"
#include "core/component/Interfaces.h"
#include "core/component/ListControl.h"
#include "core/scope/ScopeProxyFactory.h"

#include <cstdint>
#include <memory>

class IRVLocation;
class IRVScopeProxy;
class IRVStreamDevice;
class CMediaChunkParser;
class CScopeReceiver;
class CTextureReceiver;
class CSampleReceiver;
struct ScopeImage;

// What a ScopeLoadRequestMessage asks for: the stream at offset of the location, received into the buffer of
// bufferSize bytes when one is given (it stays the requester's), else into a block the receiver allocates.
struct ScopeLoadRequest {
    IRVLocation* location = nullptr;
    uint32_t offset = 0;
    uint8_t* buffer = nullptr;
    uint32_t bufferSize = 0;
};

// Scope kinds.
enum ScopeKind : uint32_t {
    SystemScopeKind = 2,  // the root
    SceneScopeKind = 3,   // a scene below the root
    SegmentScopeKind = 4, // a segment of a scene
};

// The scope manager: runs the load queue, keeps the root of the scope tree, creates and releases scopes, and
// is the server through which scope and scene messages reach registered clients.
class IRVScopeManager : public IRVComponentServer {
public:
    virtual void SetParserFlag(uint32_t flag) = 0;
    virtual uint32_t GetParserFlag() = 0;
    // Creates a scope of the kind whose stream lies at byte offset id of the location: a child of the parent,
    // or without a parent the new root. Nothing when the parent has a child of that id that is neither
    // released nor dead, or for an unknown kind.
    virtual void CreateScope(IRVScopeProxy* parent, IRVLocation* location, uint32_t id, uint32_t kind) = 0;
    // Releases the parent's first child of that id; the location is not used.
    virtual void ReleaseScope(IRVScopeProxy* parent, IRVLocation* location, uint32_t id) = 0;
    virtual IRVScopeProxy* GetRoot() = 0;
    // The segment-table index at which the next scene starts.
    virtual void SetStartSegment(uint32_t index) = 0;
    virtual uint32_t GetStartSegment() = 0;
    // Deletes a proxy through the proxy factory.
    virtual void DestroyProxy(IRVScopeProxy* proxy) = 0;
    virtual void SetRoot(IRVScopeProxy* proxy) = 0;
};

// The scope manager (ScopeManagerId, init priority 5). It owns the chunk parser and its receivers and runs
// the load queue one request at a time through the device control's sector stream. Every load ends with a
// report to its requester: ScopeLoadedMessage with the image, or ScopeLoadFailedMessage when the stream ended
// or was aborted without one; a load the requester cancelled ends silently.
//
// Checkpoints: SaveStateMessage and RestoreStateMessage become ScopeCheckpointSaveMessage and
// ScopeCheckpointRestoreMessage broadcasts to the registered clients (the actor manager answers them with
// its part: the actors' records and the killed ids), then ProxyCheckpointSaveMessage and
// ProxyCheckpointRestoreMessage down the scope tree (the scenes' part: their live segments).
class CScopeManager final : public IRVScopeManager {
public:
    CScopeManager();
    // Unregisters from the system server and deletes the parser and its receivers; the scope tree stays.
    ~CScopeManager() override;
    CScopeManager(const CScopeManager&) = delete;
    CScopeManager& operator=(const CScopeManager&) = delete;

    int32_t QueryInterface(uint32_t interfaceId, void** out) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;
    // The priority is ignored: clients are called in registration order.
    int32_t Register(IRVClient* client, int32_t priority) override;
    int32_t Unregister(IRVClient* client) override;
    uintptr_t Broadcast(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;

    void SetParserFlag(uint32_t flag) override;
    uint32_t GetParserFlag() override { return parserFlag_; }
    void CreateScope(IRVScopeProxy* parent, IRVLocation* location, uint32_t id, uint32_t kind) override;
    void ReleaseScope(IRVScopeProxy* parent, IRVLocation* location, uint32_t id) override;
    IRVScopeProxy* GetRoot() override { return root_; }
    void SetStartSegment(uint32_t index) override { startSegment_ = index; }
    uint32_t GetStartSegment() override { return startSegment_; }
    void DestroyProxy(IRVScopeProxy* proxy) override { factory_.Destroy(proxy); }
    void SetRoot(IRVScopeProxy* proxy) override { root_ = proxy; }

private:
    class CQueElement : public CElement {
    public:
        CQueElement(uint32_t i, IRVClient* r, const ScopeLoadRequest& q) : id(i), requester(r), request(q) {}
        uint32_t id;
        // Null once the load is cancelled.
        IRVClient* requester;
        ScopeLoadRequest request;
    };

    void Start();
    void Update();
    uintptr_t QueueLoad(IRVUnknown* sender, const ScopeLoadRequest* request);
    void CancelLoad(uint32_t id);
    void DeliverImage(ScopeImage* image);
    void FailCurrentLoad();
    // Takes the current load out of the queue; the caller deletes it.
    std::unique_ptr<CQueElement> TakeCurrentLoad();
    void StartNextLoad();

    CAbsComponentServer clients_;
    CListControl queue_;
    uint32_t nextRequestId_ = 1;
    CQueElement* current_ = nullptr;
    CSystemScopeProxyFactory factory_{this};
    IRVStreamDevice* stream_ = nullptr;
    IRVScopeProxy* root_ = nullptr;
    std::unique_ptr<CMediaChunkParser> parser_;
    std::unique_ptr<CScopeReceiver> scopeReceiver_;
    std::unique_ptr<CTextureReceiver> textureReceiver_;
    std::unique_ptr<CSampleReceiver> sampleReceiver_;
    uint32_t parserFlag_ = 0;
    bool started_ = false;
    uint32_t startSegment_ = 0;
};
