// State actors running the real behaviours: an enemy that tracks its target, stops to shoot at it when near
// and follows again when it gets away; one that rides a path and aims when it reaches the end.
#include "tests/game/RecordingDoubles.h"
#include "tests/game/StandingActor.h"
#include "tests/game/TestCharacter.h"
#include "tests/game/WorldObjectStage.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "game/front/state/GameStateHandler.h"
#include "game/world/behaviour/AimBehavior.h"
#include "game/world/behaviour/AnimPlayBehavior.h"
#include "game/world/behaviour/BehaviorActor.h"
#include "game/world/behaviour/ShootBehavior.h"
#include "game/world/behaviour/SplinePlayBehavior.h"
#include "game/world/behaviour/TrackingBehavior.h"
#include "game/world/collision/LogicCollisionSystem.h"
#include "game/world/factory/GameClassIds.h"
#include "game/world/message/GameMessages.h"
#include "game/world/physics/PhysicCollisionSystem.h"
#include "game/world/stateactor/StateActor.h"
#include "game/world/stateactor/StateActorRecord.h"
#include "graphics/character/CharacterVisual.h"
#include "graphics/transform/Transformation.h"
#include "tools/archive/AnimationRecords.h"
#include "tools/archive/BehaviourRecords.h"
#include "tools/archive/CharacterRecords.h"
#include "tools/archive/StateActorRecords.h"

#include <gtest/gtest.h>

namespace {

namespace event = behavior_event;
using archive::Reference;

constexpr Reference kPlacement{1};
constexpr Reference kTarget{2};
constexpr Reference kProjectile{3};
constexpr Reference kPath{4};
constexpr Reference kFirstState{5};
constexpr Reference kSecondState{6};

// Entries: 1 the state actor's placement at the origin, 2 the target, 3 a projectile visual, 4 a path along
// x from 0 to 400; the two states the test adds are 5 and 6, the state actor 7.
class StateActorBehaviourTest : public ::testing::Test {
protected:
    // Fills the stage in the order the reference constants rely on: the null entry takes index 0,
    // so the placement lands on 1, the target on 2, the projectile visual on 3 and the path on 4.
    // An entry inserted here would shift every reference after it.
    StateActorBehaviourTest() {
        RegisterComponent(ActorManagerId, &actors, 6);
        RegisterComponent(LogicCollisionSystemId, &logic, 15);
        RegisterComponent(PhysicCollisionSystemId, &physics, 15);
        RegisterComponent(GameStateHandlerId, &gameState, 15);
        RegisterComponent(ProjectileSystemId, &projectiles, 15);
        stage.Add(nullptr);
        stage.AddTransformation(archive::TransformationRecord({}), TransformationTypeId);
        stage.Add(&target);
        stage.Add(stage.Build<CCharacterVisual>(archive::CharacterVisualRecord(OnePartCharacter()), 8004));
        stage.AddTransformation(archive::TransformPosRecord({}, {{{0, 0, 0}, {400, 0, 0}}}),
                                TransformPosTypeId);
        target.transform.rotation.SetIdentity();
    }

    // Each call takes the next free entry, so the first state added becomes kFirstState and the
    // second kSecondState. A transition may therefore name a state that is added later.
    template <typename T>
    T* AddState(const archive::RecordBuilder& record, GameClassId id) {
        T* state = stage.Build<T>(record, static_cast<int16_t>(id));
        stage.Add(state);
        return state;
    }
    // Built as entry 7 (after the two states).
    CStateActor* Build() {
        archive::StateActor record;
        record.initialBehaviour = kFirstState;
        record.placement = kPlacement;
        record.mainCharacter = OnePartCharacter();
        record.animationSeconds = 1.0f;
        // The low half of the key, 7, matches the entry the actor takes only if exactly two states
        // were added before this call.
        CStateActor* actor = stage.Build<CStateActor>(archive::StateActorRecord(record),
                                                      state_actor_record::kClassId, 0x00030007);
        stage.Add(actor);
        return actor;
    }
    // Woken and active, as the actor manager leaves it.
    static CStateActor* Wake(CStateActor* actor) {
        // A failed build passes through as null, so the test reports it with its own ASSERT
        // instead of crashing here.
        if (actor) {
            actor->Receive(nullptr, ActorWakeMessage, 0, 0);
            actor->Receive(nullptr, ActorActivateMessage, 0, 0);
        }
        return actor;
    }
    CStateActor* Start() { return Wake(Build()); }
    static void Update(CStateActor* actor, float seconds) {
        // The message carries the address of the by-value parameter, which is valid only until
        // Receive returns.
        actor->Receive(nullptr, ActorUpdateMessage, reinterpret_cast<uintptr_t>(&seconds), 0);
    }

