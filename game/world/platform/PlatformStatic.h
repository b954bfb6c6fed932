#pragma once

#include "game/world/platform/PlatformBox.h"
#include "game/world/scenery/OrnamentalStatic.h"

// A platform that stays where its path starts, drawn at phase 0; it never carries a body (class id 10407).
class CPlatformStatic final : public COrnamentalStatic {
public:
    static CPlatformStatic* Build(const ResourceConstruction& construction, std::string& error);

    CPlatformStatic(ByteView record, uint32_t key) : COrnamentalStatic(record, key) {}

    void Link(const ResourceConstruction& construction) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;
    ActorKind GetKind() override { return ActorKind::PlatformStatic; }

    CPlatformBox& GetBox() { return box_; }

private:
    CPlatformBox box_;
};
