// Arbitrary bytes as one record of the game's event clients, triggers and power-ups, built through the game's
// class table, linked and sent the messages these objects take. Byte 0 picks the class; the record is the
// rest. Every stored reference resolves to the record's own entry, so references of the wrong type and
// objects that name themselves are tried too. Bytes 1..4 of the record give the frame time used.
#include "core/component/ComponentTable.h"
#include "core/component/EngineReset.h"
#include "core/component/Ids.h"
#include "core/scope/ScopeMessages.h"
#include "fuzz/ClassRecordInput.h"
#include "fuzz/GameSystems.h"
#include "game/front/state/GameStateHandler.h"
#include "game/world/actor/AbsActor.h"
#include "game/world/actor/ActorManager.h"
#include "game/world/animation/AnimationHandler.h"
#include "game/world/collision/LogicCollisionSystem.h"
#include "game/world/event/EventCreateProjectile.h"
#include "game/world/event/EventRandom.h"
#include "game/world/event/EventSequence.h"
#include "game/world/factory/GameClassTable.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "game/world/physics/PhysicCollisionSystem.h"
#include "game/world/powerup/PowerUp.h"
#include "game/world/projectile/ProjectileSystem.h"
#include "tests/game/StandingActor.h"
#include "tests/support/ResolverStub.h"

#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// An entry's position is tied to byte 0 of the input, so adding, removing or reordering entries
// changes which class a stored input builds.
constexpr GameClassId kClasses[] = {
    GameClassId::EventSequence,   GameClassId::EventCreateDecal,   GameClassId::EventCreateProjectile,
    GameClassId::EventPlaySample, GameClassId::EventList,          GameClassId::EventBounce,
    GameClassId::EventRumble,     GameClassId::EventSetMenuScreen, GameClassId::EventNotify,
    GameClassId::EventDamage,     GameClassId::TriggerBox,         GameClassId::TriggerControler,
    GameClassId::ActorTrigger,    GameClassId::SegmentTrigger,     GameClassId::PowerUp,
};

// client and built are two views of one object: messages go through the interface, while calls
// specific to a class go through a dynamic_cast of built and are skipped for other classes.
void Use(IRVClient* client, CResourceObject* built, float seconds, StandingActor& toucher) {
    ContactRecord contact;
    contact.otherOwner = &toucher;
    // One buffer serves all three frames: each SaveStateMessage fills it and the
    // RestoreStateMessage after it reads it back, so the object is restored from its own state.
    std::array<uint8_t, kActorStateCapacity> saved{};
    // The tick count travels in two forms: by value with the tick and update messages, by address
    // with the post-update and draw messages. It therefore has to be a variable that outlives the
    // calls.
    uint32_t ticks = 6;
    uint32_t id = 0;
    const auto at = [](const void* p) { return reinterpret_cast<uintptr_t>(p); };
    if (auto* projectile = dynamic_cast<CEventCreateProjectile*>(built)) {
        projectile->SetTarget(&toucher);
    }
    client->Receive(nullptr, ActorWakeMessage, 0, 0);
    client->Receive(nullptr, ActorActivateMessage, 0, 0);
    for (int frame = 0; frame < 3; ++frame) {
        // The cast to IRVClient comes before the conversion to an integer because a base subobject
        // can have another address than the whole object, and an integer carries no type to
        // correct that later.
        client->Receive(&toucher, EventFireMessage, at(static_cast<IRVClient*>(&toucher)), 0);
        client->Receive(nullptr, EventTickMessage, at(&seconds), ticks);
        client->Receive(&toucher, ContactMessage, at(&contact), 0);
        client->Receive(&toucher, SpawnAtSenderMessage, 0, 0);
        client->Receive(nullptr, ActorUpdateMessage, at(&seconds), ticks);
        client->Receive(nullptr, ActorPostUpdateMessage, at(&seconds), at(&ticks));
        client->Receive(nullptr, ActorDrawMessage, at(&seconds), at(&ticks));
        client->Receive(nullptr, ActorQueryIdMessage, at(&id), 0);
        client->Receive(nullptr, SaveStateMessage, at(saved.data()), 1);
        client->Receive(nullptr, RestoreStateMessage, at(saved.data()), 0);
        client->Receive(nullptr, RestoreStateMessage, 0, 0);
        if (auto* sequence = dynamic_cast<CEventSequence*>(built)) {
            // The target time grows by frame while Rewind follows at once: with seconds at 0.5 the
            // calls run to 0.5, 1.0 and 1.5, each followed by a rewind of 0.5.
            sequence->FireUntil(seconds * static_cast<float>(frame + 1), &toucher);
            sequence->Rewind(seconds);
        }
        if (auto* powerUp = dynamic_cast<CPowerUp*>(built)) {
            // The window scales with the input: 0.02 gives 0.02 to 20, while -1 gives an end of
            // -1000, before its start.
            powerUp->SetActivityWindow(seconds, seconds * 1000.0f);
            powerUp->Hide();
        }
    }
    client->Receive(nullptr, EventStopMessage, 0, 0);
    client->Receive(nullptr, ActorDeactivateMessage, 0, 0);
    if (auto* sequence = dynamic_cast<CEventSequence*>(built)) {
        sequence->StopAll();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static GameSystems systems;
    if (size < 1) {
        return 0;
    }
    // The systems outlive a single input, so the random state is reset here to make a run depend
    // on its own bytes.
    ResetEventRandom();
    ClassRecordInput input(data, size, kClasses);
    OneSlotScope proxy;
    CResourceObject* built = input.Build(proxy, proxy.slot);
    if (!built) {
        return 0;
    }
    built->Link(input.Construction());
    // An actor at the origin sets the events off and touches the triggers.
    StandingActor toucher;
    toucher.transform.rotation.SetIdentity();
    if (auto* client = dynamic_cast<IRVClient*>(built)) {
        Use(client, built, input.Bytes().F32(1), toucher);
    }
    // Runs the destructor without freeing storage. It comes while toucher, proxy and input still
    // exist, since the object may hold pointers to them, such as the target set in Use.
    std::destroy_at(built);
    return 0;
}
