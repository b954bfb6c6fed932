#pragma once

#include "core/component/ListControl.h"

#include <cstdint>

class CListControl;
class ICollD;
class IRVClient;

// The node an owner embeds for each descriptor it registers with the logic collision system. The owner may
// be null: such a descriptor is tested but never told. A node destroyed while it is still listed unlinks
// itself.
class CLogicCollDescInfo : public CElement {
public:
    CLogicCollDescInfo() = default;
    CLogicCollDescInfo(ICollD* descriptor, IRVClient* owner) : descriptor(descriptor), owner(owner) {}
    CLogicCollDescInfo(const CLogicCollDescInfo&) = delete;
    CLogicCollDescInfo& operator=(const CLogicCollDescInfo&) = delete;
    ~CLogicCollDescInfo() override;

    ICollD* descriptor = nullptr;
    IRVClient* owner = nullptr;

private:
    friend class CLogicCollisionSystem;

    // The system's list that holds the node, or null.
    CListControl* list_ = nullptr;
    // The particle pass that last tested the node.
    uint32_t testedPass_ = 0;
};
