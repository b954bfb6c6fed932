/*
 * Drives CProjectileSystem together with the logic and physic collision systems, while a recorder
 * takes the place of the animation handler, so that a test can see where a shot flies, what it
 * hits and which clip it ends with. The fixture registers the systems, adds flat ground at height
 * 0 and then sends the start message. Tests launch with Fire, step with Update, which moves the
 * shots before it runs the logic collision passes, and call Draw where poses matter. A Target
 * lives on the test's stack and joins the logic system by address, so it has to be removed before
 * it goes out of scope.
 */
#include "FlatGround.h"
#include "TestCharacter.h"

#include "core/component/ComponentTable.h"
#include "core/component/EngineReset.h"
#include "core/component/Ids.h"
#include "core/scope/ScopeMessages.h"
#include "game/world/actor/AbsActor.h"
#include "game/world/actor/ActorManager.h"
#include "game/world/animation/AnimationHandler.h"
#include "game/world/collision/AxisBoxCollD.h"
#include "game/world/collision/LogicCollDescInfo.h"
#include "game/world/collision/LogicCollisionSystem.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "game/world/physics/PhysicCollDElement.h"
#include "game/world/physics/PhysicCollisionSystem.h"
#include "game/world/projectile/ProjectileSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

namespace {

// Used both as the category of a Target and as the mask each shot is fired with; the two have to
// share a bit for a shot to meet a target.
constexpr uint32_t kPlayerSide = 1;

// Records what it is asked to play: the character, its clip at the call and the duration.
class PlayRecorder final : public IRVAnimationHandler {
public:
    struct Play {
        ICharacter* character;
        int32_t clip;
        float duration;
        Vector3 position;
    };

    int32_t QueryInterface(uint32_t interfaceId, void** out) override {
        return AnswerInterface(interfaceId, out, static_cast<IRVAnimationHandler*>(this),
                               {IRVUnknownId, IRVClientId, IRVAnimationHandlerId});
    }
    uintptr_t Receive(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) override { return 0; }
    void PlayCharacter(ICharacter* character, const ObjectTransform* placement, float duration) override {
        // The clip and the position are read during the call, because the character can select
        // another clip and the placement can change once the call has returned.
        plays.push_back({character, character->GetCurrentSet(), duration, placement->position});
    }
    // Plays of visuals leave no entry, so the play counts in the tests cover characters alone.
    void PlayObject(IVisual*, const ObjectTransform*, float) override {}

    std::vector<Play> plays;
};

// A target standing in a box of the player side; an actor or a plain client.
class Target final : public IRVActor {
public:
    // The node keeps pointers to this object and to its descriptor, so a Target has to stay where
    // it was built; the node of a copy would still point into the original.
    Target(const Vector3& at, bool actor) : position(at), actor_(actor) {
        descriptor.Set(&position, &kBox);
        descriptor.SetCategory(kPlayerSide);
        // With an empty mask the target looks for nothing itself: a contact comes from the
        // projectile's mask meeting the target's category.
        descriptor.SetCollideMask(0);
        node.descriptor = &descriptor;
        node.owner = this;
    }

    int32_t QueryInterface(uint32_t interfaceId, void** out) override {
        // A plain client does not answer to IRVActorId, which is how a test presents something
        // that can be hit but is no actor.
        if (!actor_) {
            return AnswerInterface(interfaceId, out, static_cast<IRVClient*>(this),
                                   {IRVUnknownId, IRVClientId});
        }
        return AnswerInterface(interfaceId, out, static_cast<IRVActor*>(this),
                               {IRVUnknownId, IRVClientId, IRVActorId});
    }
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t) override {
        if (message == DamageMessage) {
            // The record is copied because p1 is just a pointer to the sender's data. Entry i of
            // damage belongs to entry i of senders.
            damage.push_back(*reinterpret_cast<const DamageRecord*>(p1));
            senders.push_back(sender);
        }
        return 0;
    }
    ActorKind GetKind() override { return ActorKind::StateActor; }
    ObjectTransform* GetTransform() override { return nullptr; }
    ByteView GetDataBlock() override { return {}; }
    ICharacter* GetCharacter() override { return nullptr; }
    IRVActor* GetOwner() override { return nullptr; }

    static constexpr BoundingBox kBox{{-10, -10, -10}, {10, 10, 10}};
    Vector3 position;
    CAxisBoxCollD descriptor;
    CLogicCollDescInfo node;
    std::vector<DamageRecord> damage;
    std::vector<IRVUnknown*> senders;

private:
    bool actor_;
};

