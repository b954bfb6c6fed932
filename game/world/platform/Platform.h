#pragma once

#include "game/world/platform/PlatformBox.h"
#include "game/world/scenery/Ornamental.h"

// An ornament that bodies stand on and ride with while it moves along its path or, once a mechanic
// connection holds it, by its integration steps (class id 10406).
class CPlatform final : public COrnamental {
public:
    static CPlatform* Build(const ResourceConstruction& construction, std::string& error);

    CPlatform(ByteView record, uint32_t key)
        : COrnamental(record, key, platform_record::kLayout.ornament),
          carryOverWrap_(record.I32(platform_record::kLayout.carryOverWrapOffset)) {}

    void Link(const ResourceConstruction& construction) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;
    ActorKind GetKind() override { return ActorKind::Platform; }

    CPlatformBox& GetBox() { return box_; }
    const ObjectTransform& GetPreviousPlacement() const { return previous_; }

private:
    int32_t carryOverWrap_;
    ObjectTransform previous_{};
    CPlatformBox box_;
};
