#pragma once

#include "core/scope/ScopeBase.h"
#include "core/scope/ScopeProxy.h"

#include <memory>
#include <string>

class IRVScopeManager;
struct ScopeImage;

// The proxy of a scope: the root (system) scope uses it as it is; scenes and segments extend it.
//
// Children form a chain through the sibling pointers, newest first. One UpdateMessage to the root reaches the
// whole tree: every proxy passes it to its first child and its next sibling before doing its own work.
//
// The image is one heap block owned by the proxy, or lies in a buffer given by the parent. A load that fails
// (the stream carried no image, the image does not fit its buffer, its header does not fit the image) leaves
// the proxy in the loading state without a request and without an image: it never activates, and its release
// completes as that of a proxy whose image never came.
class CScopeProxyBase : public IRVScopeProxy {
public:
    CScopeProxyBase(IRVScopeManager* manager, IRVLocation* location, uint32_t id);
    // Frees the image it owns; a load still pending is cancelled.
    ~CScopeProxyBase() override;
    CScopeProxyBase(const CScopeProxyBase&) = delete;
    CScopeProxyBase& operator=(const CScopeProxyBase&) = delete;

    int32_t QueryInterface(uint32_t interfaceId, void** out) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;

    ResourceSlot* ResolveReference(uint32_t reference) override;
    int32_t GetChildCount() override { return childCount_; }
    IRVScopeProxy* GetParent() override { return parent_; }
    uint32_t GetSegmentInfo1() override { return 0; }
    uint32_t GetSegmentInfo2() override { return 0; }
    IRVLocation* GetLocation() override { return location_; }
    IRVScopeProxy* GetNextSibling() override { return next_; }
    IRVScopeProxy* GetPreviousSibling() override { return previous_; }
    IRVScopeProxy* GetFirstChild() override { return firstChild_; }
    void AddChild(IRVScopeProxy* child) override;
    void RemoveChild(IRVScopeProxy* child) override;
    CScopeBase* GetImage() override { return header_.get(); }
    ResourceSlot* GetResource(uint32_t index) override;
    uint32_t GetId() override { return id_; }
    int32_t GetState() override { return state_; }
    void StartLoad() override;
    void Release() override;
    void SetBuffer(uint8_t* buffer, uint32_t size) override;

    // Ends a load that cannot succeed: one trace line naming the scope and the reason; the proxy stays in
    // the loading state without a request.
    void FailLoad(const char* reason);

protected:
    // Builds the image header of this kind over the image with this proxy as owner, and does the kind's
    // set-up; false with the reason when the image cannot be used.
    virtual bool CreateImageObject(ByteView image, std::string& error);
    // Starts the child's load (scenes start their segments themselves).
    virtual void OnChildAdded(CScopeProxyBase* child);
    // Announces the activation once: to the parent, or as a broadcast for the root.
    virtual void Activate();
    virtual void SetState(int32_t state);

    // Builds the header T over the image and keeps it; null with the reason when it does not fit the image.
    template <typename T>
    T* BuildHeader(ByteView image, std::string& error) {
        auto header = std::make_unique<T>(image, this);
        if (!header->Load(error)) {
            return nullptr;
        }
        T* built = header.get();
        header_ = std::move(header);
        return built;
    }

    IRVScopeManager* Manager() const { return manager_; }
    bool IsActive() const { return active_; }
    void SetActive(bool active) { active_ = active; }
    uint16_t GetScopeId() const { return header_ ? header_->GetScopeId() : 0; }

private:
    // Request ids are never 0, which is the refusal.
    static constexpr uint32_t kNoRequest = 0;

    void Update();
    void DestroyDeadChildren();
    void ReleaseStep();
    void AcceptImage(ScopeImage& image);
    void DropImage();

    IRVScopeManager* manager_;
    CScopeProxyBase* parent_ = nullptr;
    CScopeProxyBase* next_ = nullptr;
    CScopeProxyBase* previous_ = nullptr;
    CScopeProxyBase* firstChild_ = nullptr;
    int32_t state_ = ScopeCreated;
    std::unique_ptr<CScopeBase> header_;
    std::unique_ptr<uint8_t[]> imageBlock_;
    uint32_t id_;
    IRVLocation* location_;
    uint32_t requestId_ = kNoRequest;
    int32_t childCount_ = 0;
    bool resources_ = false;
    bool active_ = false;
    uint8_t* buffer_ = nullptr;
    uint32_t bufferSize_ = 0;
};
