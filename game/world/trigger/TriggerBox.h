#pragma once

#include "core/component/AbsClient.h"
#include "core/resource/ResourceObject.h"
#include "foundation/math/BoundingBox.h"
#include "foundation/math/ObjectTransform.h"
#include "game/world/collision/AxisBoxCollD.h"
#include "game/world/collision/BoxCollD.h"
#include "game/world/collision/LogicCollDescInfo.h"

#include <cstdint>
#include <span>
#include <string>

// A box of the logic collision system (class id 10250): every contact it is told of fires each of its
// targets with the toucher as sender and p1. Its node leaves the system when it is destroyed.
class CTriggerBox final : public CAbsClient, public CResourceObject {
public:
    static CTriggerBox* Build(const ResourceConstruction& construction, std::string& error);

    CTriggerBox(ByteView record, std::span<uint32_t> targetReferences, std::span<IRVClient*> targets);

    // Places the box at its placement's pose at 0, joins the logic collision system, resolves the targets.
    void Link(const ResourceConstruction& construction) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;

    const ICollD& GetDescriptor() const { return *node_.descriptor; }

private:
    uint32_t placementReference_;
    BoundingBox extent_;
    uint32_t category_;
    uint32_t collideMask_;
    bool oriented_;
    ObjectTransform placement_{};
    std::span<uint32_t> targetReferences_;
    std::span<IRVClient*> targets_;
    CLogicCollDescInfo node_;
    CAxisBoxCollD axisBox_;
    CBoxCollD orientedBox_;
};
