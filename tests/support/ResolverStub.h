#pragma once

#include "core/component/Ids.h"
#include "core/scope/ScopeProxy.h"

#include <array>
#include <vector>

// A scope proxy that serves only as a resolver of stored references: the tree and loading slots do
// nothing. Tests and fuzz targets derive from it and say how references resolve.
class ResolverStub : public IRVScopeProxy {
public:
    int32_t QueryInterface(uint32_t interfaceId, void** out) override {
        return AnswerInterface(interfaceId, out, static_cast<IRVScopeProxy*>(this),
                               {IRVUnknownId, IRVClientId, IRVScopeProxyId});
    }
    uintptr_t Receive(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) override { return 0; }
    // An entry of this scope's own table: the reference with no levels to climb.
    ResourceSlot* GetResource(uint32_t index) override { return ResolveReference(index & 0xFFFF); }
    int32_t GetChildCount() override { return 0; }
    IRVScopeProxy* GetParent() override { return nullptr; }
    uint32_t GetSegmentInfo1() override { return 0; }
    uint32_t GetSegmentInfo2() override { return 0; }
    IRVLocation* GetLocation() override { return nullptr; }
    IRVScopeProxy* GetNextSibling() override { return nullptr; }
    IRVScopeProxy* GetPreviousSibling() override { return nullptr; }
    IRVScopeProxy* GetFirstChild() override { return nullptr; }
    void AddChild(IRVScopeProxy*) override {}
    void RemoveChild(IRVScopeProxy*) override {}
    CScopeBase* GetImage() override { return nullptr; }
    uint32_t GetId() override { return 0; }
    int32_t GetState() override { return ScopeActive; }
    void StartLoad() override {}
    void Release() override {}
    void SetBuffer(uint8_t*, uint32_t) override {}
};

// A scope whose entry i is slots[i]; references beyond the table resolve to nothing.
class SlotScope final : public ResolverStub {
public:
    ResourceSlot* ResolveReference(uint32_t reference) override {
        return reference < slots.size() ? &slots[reference] : nullptr;
    }
    std::vector<ResourceSlot> slots;
};

// A scope whose every reference resolves to its one slot (fuzz targets put the record under test there).
class OneSlotScope final : public ResolverStub {
public:
    ResourceSlot* ResolveReference(uint32_t) override { return &slot; }

    ResourceSlot slot;
};

// A scope of three slots where a reference resolves by its value modulo 4 (3: to nothing), so fuzz targets
// meet references of every kind and missing ones.
class ModuloScope final : public ResolverStub {
public:
    ResourceSlot* ResolveReference(uint32_t reference) override {
        return reference % 4 == 3 ? nullptr : &slots[reference % 4];
    }

    std::array<ResourceSlot, 3> slots{};
};