    // Members are destroyed in reverse order: the stage goes first, while the target, the systems
    // and the doubles still exist, and the reset scope goes last.
    EngineResetScope reset;
    ActorManagerDouble actors;
    CLogicCollisionSystem logic;
    CPhysicCollisionSystem physics;
    CGameStateHandler gameState;
    ProjectileSystemDouble projectiles;
    StandingActor target;
    WorldObjectStage stage;
};

TEST_F(StateActorBehaviourTest, AnEnemyTracksItsTargetShootsWhenNearAndFollowsWhenItGetsAway) {
    archive::Behaviour following;
    following.transitions = {{event::kTargetNear, kSecondState, 0}};
    archive::TrackingFields tracking;
    tracking.target = kTarget;
    tracking.zeroErrorRate = 10.0f;
    tracking.halfTurnRate = 10.0f;
    tracking.halfTurnSpeed = 100.0f;
    tracking.nearDistance = 300.0f;
    auto* follow = AddState<CFollowBehavior>(
        archive::FollowBehaviourRecord(following, tracking, {200, 200, 200}), GameClassId::FollowBehavior);
    archive::Behaviour shooting;
    shooting.transitions = {{event::kTargetFar, kFirstState, 0}};
    archive::ShootFields shoot;
    shoot.target = kTarget;
    shoot.projectile = kProjectile;
    // Equal rates and three equal speeds fix the cadence and the speed of 800 checked below,
    // whichever value is picked.
    shoot.largestRate = 1.0f;
    shoot.smallestRate = 1.0f;
    shoot.projectileSpeeds = {800, 800, 800};
    shoot.shotPhase = 0.5f;
    // Far is 600 while the follower stops within 300, so an enemy that has just stopped about 285
    // from its target does not fall straight back into following.
    shoot.farDistance = 600.0f;
    shoot.nearDistance = 0.0f;
    auto* gun =
        AddState<CShootBehavior>(archive::ShootBehaviourRecord(shooting, shoot), GameClassId::ShootBehavior);

    // The target is placed before the actor wakes, 1000 away and well outside the near distance,
    // so the enemy starts out following.
    target.transform.position = {1000, 0, 0};
    CStateActor* enemy = Start();
    ASSERT_NE(enemy, nullptr);
    ASSERT_EQ(enemy->GetBehaviour(), follow);
    // It faces +x at once, then runs 200 units a second: near (within 300 of the target) after 3.7 seconds.
    int updates = 0;
    // The cap of 100 updates, or 10 seconds, turns an enemy that never gets near into a failed
    // ASSERT instead of an endless loop.
    while (enemy->GetBehaviour() == follow && updates < 100) {
        Update(enemy, 0.1f);
        ++updates;
    }
    ASSERT_EQ(enemy->GetBehaviour(), gun);
    // The 700 units up to the near distance take 3.5 seconds at full speed; the tolerance admits
    // 36, 37 or 38 updates.
    EXPECT_NEAR(static_cast<float>(updates) * 0.1f, 3.7f, 0.15f);
    EXPECT_NEAR(enemy->GetTransform()->position.x, 715.0f, 25.0f);
    EXPECT_NEAR(enemy->GetTransform()->position.y, 0.0f, 1e-3f);
    const float stoppedAt = enemy->GetTransform()->position.x;

    // Standing, it shoots once per animation cycle.
    for (int i = 0; i < 20; ++i) {
        Update(enemy, 0.1f);
    }
    EXPECT_EQ(enemy->GetBehaviour(), gun);
    EXPECT_FLOAT_EQ(enemy->GetTransform()->position.x, stoppedAt);
    // Twenty updates of 0.1 make two animation cycles of 1 second, and each cycle passes the shot
    // phase of 0.5 once.
    EXPECT_EQ(projectiles.shots.size(), 2u);
    for (const auto& shot : projectiles.shots) {
        EXPECT_NEAR(shot.end.x, 1000.0f, 1e-3f);
        EXPECT_FLOAT_EQ(shot.speed, 800.0f);
    }

    // The target gets away: the enemy follows again.
    target.transform.position = {2000, 0, 0};
    Update(enemy, 0.1f);
    EXPECT_EQ(enemy->GetBehaviour(), follow);
    Update(enemy, 0.1f);
    EXPECT_GT(enemy->GetTransform()->position.x, stoppedAt);
}

TEST_F(StateActorBehaviourTest, AnActorRidesAPathAndAimsAtItsEnd) {
    archive::Behaviour riding;
    riding.transitions = {{event::kSplineEnded, kSecondState, 0}};
    // The path covers 400 units in 2 seconds: 1 second gives x = 200, 1.75 seconds is still on the
    // path, and 2.5 seconds is past its end, where x must stay at 400.
    auto* ride = AddState<CSplinePlayBehavior>(archive::SplinePlayBehaviourRecord(riding, 2.0f, 1, kPath),
                                               GameClassId::SplinePlayBehavior);
    archive::AimFields aim;
    aim.target = kTarget;
    aim.zeroErrorRate = 100.0f;
    aim.halfTurnRate = 100.0f;
    aim.projectileSpeeds = {800, 800, 800};
    auto* aiming = AddState<CAimBehavior>(archive::AimBehaviourRecord({}, aim), GameClassId::AimBehavior);

    // The target shares its x with the end of the path, so from there it lies along +y. Headings
    // count in whole turns, which makes that 0.25.
    target.transform.position = {400, 300, 0};
    CStateActor* rider = Start();
    ASSERT_NE(rider, nullptr);
    ASSERT_EQ(rider->GetBehaviour(), ride);
    Update(rider, 1.0f);
    EXPECT_NEAR(rider->GetTransform()->position.x, 200.0f, 1.0f);
    EXPECT_EQ(rider->GetBehaviour(), ride);
    Update(rider, 0.75f);
    EXPECT_EQ(rider->GetBehaviour(), ride);
    Update(rider, 0.75f);
    EXPECT_EQ(rider->GetBehaviour(), aiming) << "the path ended";
    EXPECT_NEAR(rider->GetTransform()->position.x, 400.0f, 1e-2f);
    Update(rider, 0.1f);
    EXPECT_NEAR(aiming->GetHeading(), 0.25f, 1e-4f) << "it faces the target straight ahead along +y";
    EXPECT_NEAR(rider->GetTransform()->position.x, 400.0f, 1e-2f) << "aiming turns in place";
}

TEST_F(StateActorBehaviourTest, AStateThatSignalsItsOwnActorBackIntoItselfSendsItsEnterMessagesOnce) {
    // The first state's enter messages signal the actor (entry 7), whose signal transition leads back to the
    // first state, and tell a listener (entry 8).
    archive::Behaviour looping;
    looping.transitions = {{event::kSignal, kFirstState, 7}};
    // The signal comes before the trigger on purpose: the nested entry happens while the outer one
    // still has its trigger to send, and the listener must hear one trigger in total. The first 7
    // is the actor's entry, the second the signal number the transition compares.
    looping.enterMessages = {{Reference{7}, SignalMessage, 7}, {Reference{8}, TriggerMessage, 0}};
    auto* loop =
        AddState<CAnimPlayBehavior>(archive::AnimPlayBehaviourRecord(looping), GameClassId::AnimPlayBehavior);
    // A second state that is never entered; it fills entry 6 so that the actor becomes entry 7 and
    // the listener entry 8.
    AddState<CAnimPlayBehavior>(archive::AnimPlayBehaviourRecord({}), GameClassId::AnimPlayBehavior);
    // Built and woken in two steps, because waking already sends the enter messages and the
    // listener has to be on the stage by then.
    CStateActor* actor = Build();
    RecordingClient listener;
    stage.Add(&listener);
    ASSERT_NE(Wake(actor), nullptr);
    EXPECT_EQ(actor->GetBehaviour(), loop);
    EXPECT_EQ(listener.Count(TriggerMessage), 1u);
    // Signalled from outside, it enters the state again and sends them once more.
    actor->Receive(nullptr, SignalMessage, 7, 0);
    EXPECT_EQ(actor->GetBehaviour(), loop);
    EXPECT_EQ(listener.Count(TriggerMessage), 2u);
}

} // namespace
