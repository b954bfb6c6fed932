// Arbitrary bytes as one record of the state actor, the simple state actor or the state visual, built through
// the game's class table, linked and driven through its messages. Byte 0 picks the class; the record is the
// rest. A stored reference resolves by its value modulo 4: to the record's own object, to an actor at the
// origin, to a transformation, or to nothing. Bytes 1..4 of the record give the frame time used.
#include "core/component/ComponentTable.h"
#include "core/component/EngineReset.h"
#include "core/component/Ids.h"
#include "fuzz/ClassRecordInput.h"
#include "fuzz/GameSystems.h"
#include "game/front/state/GameStateHandler.h"
#include "game/world/actor/AbsActor.h"
#include "game/world/actor/ActorManager.h"
#include "game/world/collision/AxisBoxCollD.h"
#include "game/world/collision/LogicCollisionSystem.h"
#include "game/world/factory/GameClassTable.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "game/world/physics/PhysicCollisionSystem.h"
#include "graphics/transform/Transformation.h"
#include "tests/game/StandingActor.h"
#include "tests/support/ResolverStub.h"

#include <memory>
#include <vector>

namespace {

constexpr GameClassId kClasses[] = {GameClassId::StateActor, GameClassId::SimpleStateActor,
                                    GameClassId::StateVisual};

void Drive(IRVClient* actor, StandingActor& other, float seconds) {
    const auto at = [](const void* p) { return reinterpret_cast<uintptr_t>(p); };
    CAxisBoxCollD own;
    CAxisBoxCollD touched;
    ContactRecord contact{&own, &other, &touched};
    actor->Receive(nullptr, ActorWakeMessage, 0, 0);
    actor->Receive(nullptr, ActorActivateMessage, 0, 0);
    for (int frame = 0; frame < 6; ++frame) {
        own.SetCategory(frame % 2 == 0 ? 0x10 : 0x20);
        DamageRecord hit;
        hit.amount = frame;
        hit.serial = static_cast<uint32_t>(frame);
        hit.touched = frame % 3 == 0 ? nullptr : &own;
        actor->Receive(nullptr, ActorUpdateMessage, at(&seconds), 6);
        actor->Receive(nullptr, ActorPostUpdateMessage, at(&seconds), 6);
        actor->Receive(nullptr, ActorDrawMessage, at(&seconds), 0);
        actor->Receive(&other, TriggerMessage, 0, 0);
        actor->Receive(&other, SignalMessage, static_cast<uint32_t>(frame), 0);
        actor->Receive(&other, DamageMessage, at(&hit), 0);
        actor->Receive(&other, ContactMessage, at(&contact), 0);
        actor->Receive(&other, SpawnAtSenderMessage, 0, 0);
    }
    uint32_t word = 0;
    actor->Receive(nullptr, ActorQueryIdMessage, at(&word), 0);
    actor->Receive(nullptr, SaveStateMessage, at(&word), 1);
    actor->Receive(nullptr, RestoreStateMessage, 0, 0);
    actor->Receive(nullptr, RestoreStateMessage, at(&word), 0);
    actor->Receive(nullptr, ActorUpdateMessage, at(&seconds), 6);
    actor->Receive(nullptr, ActorDeactivateMessage, 0, 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static GameSystems systems;
    if (size < 1) {
        return 0;
    }
    ClassRecordInput input(data, size, kClasses);
    ModuloScope proxy;
    StandingActor other;
    other.kind = ActorKind::MainActor;
    other.transform.rotation.SetIdentity();
    CTransformation transformation(other.transform);
    proxy.slots[1] = {input.Bytes(), 0, 1, &other};
    proxy.slots[2] = {input.Bytes(), TransformationTypeId, 1, &transformation};
    CResourceObject* built = input.Build(proxy, proxy.slots[0]);
    if (!built) {
        return 0;
    }
    systems.clock.SetFrameTicks(input.Bytes().U8(1) % 64);
    built->Link(input.Construction());
    if (auto* actor = dynamic_cast<IRVClient*>(built)) {
        Drive(actor, other, input.Bytes().F32(1));
    }
    std::destroy_at(built);
    systems.actors.Receive(nullptr, SceneCreatedMessage, 0, 0);
    return 0;
}
