#pragma once

#include "game/world/scenery/SceneryActor.h"

// Scenery placed once at the start of its path, its animation playing (class id 10404).
class COrnamentalFixed : public CSceneryActor {
public:
    static COrnamentalFixed* Build(const ResourceConstruction& construction, std::string& error);

    COrnamentalFixed(ByteView record, uint32_t key)
        : CSceneryActor(record, key, ornamental_fixed_record::kLayout) {}

    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;
    ActorKind GetKind() override { return ActorKind::OrnamentalFixed; }
};
