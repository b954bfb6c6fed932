#pragma once

#include "game/world/scenery/SceneryActor.h"

// Scenery placed once at the start of its path, drawn at phase 0 (class id 10403).
class COrnamentalStatic : public CSceneryActor {
public:
    static COrnamentalStatic* Build(const ResourceConstruction& construction, std::string& error);

    COrnamentalStatic(ByteView record, uint32_t key)
        : CSceneryActor(record, key, ornamental_static_record::kLayout) {}

    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;
    ActorKind GetKind() override { return ActorKind::OrnamentalStatic; }
};