class ProjectileTest : public ::testing::Test {
protected:
    ProjectileTest() : ground(-5000, -5000, 5000, 5000, 0) {
        // Clears what an earlier test may have registered before this fixture's own systems go in.
        ResetEngine();
        RegisterComponent(ActorManagerId, &actors, 6);
        RegisterComponent(LogicCollisionSystemId, &logic, 15);
        RegisterComponent(PhysicCollisionSystemId, &physics, 15);
        RegisterComponent(AnimationHandlerId, &animations, 15);
        logic.SetStaticMask(CProjectileSystem::kParticleCategory);
        groundElement.descriptor = &ground.descriptor;
        physics.Add(&groundElement);
        // Sent last, when the other systems are registered and the ground is in place.
        projectiles.Receive(nullptr, SystemStartMessage, 0, 0);
    }
    // The body runs before the members are destroyed, so the engine drops its pointers to the
    // systems while these still exist.
    ~ProjectileTest() override { ResetEngine(); }

    // One duration per clip, the index being the clip number: {1.0f, 0.5f, 0.25f} gives clip 2 a
    // length of 0.25.
    CCharacter* MakeCharacter(const std::vector<float>& durations) { return characters.Make(durations); }
    // Fills in what the tests rarely vary: 1 damage, no shadow, the player side as collide mask
    // and a shadow scale of 2.
    void Fire(CCharacter* character, const Vector3& from, const Vector3& to, float speed, float arc,
              int32_t damage = 1, CCharacter* shadow = nullptr) {
        projectiles.Fire(character, &from, &to, speed, arc, damage, kPlayerSide, shadow, 2.0f);
    }
    void Update(float seconds) {
        // The message carries the address of the frame time, not its value; the local is alive for
        // the length of the call.
        projectiles.Receive(nullptr, ActorUpdateMessage, reinterpret_cast<uintptr_t>(&seconds), 0);
        // Runs after the move so that the passes test the new positions.
        logic.RunPasses();
    }
    void Draw() { projectiles.Receive(nullptr, ActorDrawMessage, 0, 0); }

    CActorManager actors;
    CLogicCollisionSystem logic;
    CPhysicCollisionSystem physics;
    PlayRecorder animations;
    CProjectileSystem projectiles;
    FlatGround ground;
    CPhysicCollDElement groundElement;
    TestCharacters characters;
};

TEST_F(ProjectileTest, StraightAndArcedLaunches) {
    CCharacter* stone = MakeCharacter({1.0f, 0.5f, 0.25f});
    // The line is 500 long, so speed 500 makes it a flight of one second and the velocity equals
    // the offset (300, 400, 0).
    Fire(stone, {0, 0, 0}, {300, 400, 0}, 500, 0);
    ASSERT_TRUE(projectiles.IsFlying(0));
    EXPECT_FLOAT_EQ(projectiles.GetVelocity(0).x, 300.0f);
    EXPECT_FLOAT_EQ(projectiles.GetVelocity(0).y, 400.0f);
    EXPECT_FLOAT_EQ(projectiles.GetVelocity(0).z, 0.0f);
    EXPECT_FLOAT_EQ(projectiles.GetGravity(0), 0.0f);

    Fire(stone, {0, 0, 0}, {300, 400, 0}, 500, 100);
    ASSERT_TRUE(projectiles.IsFlying(1));
    // Over one second, gravity 400 and a rise of 200 cancel out at the end: 200 * 1 - 400 * 1 / 2
    // = 0. The peak at 0.5 s is 100 - 50 = 50, half of the arc value 100.
    EXPECT_FLOAT_EQ(projectiles.GetGravity(1), 400.0f);
    EXPECT_FLOAT_EQ(projectiles.GetVelocity(1).z, 200.0f);
    for (int i = 0; i < 50; ++i) {
        Update(0.01f);
    }
    // Half-way the arc stands about 50 above the line (the step integration falls a little short).
    EXPECT_NEAR(projectiles.GetPosition(1).z, 50.0f, 1.5f);
    // Gravity leaves the horizontal motion alone: 300 * 0.5 s = 150, hence the much tighter
    // tolerance than for z.
    EXPECT_NEAR(projectiles.GetPosition(1).x, 150.0f, 1e-3f);
}

