#pragma once

#include "core/component/AbsClient.h"
#include "core/resource/ResourceObject.h"

#include <cstdint>
#include <string>

class IMenuScreen;

// Opens a menu screen, or with the close flag closes every screen when it is already open (class id 10211).
class CEventSetMenuScreen final : public CAbsClient, public CResourceObject {
public:
    static CEventSetMenuScreen* Build(const ResourceConstruction& construction, std::string& error);

    CEventSetMenuScreen(uint32_t screenReference, bool close)
        : screenReference_(screenReference), close_(close) {}

    void Link(const ResourceConstruction& construction) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;

private:
    uint32_t screenReference_;
    bool close_;
    IMenuScreen* screen_ = nullptr;
};
