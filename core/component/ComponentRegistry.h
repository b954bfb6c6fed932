#pragma once

#include "core/component/AbsClient.h"

// Base of the component factories: creates nothing.
class CAbsFactory : public IRVFactory {
public:
    int32_t QueryInterface(uint32_t interfaceId, void** out) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;
    IRVUnknown* Create(uint32_t componentId, uintptr_t outer) override;
};

class CFactoryListElement : public CElement {
public:
    explicit CFactoryListElement(IRVFactory* f) : factory(f) {}
    IRVFactory* factory;
};

// A factory made of factories, asked in the order they were added.
class CAbsRegistry : public IRVRegistry {
public:
    ~CAbsRegistry() override;

    int32_t QueryInterface(uint32_t interfaceId, void** out) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;
    IRVUnknown* Create(uint32_t componentId, uintptr_t outer) override;
    void AddFactory(IRVFactory* factory) override;
    int32_t RemoveFactory(IRVFactory* factory) override;

    // Drops every factory (they are not owned).
    void RemoveAll();

private:
    CListControl factories_;
};

// The root registry; one process-wide instance.
class CComponentRegistry : public CAbsRegistry {
public:
    IRVUnknown* Create(uint32_t componentId, uintptr_t outer) override;

    static CComponentRegistry& Instance();
};
