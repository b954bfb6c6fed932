#pragma once

#include "game/world/platform/PlatformBox.h"
#include "game/world/scenery/OrnamentalFixed.h"

// A platform that stays where its path starts, its animation playing; it never carries a body (class id
// 10408).
class CPlatformFixed final : public COrnamentalFixed {
public:
    static CPlatformFixed* Build(const ResourceConstruction& construction, std::string& error);

    CPlatformFixed(ByteView record, uint32_t key) : COrnamentalFixed(record, key) {}

    void Link(const ResourceConstruction& construction) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;
    ActorKind GetKind() override { return ActorKind::PlatformFixed; }

    CPlatformBox& GetBox() { return box_; }

private:
    CPlatformBox box_;
};