TEST_F(ProjectileTest, ArcLandsOnTargetAndPlaysItsImpactClip) {
    CCharacter* stone = MakeCharacter({1.0f, 0.5f, 0.25f});
    Fire(stone, {0, 0, 0}, {300, 400, 0}, 500, 100);
    Vector3 last{};
    int updates = 0;
    // The flight should take about one second, or 100 updates; the cap of 200 ends the loop if the
    // shot never lands.
    while (projectiles.IsFlying(0) && updates < 200) {
        // Taken before the update, so after the loop it holds the last position seen in flight.
        // One update covers 3 in x and 4 in y, and the tolerances below allow two such steps.
        last = projectiles.GetPosition(0);
        Update(0.01f);
        ++updates;
    }
    EXPECT_FALSE(projectiles.IsFlying(0));
    EXPECT_EQ(projectiles.GetActiveCount(), 0);
    EXPECT_NEAR(last.x, 300.0f, 6.0f);
    EXPECT_NEAR(last.y, 400.0f, 8.0f);
    ASSERT_EQ(animations.plays.size(), 1u);
    EXPECT_EQ(animations.plays[0].character, stone);
    EXPECT_EQ(animations.plays[0].clip, CProjectileSystem::kImpactClip);
    EXPECT_FLOAT_EQ(animations.plays[0].duration, 0.25f);
}

TEST_F(ProjectileTest, LaunchesThatDoNotHappen) {
    CCharacter* stone = MakeCharacter({1.0f});
    // Straight above; no speed.
    Fire(stone, {0, 0, 0}, {0, 0, 100}, 500, 0);
    Fire(stone, {0, 0, 0}, {300, 400, 0}, 0, 0);
    EXPECT_EQ(projectiles.GetActiveCount(), 0);
    // A sixth while five fly.
    for (int i = 0; i < 6; ++i) {
        // The launches start at height 10 and fly level, which keeps them clear of the ground
        // while the slots fill up.
        Fire(stone, {0, 0, 10}, {300, 400, 10}, 500, 0);
    }
    EXPECT_EQ(projectiles.GetActiveCount(), CProjectileSystem::kSlotCount);
}

TEST_F(ProjectileTest, MissingClipsChooseWhatIsPlayed) {
    struct Case {
        std::vector<float> clips;
        // Chooses the aim: through the target, or down into the ground past it.
        bool hit;
        bool played;
        int32_t clip;
        float duration;
    };
    const Case cases[] = {
        {{1.0f, 0.5f}, false, true, 0, 1.0f}, // impact selects clip 2, which is missing: the current clip
        {{1.0f, 0.5f}, true, true, 1, 0.5f},  // a hit plays clip 1
        {{1.0f}, false, false, 0, 0.0f},      // fewer than two clips: no impact clip
        {{1.0f}, true, true, 0, 1.0f},        // a hit selects clip 1, which is missing: the current clip
    };
    for (const Case& c : cases) {
        animations.plays.clear();
        CCharacter* stone = MakeCharacter(c.clips);
        Target target({100, 0, 10}, true);
        logic.Add(&target.node);
        // The target's box spans x 90 to 110. A hit flies along x at 20 per update and is inside
        // after five updates, with no step longer than the box is wide. A miss stays at x = 0 and
        // drops about 18 in the first update, through the ground 10 below its start.
        Fire(stone, {0, 0, 10}, c.hit ? Vector3{200, 0, 10} : Vector3{0, 200, -500}, 1000, 0);
        for (int i = 0; i < 20 && projectiles.GetActiveCount() > 0; ++i) {
            Update(0.02f);
        }
        // Comes before the fatal assertion below, which would leave the test with the node still
        // in the system.
        logic.Remove(&target.node);
        EXPECT_EQ(projectiles.GetActiveCount(), 0);
        EXPECT_EQ(target.damage.size(), c.hit ? 1u : 0u);
        ASSERT_EQ(animations.plays.size(), c.played ? 1u : 0u) << c.clips.size() << c.hit;
        if (c.played) {
            EXPECT_EQ(animations.plays[0].clip, c.clip);
            EXPECT_FLOAT_EQ(animations.plays[0].duration, c.duration);
        }
    }
}

TEST_F(ProjectileTest, HitDamagesAnActorOnce) {
    CCharacter* stone = MakeCharacter({1.0f, 0.5f, 0.25f});
    Target target({100, 0, 10}, true);
    logic.Add(&target.node);
    // The id is drawn before the launch, and the hit is expected to carry the number that follows
    // it; an id drawn in between would break the comparison.
    const uint32_t serial = actors.NextId() + 1;
    Fire(stone, {0, 0, 10}, {200, 0, 10}, 1000, 0, 3);
    // Ten updates of 20 units would carry the shot to x = 200, well past the box, so a second hit
    // on the way through would show as a second record.
    for (int i = 0; i < 10; ++i) {
        Update(0.02f);
    }
    ASSERT_EQ(target.damage.size(), 1u);
    const DamageRecord& hit = target.damage[0];
    EXPECT_EQ(target.senders[0], static_cast<IRVUnknown*>(&projectiles));
    EXPECT_EQ(hit.amount, 3);
    // The push points along the flight, here (1, 0, 0), with the length of the damage amount 3.
    EXPECT_FLOAT_EQ(hit.push.x, 3.0f);
    EXPECT_FLOAT_EQ(hit.push.y, 0.0f);
    EXPECT_FLOAT_EQ(hit.push.z, 0.0f);
    EXPECT_EQ(hit.serial, serial);
    EXPECT_EQ(hit.fatalCharacter, nullptr);
    EXPECT_EQ(hit.fatalSequence, nullptr);
    EXPECT_EQ(hit.touched, &target.descriptor);
    EXPECT_EQ(hit.ignoreProtection, 1u);
    EXPECT_EQ(projectiles.GetActiveCount(), 0);
    logic.Remove(&target.node);
}

