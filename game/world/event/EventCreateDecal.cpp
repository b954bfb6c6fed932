/*
 * Hands a visual or a character to the animation handler when an actor fires the event. Build
 * checks the record and makes the embedded character, the constructor copies the stored values,
 * and Link resolves the visual. Receive then needs both an actor as sender and a present animation
 * handler; if either is absent, the fire has no effect. The same stored visual or character is
 * used again for each fire.
 */
#include "game/world/event/EventCreateDecal.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/resource/Resolve.h"
#include "foundation/util/ObjectArena.h"
#include "game/world/actor/AbsActor.h"
#include "game/world/animation/AnimationHandler.h"
#include "game/world/event/EmbeddedCharacter.h"
#include "game/world/event/EventPlacement.h"
#include "game/world/event/EventRecord.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "graphics/camera/Visual.h"
#include "graphics/character/Character.h"

namespace record = event_create_decal_record;

CEventCreateDecal* CEventCreateDecal::Build(const ResourceConstruction& construction, std::string& error) {
    const ByteView r = construction.record;
    CCharacter* character = nullptr;
    if (!r.Has(0, record::kSize)) {
        error = "decal event record outside the image";
        return nullptr;
    }
    // The view starts at the record, so the stored offset counts from there; offset 0 succeeds and
    // leaves character null.
    if (!BindEmbeddedCharacter(r, r.U32(record::kCharacterOffset), *construction.arena, character, error)) {
        return nullptr;
    }
    return construction.arena->New<CEventCreateDecal>(r, character);
}

CEventCreateDecal::CEventCreateDecal(ByteView r, CCharacter* character)
    : visualReference_(r.U32(record::kVisualOffset)), character_(character),
      duration_(r.F32(record::kDurationOffset)), part_(r.I32(record::kPartOffset)) {}

void CEventCreateDecal::Link(const ResourceConstruction& construction) {
    // Reference 0 means no visual, which leaves visual_ null and lets the character play instead.
    if (visualReference_ != 0) {
        visual_ = ResolveAs<IVisual>(construction.resolver, visualReference_, "decal event visual");
    }
    if (character_) {
        character_->Link(construction.resolver);
    }
}

uintptr_t CEventCreateDecal::Receive(IRVUnknown* sender, uint32_t message, uintptr_t, uintptr_t) {
    auto* actor = message == EventFireMessage ? QueryAs<IRVActor>(sender, IRVActorId) : nullptr;
    if (!actor) {
        return 0;
    }
    auto* animations = GetInterfaceAs<IRVAnimationHandler>(AnimationHandlerId, IRVAnimationHandlerId);
    if (!animations) {
        return 0;
    }
    // Points into the actor or its character and is not a copy.
    const ObjectTransform* placement = PartPlacement(*actor, part_);
    // The visual wins when both are present; with neither, nothing plays.
    if (visual_) {
        animations->PlayObject(visual_, placement, duration_);
    } else if (character_) {
        animations->PlayCharacter(character_, placement, duration_);
    }
    return 0;
}
