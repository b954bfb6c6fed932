// Arbitrary bytes as one record of the state behaviours or the boss head, built through the game's class
// table, linked and driven. Byte 0 picks the class; the record is the rest. A stored reference resolves by
// its value modulo 4: to the record's own object, to an actor at the origin, to a transformation, or to
// nothing, so references of the wrong type and behaviours that lead to themselves are tried too. Bytes 1..4
// of the record give the frame time used.
#include "core/component/ComponentTable.h"
#include "core/component/EngineReset.h"
#include "core/component/Ids.h"
#include "core/scope/ScopeMessages.h"
#include "fuzz/ClassRecordInput.h"
#include "fuzz/GameSystems.h"
#include "game/front/state/GameStateHandler.h"
#include "game/world/actor/AbsActor.h"
#include "game/world/actor/ActorManager.h"
#include "game/world/behaviour/AbsBehavior.h"
#include "game/world/behaviour/BehaviorActor.h"
#include "game/world/factory/GameClassTable.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "game/world/projectile/ProjectileSystem.h"
#include "graphics/PhaseRamp.h"
#include "graphics/transform/Transformation.h"
#include "tests/game/StandingActor.h"
#include "tests/support/ResolverStub.h"

#include <memory>
#include <vector>

namespace {

constexpr GameClassId kClasses[] = {
    GameClassId::FollowBehavior,   GameClassId::GuardBehavior,
    GameClassId::AimBehavior,      GameClassId::ShootBehavior,
    GameClassId::AnimPlayBehavior, GameClassId::SplinePlayBehavior,
    GameClassId::FleeBehavior,     GameClassId::PlayAnimThenMoveBehavior,
    GameClassId::ScyllaHead,
};

// Runs a behaviour as the state actor does and lets it move and turn an actor at the origin.
class Runner final : public StandingActor, public IBehaviorActor {
public:
    Runner() { transform.rotation.SetIdentity(); }

    IRVActor* GetActor() override { return this; }
    uint32_t GetEventMask() override { return state ? state->GetEventMask() : 0; }
    ICharacter* GetMainCharacter() override { return nullptr; }
    CPhaseRamp* GetAnimationRamp() override { return &animation; }
    CPhaseRamp* GetPlacementRamp() override { return &placement; }
    // Transitions are followed a bounded number of times per frame, as a chain of them may never settle.
    int32_t RaiseEvent(uint32_t event, uint32_t param) override {
        IRVStateActorBehavior* target = state ? state->GetTransition(event, param) : nullptr;
        if (!target || ++transitions > 8) {
            return 0;
        }
        state->End();
        state = target;
        target->Begin(this);
        return 1;
    }
    void KillSelf() override {}
    void SetStateWords(int32_t, uint32_t, uint32_t) override {}

    CPhaseRamp animation;
    CPhaseRamp placement;
    IRVStateActorBehavior* state = nullptr;
    int transitions = 0;
};

void RunBehaviour(CAbsBehavior* behaviour, Runner& runner, float seconds) {
    runner.animation.Init(1.0f, 0.0f);
    runner.state = behaviour;
    behaviour->Begin(&runner);
    for (int frame = 0; frame < 4 && runner.state; ++frame) {
        runner.transitions = 0;
        runner.animation.Advance(seconds);
        runner.state->Update(seconds);
        runner.state->PostUpdate(seconds);
        runner.state->Draw();
        for (uint32_t event = 1; event <= 0x1000; event <<= 1) {
            runner.RaiseEvent(event, frame);
        }
        runner.state->GetTrackedPosition();
    }
    runner.state->End();
}

void RunHead(IRVClient* head, float seconds) {
    uint32_t id = 0;
    const auto at = [](const void* p) { return reinterpret_cast<uintptr_t>(p); };
    head->Receive(nullptr, ActorWakeMessage, 0, 0);
    head->Receive(nullptr, ActorActivateMessage, 0, 0);
    for (int frame = 0; frame < 6; ++frame) {
        head->Receive(nullptr, ActorUpdateMessage, at(&seconds), 6);
        head->Receive(nullptr, ActorDrawMessage, at(&seconds), 0);
        head->Receive(nullptr, SignalMessage, static_cast<uint32_t>(frame % 4), 0);
    }
    head->Receive(nullptr, ActorQueryIdMessage, at(&id), 0);
    head->Receive(nullptr, RestoreStateMessage, 0, 0);
    head->Receive(nullptr, SceneActiveMessage, 0, 0);
    head->Receive(nullptr, ActorUpdateMessage, at(&seconds), 6);
    head->Receive(nullptr, ActorDeactivateMessage, 0, 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static GameSystems systems;
    if (size < 1) {
        return 0;
    }
    ClassRecordInput input(data, size, kClasses);
    ModuloScope proxy;
    Runner runner;
    CTransformation transformation(runner.transform);
    proxy.slots[1] = {input.Bytes(), 0, 1, &runner};
    proxy.slots[2] = {input.Bytes(), TransformationTypeId, 1, &transformation};
    CResourceObject* built = input.Build(proxy, proxy.slots[0]);
    if (!built) {
        return 0;
    }
    built->Link(input.Construction());
    const float seconds = input.Bytes().F32(1);
    if (auto* behaviour = dynamic_cast<CAbsBehavior*>(built)) {
        RunBehaviour(behaviour, runner, seconds);
    } else if (auto* client = dynamic_cast<IRVClient*>(built)) {
        RunHead(client, seconds);
    }
    std::destroy_at(built);
    return 0;
}