TEST_F(ProjectileTest, NoDamageWithoutAmountOrActor) {
    CCharacter* stone = MakeCharacter({1.0f, 0.5f});
    for (bool actor : {true, false}) {
        animations.plays.clear();
        Target target({100, 0, 10}, actor);
        logic.Add(&target.node);
        // An actor is hit with amount 0, then a plain client with amount 2: each case lacks one of
        // the two things damage needs. The shot still ends and plays its hit clip.
        Fire(stone, {0, 0, 10}, {200, 0, 10}, 1000, 0, actor ? 0 : 2);
        for (int i = 0; i < 10; ++i) {
            Update(0.02f);
        }
        logic.Remove(&target.node);
        EXPECT_TRUE(target.damage.empty());
        EXPECT_EQ(projectiles.GetActiveCount(), 0);
        ASSERT_EQ(animations.plays.size(), 1u);
        EXPECT_EQ(animations.plays[0].clip, CProjectileSystem::kHitClip);
    }
}

TEST_F(ProjectileTest, FlightEndsThreeSecondsAfterItsStraightLineTime) {
    CCharacter* stone = MakeCharacter({1.0f, 0.5f, 0.25f});
    // Rising on and on: straight-line time |(300, 400, 100)| / 500.
    Fire(stone, {0, 0, 0}, {300, 400, 100}, 500, 0);
    // The line is about 509.9 long, which takes 1.02 s at speed 500; kOvertime is added on top.
    const float limit = std::sqrt(300.0f * 300 + 400 * 400 + 100 * 100) / 500 + CProjectileSystem::kOvertime;
    float elapsed = 0.0f;
    while (projectiles.IsFlying(0) && elapsed < 10.0f) {
        Update(0.1f);
        elapsed += 0.1f;
    }
    EXPECT_GT(elapsed, limit);
    // The flight can end just at an update, so up to one step of 0.1 s late; the other 0.05
    // absorbs the rounding of the summed steps.
    EXPECT_LT(elapsed, limit + 0.15f);
    // Running out of time is neither a hit nor an impact, so no clip is played even though this
    // character has all three.
    EXPECT_TRUE(animations.plays.empty());
}

TEST_F(ProjectileTest, ReleasedScopesEndEveryFlight) {
    CCharacter* stone = MakeCharacter({1.0f});
    // Both messages go through the same system in turn, so the second round also shows that the
    // freed slots can be used again.
    for (uint32_t message : {ScopeDeactivatedMessage, SceneReleasedMessage}) {
        Fire(stone, {0, 0, 10}, {300, 400, 10}, 500, 0);
        Fire(stone, {0, 0, 10}, {300, 400, 10}, 500, 0);
        projectiles.Receive(nullptr, message, 5, 0);
        EXPECT_EQ(projectiles.GetActiveCount(), 0);
        EXPECT_FALSE(projectiles.IsFlying(0));
        // Nothing is left of them in the logic collision system or on the next frames.
        Update(0.02f);
        Draw();
    }
}

TEST_F(ProjectileTest, ShadowShrinksWithHeight) {
    CCharacter* stone = MakeCharacter({1.0f});
    CCharacter* shadow = MakeCharacter({1.0f});
    Fire(stone, {0, 0, 100}, {300, 400, 100}, 500, 0, 1, shadow);
    Update(0.01f);
    Draw();
    const ObjectTransform* pose = shadow->GetPartPose(0);
    ASSERT_NE(pose, nullptr);
    EXPECT_FLOAT_EQ(pose->position.z, 0.0f);
    // The scale 2 from Fire is divided by 1 + 0.0045 * height: at height 100 that is 2 / 1.45,
    // about 1.38. The shot flies level, so the height is still 100 after the update.
    EXPECT_FLOAT_EQ(pose->rotation.m[0], 2.0f / (1.0f + 0.0045f * 100.0f));
    EXPECT_FLOAT_EQ(pose->rotation.m[4], pose->rotation.m[0]);
    const ObjectTransform* flying = stone->GetPartPose(0);
    // One update of 0.01 s at 300 per second along x.
    EXPECT_FLOAT_EQ(flying->position.x, 3.0f);
}

} // namespace
