/*
 * Turns a stored record into a collision box that relays contacts to other clients. Build checks
 * the record and copies its target references into the arena; Link then poses the box, adds its
 * node to the logic collision system and resolves the references. Contact messages then reach
 * Receive, which fires the targets in list order. Link has to come first, since it fills in the
 * node and the targets.
 */
#include "game/world/trigger/TriggerBox.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/resource/Resolve.h"
#include "foundation/util/ObjectArena.h"
#include "game/world/collision/LogicCollisionSystem.h"
#include "game/world/event/RecordTable.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "game/world/trigger/TriggerRecord.h"
#include "graphics/transform/Transformation.h"

namespace record = trigger_box_record;

CTriggerBox* CTriggerBox::Build(const ResourceConstruction& construction, std::string& error) {
    const ByteView r = construction.record;
    RecordTable table;
    if (!r.Has(0, record::kSize) || !ReadRecordTable(r, record::kTargetListOffset, 4, table)) {
        error = "trigger box record or target list outside the image";
        return nullptr;
    }
    ObjectArena& arena = *construction.arena;
    // Two arrays of table.count entries run in parallel: Link resolves entry i of this one into
    // entry i of the other.
    std::span<uint32_t> references = arena.NewArray<uint32_t>(table.count);
    for (size_t i = 0; i < references.size(); ++i) {
        references[i] = table.entries.U32(4 * i);
    }
    return arena.New<CTriggerBox>(r, references, arena.NewArray<IRVClient*>(table.count));
}

CTriggerBox::CTriggerBox(ByteView r, std::span<uint32_t> targetReferences, std::span<IRVClient*> targets)
    : placementReference_(r.U32(record::kPlacementOffset)),
      extent_(r.Get<BoundingBox>(record::kExtentOffset)), category_(r.U32(record::kCategoryOffset)),
      collideMask_(r.U32(record::kCollideMaskOffset)), oriented_(r.I32(record::kOrientedOffset) != 0),
      targetReferences_(targetReferences), targets_(targets) {
    placement_.rotation.SetIdentity();
}

void CTriggerBox::Link(const ResourceConstruction& construction) {
    if (auto* placement =
            ResolveAs<ITransformation>(construction.resolver, placementReference_, "trigger box placement")) {
        // The pose is copied once, so a placement that moves later leaves the box where it is.
        placement_ = *placement->Evaluate(0.0f);
    }
    ICollD* descriptor = &axisBox_;
    if (oriented_) {
        orientedBox_.Set(&placement_, &extent_);
        descriptor = &orientedBox_;
    } else {
        // Only the position is passed on, so the placement's rotation has no effect on this form.
        axisBox_.Set(&placement_.position, &extent_);
    }
    descriptor->SetCategory(category_);
    descriptor->SetCollideMask(collideMask_);
    // The node points into this object and back at it, so the object must keep its address while
    // the node is registered.
    node_.descriptor = descriptor;
    node_.owner = this;
    if (auto* logic =
            GetInterfaceAs<IRVLogicCollisionSystem>(LogicCollisionSystemId, IRVLogicCollisionSystemId)) {
        logic->Add(&node_);
    }
    for (size_t i = 0; i < targets_.size(); ++i) {
        if (targetReferences_[i] != 0) {
            targets_[i] =
                ResolveAs<IRVClient>(construction.resolver, targetReferences_[i], "trigger box target");
        }
    }
}

uintptr_t CTriggerBox::Receive(IRVUnknown*, uint32_t message, uintptr_t p1, uintptr_t) {
    if (message != ContactMessage) {
        return 0;
    }
    // p1 is taken as an address only for ContactMessage, so the test above must come before this
    // cast.
    IRVClient* toucher = reinterpret_cast<const ContactRecord*>(p1)->otherOwner;
    for (IRVClient* target : targets_) {
        if (target) {
            target->Receive(toucher, EventFireMessage, reinterpret_cast<uintptr_t>(toucher), 0);
        }
    }
    return 0;
}
