#pragma once

#include "game/world/scenery/SceneryActor.h"

// Scenery that follows its path every frame, drawn at phase 0, shown where its visibility flag is set
// (class id 10405).
class COrnamentalStaticVisual : public CSceneryActor {
public:
    static COrnamentalStaticVisual* Build(const ResourceConstruction& construction, std::string& error);

    COrnamentalStaticVisual(ByteView record, uint32_t key)
        : COrnamentalStaticVisual(record, key, ornamental_static_visual_record::kLayout) {}

    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;
    ActorKind GetKind() override { return ActorKind::OrnamentalStaticVisual; }

protected:
    COrnamentalStaticVisual(ByteView record, uint32_t key, const OrnamentalLayout& layout)
        : CSceneryActor(record, key, layout) {}
};
