#pragma once

#include "core/component/Interfaces.h"

#include <cstdint>

struct ResourceSlot;
class CScopeBase;
class IRVLocation;

// States of every scope proxy.
enum ScopeState : int32_t {
    ScopeCreated = 0,  // constructed; no load requested yet
    ScopeLoading = 1,  // load requested; later the image arrived and its resources are being built
    ScopeActive = 2,   // resources built and activation done
    ScopeReleased = 3, // being torn down
    ScopeDead = 4,     // torn down; waiting for the parent to destroy it
};

// A node of the scope tree: owns a loaded scope image and resolves the stored references of the objects
// built from it. Answers IRVScopeId and IRVScopeProxyId.
class IRVScopeProxy : public IRVClient {
public:
    // A stored reference: bits 0-15 the entry index, bits 16-23 the scope levels to climb toward the root;
    // bits 24-31 are not read. Null when the scope has no image, the climb passes the root or the index is
    // past its table.
    virtual ResourceSlot* ResolveReference(uint32_t reference) = 0;
    virtual int32_t GetChildCount() = 0;
    virtual IRVScopeProxy* GetParent() = 0;
    // The two info words of a segment image (0 for other scopes).
    virtual uint32_t GetSegmentInfo1() = 0;
    virtual uint32_t GetSegmentInfo2() = 0;
    virtual IRVLocation* GetLocation() = 0;
    virtual IRVScopeProxy* GetNextSibling() = 0;
    virtual IRVScopeProxy* GetPreviousSibling() = 0;
    // The newest child; older children follow through GetNextSibling.
    virtual IRVScopeProxy* GetFirstChild() = 0;
    virtual void AddChild(IRVScopeProxy* child) = 0;
    virtual void RemoveChild(IRVScopeProxy* child) = 0;
    // The image header, or null while no image is held.
    virtual CScopeBase* GetImage() = 0;
    // The slot of an entry of this scope's own table; null without an image or past the table.
    virtual ResourceSlot* GetResource(uint32_t index) = 0;
    // The byte offset of the scope's stream in its location.
    virtual uint32_t GetId() = 0;
    virtual int32_t GetState() = 0;
    virtual void StartLoad() = 0;
    virtual void Release() = 0;
    // A buffer of size bytes given by the parent for the image; the parent keeps it.
    virtual void SetBuffer(uint8_t* buffer, uint32_t size) = 0;
};
