#pragma once

#include <cstdint>

class IRVLocation;
class IRVScopeManager;
class IRVScopeProxy;

// Makes and deletes the scope proxies of the scope manager.
class IScopeProxyFactory {
public:
    virtual ~IScopeProxyFactory() = default;
    // A new proxy of the kind (2 root, 3 scene, 4 segment) for the stream at byte offset id of the location;
    // null for any other kind.
    virtual IRVScopeProxy* Create(uint32_t kind, IRVLocation* location, uint32_t id) = 0;
    // Deletes the proxy when it answers IRVScopeProxyId: 1; else 0.
    virtual int32_t Destroy(IRVScopeProxy* proxy) = 0;
};

class CSystemScopeProxyFactory final : public IScopeProxyFactory {
public:
    explicit CSystemScopeProxyFactory(IRVScopeManager* manager) : manager_(manager) {}

    IRVScopeProxy* Create(uint32_t kind, IRVLocation* location, uint32_t id) override;
    int32_t Destroy(IRVScopeProxy* proxy) override;

private:
    IRVScopeManager* manager_;
};
