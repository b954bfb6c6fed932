#pragma once

#include "menu/items/MenuText.h"

class IRVComponentServer;

// Resource type 8006: a text item (the text record) that is also a client of the system server. It ignores
// every message, so it never takes the focus.
class CFrameRateDisplay final : public CMenuText {
public:
    static CFrameRateDisplay* Build(const ResourceConstruction& construction, std::string& error);

    using CMenuText::CMenuText;
    // Leaves the system server.
    ~CFrameRateDisplay() override;

    // The text item's link, then registration with the system server.
    void Link(const ResourceConstruction& construction) override;
    uintptr_t Receive(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) override { return 0; }

private:
    IRVComponentServer* systemServer_ = nullptr;
};
