// The player's gun built from its writer record: shots at the nearest target in the aim box or straight
// ahead onto the ground, the three-shot magazine and its reload cycle on the display.
#include "tests/game/FlatGround.h"
#include "tests/game/PadDevices.h"
#include "tests/game/PlayerDoubles.h"
#include "tests/game/RecordingDoubles.h"
#include "tests/game/StandingActor.h"
#include "tests/game/TestCharacter.h"
#include "tests/game/WorldObjectStage.h"
#include "tests/support/StepTimer.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/scope/ScopeMessages.h"
#include "game/front/state/GameStateHandler.h"
#include "game/world/collision/LogicCollisionSystem.h"
#include "game/world/factory/GameClassTable.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "game/world/physics/PhysicCollisionSystem.h"
#include "game/world/player/MainActorGun.h"
#include "game/world/player/MainActorGunRecord.h"
#include "game/world/projectile/ProjectileSystem.h"
#include "graphics/character/CharacterVisual.h"
#include "graphics/sprite/Sprite.h"
#include "tools/archive/CharacterRecords.h"
#include "tools/archive/PlayerBehaviourRecords.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

// The values are the positions of the entries in the stage, counted from 0, so the order of the
// Add calls in Build has to match them.
enum Entry : uint16_t { kModel = 1, kSprite, kGun };

constexpr int32_t kMuzzle = 1;
// Serves both as the length of the model's firing clip and as the record's firing time, so the two
// end together.
constexpr float kFiringSeconds = 0.2f;
constexpr float kAimHeight = 30.0f;
constexpr float kShotSpeed = 1500.0f;

// Keeps the frames it is asked to draw.
class SpriteDouble final : public CResourceObject, public ISprite {
public:
    struct Drawn {
        int32_t x, y, frame;
        float scaleX, scaleY;
        bool operator==(const Drawn&) const = default;
    };
    uint8_t GetAttribute() const override { return 0; }
    // Checks the colour and stores the remaining values. The order of the stored draws is the
    // order on the display, which the tests compare too.
    void Draw(int32_t x, int32_t y, int32_t frame, uint32_t colour, float scaleX, float scaleY, int32_t,
              int32_t) override {
        EXPECT_EQ(colour, 0x808080u);
        drawn.push_back({x, y, frame, scaleX, scaleY});
    }
    void DrawCropped(int32_t, int32_t, int32_t, uint32_t, float, float, float, float, int32_t,
                     int32_t) override {}
    // The tests see frame 0 drawn for each shot left, frame 1 for the magazine and frame 2 for the
    // sign.
    int32_t GetFrameCount() const override { return 3; }
    uint8_t GetFrameWidth(int32_t) const override { return 8; }
    uint8_t GetFrameHeight(int32_t) const override { return 8; }
    std::span<const SpriteFrame> GetFrameList() const override { return {}; }

    std::vector<Drawn> drawn;
};

// The gun model: two parts (the muzzle is part 1), clip 0 idle, clip 1 firing.
archive::CharacterData GunModel() {
    // The list gives the clip lengths in seconds: 1.0 for idle and 0.2 for firing.
    return BareCharacter(2, {1.0f, kFiringSeconds});
}

// A gun with everything it talks to. Call Build first, after AddGround if the test needs a ground;
// then Fire, Update, Draw and Contact send the gun its messages by hand, and the doubles record
// what it did.
class GunStage {
public:
    GunStage() {
        clock.SetFrameTicks(5);
        RegisterComponent(GameTimerId, &clock, 1);
        RegisterComponent(DeviceControlId, &devices, 2);
        RegisterComponent(ActorManagerId, &actors, 6);
        RegisterComponent(PhysicCollisionSystemId, &physics, 15);
        RegisterComponent(LogicCollisionSystemId, &logic, 15);
        RegisterComponent(ProjectileSystemId, &projectiles, 15);
        RegisterComponent(GameStateHandlerId, &state, 15);
        // The physic system is put into service by hand, since no engine starts it here.
        physics.Receive(nullptr, SystemStartMessage, 0, 0);
        // 0.5 is well before the point in the track from which the gun refuses to fire.
        actors.SetTrackTime(0.5f);
    }

    // Call it at most once per stage: a second call would free the ground that the listed element
    // still refers to.
    void AddGround(float z) {
        ground = std::make_unique<FlatGround>(-10000, -10000, 10000, 10000, z);
        groundElement.descriptor = &ground->descriptor;
        physics.Add(&groundElement);
    }

    // The muzzle at (100, 0, 50), its x axis along +x: untargeted shots go along -x.
    void Build(archive::MainActorGun record = Record()) {
        // An empty entry takes position 0, so the model lands on kModel and the sprite on kSprite.
        stage.Add(nullptr);
        model = stage.Build<CCharacterVisual>(archive::CharacterVisualRecord(GunModel()), 8004);
        stage.Add(model);
        stage.Add(&sprite);
        gun = stage.Build<CMainActorGun>(archive::MainActorGunRecord(record), 10007);
        // A fatal failure leaves only this function, so callers wrap Build in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_TRUE(model && gun);
        ObjectTransform muzzle{{100.0f, 0.0f, 50.0f}, {}};
        muzzle.rotation.SetIdentity();
        model->GetCharacterObject().PoseAtPlacement(muzzle);
        // Activation fills the magazine and lets the display draw, so the gun can fire as soon as
        // Build returns.
        gun->Receive(nullptr, SceneActiveMessage, 0, 0);
    }
    // The defaults shared by the tests. It returns a fresh record, so a test can change one field
    // without affecting another test. No shadow is set here.
    static archive::MainActorGun Record() {
        archive::MainActorGun record;
        record.visual = {kModel};
        record.sprite = {kSprite};
        record.projectile = OnePartCharacter();
        record.bone = kMuzzle;
        record.aimHeight = kAimHeight;
        record.shotSpeed = kShotSpeed;
        record.collideMask = 8;
        record.firingSeconds = kFiringSeconds;
        return record;
    }

    void Fire() { gun->Receive(nullptr, EventFireMessage, 0, 0); }
    void Update(float seconds) {
        // The time travels as the address of the parameter, which is valid only during the call.
        gun->Receive(nullptr, ActorUpdateMessage, reinterpret_cast<uintptr_t>(&seconds), 5);
    }
    void Draw(float seconds) {
        gun->Receive(nullptr, ActorDrawMessage, reinterpret_cast<uintptr_t>(&seconds), 0);
    }
    // Fires and lets the firing clip run out.
    void FireAndWait() {
        Fire();
        // The extra 0.01 carries the update past the clip's end, so the next Fire is not refused
        // because the gun is still firing.
        Update(kFiringSeconds + 0.01f);
    }
    // Only otherOwner is filled in, so the gun has to find its target through the owner and not
    // through the descriptors.
    void Contact(IRVClient* owner) {
        ContactRecord record;
        record.otherOwner = owner;
        gun->Receive(owner, ContactMessage, reinterpret_cast<uintptr_t>(&record), 0);
    }
    StandingActor& Target(const Vector3& at) {
        StandingActor& target = targets.emplace_back();
        target.transform.position = at;
        target.transform.rotation.SetIdentity();
        return target;
    }

    // Declared first, so it is constructed before the components that the constructor registers
    // and destroyed after them.
    EngineResetScope reset;
    StepTimer clock;
    PadDeviceControl devices;
    ActorManagerDouble actors;
    CPhysicCollisionSystem physics;
    CLogicCollisionSystem logic;
    ProjectileSystemDouble projectiles;
    CGameStateHandler state;
    std::unique_ptr<FlatGround> ground;
    CPhysicCollDElement groundElement;
    // A deque, so references returned by Target stay valid when further targets are added.
    std::deque<StandingActor> targets;
    SpriteDouble sprite;
    WorldObjectStage stage;
    // Both pointers are null until Build has run.
    CCharacterVisual* model = nullptr;
    CMainActorGun* gun = nullptr;
};

void ExpectAt(const Vector3& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-3f);
    EXPECT_NEAR(v.y, y, 1e-3f);
    EXPECT_NEAR(v.z, z, 1e-3f);
}

TEST(MainActorGunTest, ThreeShotsEmptyTheMagazineOneClipAtATime) {
    GunStage s;
    archive::MainActorGun record = GunStage::Record();
    // Record leaves the shadow unset; it is given here so that each shot can be checked for
    // carrying one.
    record.shadow = OnePartCharacter();
    ASSERT_NO_FATAL_FAILURE(s.Build(record));
    EXPECT_EQ(s.gun->GetShotsLeft(), 3.0f);
    s.Fire();
    EXPECT_TRUE(s.gun->IsFiring());
    EXPECT_EQ(s.model->GetCharacter()->GetCurrentSet(), CMainActorGun::kFiringClip);
    // No second shot while the firing clip plays.
    s.Fire();
    // Half the clip has passed, 0.1 of 0.2 seconds, and the Fire that follows is dropped rather
    // than queued: the shot count stays at 1 even after the clip ends.
    s.Update(kFiringSeconds / 2);
    s.Fire();
    EXPECT_EQ(s.projectiles.shots.size(), 1u);
    s.Update(kFiringSeconds / 2 + 0.01f);
    EXPECT_FALSE(s.gun->IsFiring());
    EXPECT_EQ(s.model->GetCharacter()->GetCurrentSet(), CMainActorGun::kIdleClip);
    s.FireAndWait();
    s.FireAndWait();
    EXPECT_EQ(s.projectiles.shots.size(), 3u);
    EXPECT_EQ(s.gun->GetShotsLeft(), 0.0f);
    EXPECT_EQ(s.gun->GetDisplayState(), CMainActorGun::Emptying);
    // With the magazine empty and the display already in its reload cycle, a fourth request
    // launches nothing.
    s.FireAndWait();
    EXPECT_EQ(s.projectiles.shots.size(), 3u);
    for (const auto& shot : s.projectiles.shots) {
        EXPECT_EQ(shot.speed, kShotSpeed);
        EXPECT_EQ(shot.arc, 0.0f);
        EXPECT_EQ(shot.damage, 1);
        EXPECT_EQ(shot.mask, 8u);
        EXPECT_NE(shot.shadow, nullptr);
        EXPECT_EQ(shot.shadowScale, 1.0f);
    }
    // Scene activation refills the magazine at once.
    s.gun->Receive(nullptr, SceneActiveMessage, 0, 0);
    EXPECT_EQ(s.gun->GetShotsLeft(), 3.0f);
}

TEST(MainActorGunTest, ReloadCycleLastsByDifficultyThenTheMagazineIsFull) {
    struct Case {
        uint16_t difficulty;
        float emptySeconds; // 0.5 up, the pause, 0.25 in
    };
    const Case cases[] = {{0, 1.25f}, {1, 1.75f}, {2, 3.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        GunStage s;
        s.state.SetDifficulty(c.difficulty);
        ASSERT_NO_FATAL_FAILURE(s.Build());
        s.FireAndWait();
        s.FireAndWait();
        s.FireAndWait();
        ASSERT_EQ(s.gun->GetDisplayState(), CMainActorGun::Emptying);
        std::vector<CMainActorGun::DisplayState> seen{CMainActorGun::Emptying};
        float elapsed = 0.0f;
        constexpr float kStep = 0.01f;
        // The limit of 10 seconds ends the loop if the gun never becomes ready, so the test fails
        // instead of hanging.
        while (s.gun->GetDisplayState() != CMainActorGun::Ready && elapsed < 10.0f) {
            s.Draw(kStep);
            elapsed += kStep;
            if (s.gun->GetDisplayState() != seen.back()) {
                seen.push_back(s.gun->GetDisplayState());
            }
            if (s.gun->GetDisplayState() != CMainActorGun::Ready) {
                // This also sends an update of 0.21 seconds on each step, which elapsed leaves
                // out. The expected times hold only because the cycle advances with Draw and not
                // with Update.
                s.FireAndWait();
            }
        }
        // Each of the three timed states can run over by part of a step, hence the tolerance of
        // three steps.
        EXPECT_NEAR(elapsed, c.emptySeconds, 3 * kStep);
        EXPECT_EQ(seen,
                  (std::vector<CMainActorGun::DisplayState>{CMainActorGun::Emptying, CMainActorGun::Reloading,
                                                            CMainActorGun::SlidingIn, CMainActorGun::Ready}));
        // Fire requests during the cycle did nothing; now the magazine is full again.
        EXPECT_EQ(s.projectiles.shots.size(), 3u);
        EXPECT_EQ(s.gun->GetShotsLeft(), 3.0f);
        s.Fire();
        EXPECT_EQ(s.projectiles.shots.size(), 4u);
    }
}

// A target gives its own position plus the aim height: the one 800 away ends the shot at (-700, 0,
// 50). Without a target the shot goes 2000 units ahead to x -1900, at the muzzle's height of 50 or
// at the ground's height there if that is greater, as with 120.
TEST(MainActorGunTest, AimsAtTheNearestTargetOrStraightAheadOntoTheGround) {
    struct Case {
        const char* name;
        float groundZ;
        bool targets;
        Vector3 end;
    };
    const Case cases[] = {
        {"nearest target raised by the aim height", 0.0f, true, {100.0f - 800.0f, 0.0f, 20.0f + kAimHeight}},
        {"straight ahead above lower ground", 0.0f, false, {100.0f - 2000.0f, 0.0f, 50.0f}},
        {"straight ahead lifted onto higher ground", 120.0f, false, {100.0f - 2000.0f, 0.0f, 120.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GunStage s;
        s.AddGround(c.groundZ);
        ASSERT_NO_FATAL_FAILURE(s.Build());
        // An update clears the target found so far, so the contacts have to come after it and
        // before Fire.
        s.Update(0.01f);
        if (c.targets) {
            // Horizontal distances 1200 and 800 from the muzzle; heights do not count.
            s.Contact(&s.Target({100.0f - 1200.0f, 0.0f, 500.0f}));
            s.Contact(&s.Target({100.0f - 800.0f, 0.0f, 20.0f}));
            s.Contact(&s.Target({100.0f - 900.0f, 0.0f, -400.0f}));
            // An owner that is not an actor must be passed over. It is gone again before Fire
            // runs, so the gun may not hold on to it.
            ClientDouble notAnActor;
            s.Contact(&notAnActor);
        }
        s.Fire();
        ASSERT_EQ(s.projectiles.shots.size(), 1u);
        ExpectAt(s.projectiles.shots[0].start, 100.0f, 0.0f, 50.0f);
        ExpectAt(s.projectiles.shots[0].end, c.end.x, c.end.y, c.end.z);
    }
}

// The target reported before the update no longer counts, so the shot goes straight ahead to 100 -
// 2000 = -1900. The stage has no ground, so the height stays at 50.
TEST(MainActorGunTest, EachUpdateStartsTheTargetSearchAgain) {
    GunStage s;
    ASSERT_NO_FATAL_FAILURE(s.Build());
    s.Contact(&s.Target({-500.0f, 0.0f, 0.0f}));
    s.Update(0.01f);
    s.Fire();
    ASSERT_EQ(s.projectiles.shots.size(), 1u);
    ExpectAt(s.projectiles.shots[0].end, -1900.0f, 0.0f, 50.0f);
}

// The limit lies between the two track times. A refused request costs no shot, so three remain on
// the display instead of two.
TEST(MainActorGunTest, LateInTheTrackTheGunShowsItsSignAndDoesNotFire) {
    struct Case {
        float trackTime;
        bool fires;
    };
    const Case cases[] = {{0.827f, true}, {0.83f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trackTime);
        GunStage s;
        ASSERT_NO_FATAL_FAILURE(s.Build());
        s.actors.SetTrackTime(c.trackTime);
        s.Fire();
        EXPECT_EQ(s.projectiles.shots.size(), c.fires ? 1u : 0u);
        // The firing clip has to end before the draw, so that both cases are compared with the gun
        // idle.
        s.Update(kFiringSeconds + 0.01f);
        s.Draw(0.01f);
        using D = SpriteDouble::Drawn;
        // The magazine is drawn first, then one picture for each shot left, 257 units apart at y
        // 83, 340 and 597, and the sign last, on top of them.
        std::vector<D> expected{{177, 83, 1, 1.0f, 1.0f}};
        const int32_t shots = c.fires ? 2 : 3;
        for (int32_t i = 0; i < shots; ++i) {
            expected.push_back({177, 83 + 257 * i, 0, 1.0f, 1.0f});
        }
        if (!c.fires) {
            expected.push_back({131, 141, 2, 1.4f, 1.7f});
        }
        EXPECT_EQ(s.sprite.drawn, expected);
    }
}

TEST(MainActorGunTest, DisplayDrawsNothingBeforeTheSceneIsActiveOrWhileReloading) {
    GunStage s;
    ASSERT_NO_FATAL_FAILURE(s.Build());
    // Release undoes the activation done by Build, which puts the gun back in the state before a
    // scene is active.
    s.gun->Receive(nullptr, SceneReleasedMessage, 0, 0);
    s.Draw(0.01f);
    EXPECT_TRUE(s.sprite.drawn.empty());
    s.gun->Receive(nullptr, SceneActiveMessage, 0, 0);
    s.FireAndWait();
    s.FireAndWait();
    s.FireAndWait();
    // Emptying: the magazine alone rises by 1875 units a second.
    s.Draw(0.2f);
    ASSERT_EQ(s.sprite.drawn.size(), 1u);
    // The first draw still shows the starting height, because the time passed is added only after
    // drawing. Its 0.2 seconds show up in the next draw as 0.2 * 1875 = 375 units.
    EXPECT_EQ(s.sprite.drawn[0], (SpriteDouble::Drawn{177, 83, 1, 1.0f, 1.0f}));
    s.Draw(0.2f);
    EXPECT_NEAR(s.sprite.drawn[1].y, 83 - 375, 1);
    // The three draws add up to 0.6 seconds, past the 0.5 that the rise takes.
    s.Draw(0.2f);
    ASSERT_EQ(s.gun->GetDisplayState(), CMainActorGun::Reloading);
    const size_t drawn = s.sprite.drawn.size();
    // 0.1 seconds is shorter than any of the reload pauses, so the gun is still reloading and adds
    // no picture.
    s.Draw(0.1f);
    EXPECT_EQ(s.sprite.drawn.size(), drawn);
}

// A speed of zero or less keeps the projectile from being launched, but the shot is still counted,
// leaving 3 - 1 = 2, and the pad still rumbles.
TEST(MainActorGunTest, ShotWithoutSpeedIsSpentWithoutLaunchAndRumbleStartsOnce) {
    struct Case {
        float speed;
        bool launched;
    };
    const Case cases[] = {{kShotSpeed, true}, {0.0f, false}, {-100.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        GunStage s;
        archive::MainActorGun record = GunStage::Record();
        record.shotSpeed = c.speed;
        ASSERT_NO_FATAL_FAILURE(s.Build(record));
        s.FireAndWait();
        EXPECT_EQ(s.projectiles.shots.size(), c.launched ? 1u : 0u);
        EXPECT_EQ(s.gun->GetShotsLeft(), 2.0f);
        EXPECT_EQ(s.devices.pad.vibrations.size(), 1u);
        // A pad that already rumbles is left alone.
        s.FireAndWait();
        EXPECT_EQ(s.devices.pad.vibrations.size(), 1u);
    }
}

TEST(MainActorGunTest, RecordWithoutItsProjectileOrModelIsRefusedOrStaysOut) {
    WorldObjectStage stage;
    std::vector<uint8_t> bytes = archive::MainActorGunRecord(GunStage::Record()).GetBytes();
    // Clearing the two bytes at the projectile's offset is enough for the build to return null and
    // fill in an error text.
    bytes[main_actor_gun_record::kProjectileOffset] = 0;
    bytes[main_actor_gun_record::kProjectileOffset + 1] = 0;
    std::string error;
    EXPECT_EQ(FindGameClass(10007)->build(stage.Construction(bytes, 10007, 0x00020003), error), nullptr);
    EXPECT_FALSE(error.empty());

    // Without its model the gun joins no server and ignores fire requests.
    GunStage s;
    archive::MainActorGun record = GunStage::Record();
    // The visual now names the sprite's entry, which is no character visual. Unlike the cleared
    // projectile this does not stop the build: the gun exists, but the actor manager has no client
    // for it.
    record.visual = {kSprite};
    s.stage.Add(nullptr);
    // The second empty entry takes the model's position, so the sprite still lands on kSprite.
    s.stage.Add(nullptr);
    s.stage.Add(&s.sprite);
    CMainActorGun* gun = s.stage.Build<CMainActorGun>(archive::MainActorGunRecord(record), 10007);
    ASSERT_TRUE(gun);
    EXPECT_EQ(s.actors.clients.count(gun), 0u);
    gun->Receive(nullptr, EventFireMessage, 0, 0);
    EXPECT_TRUE(s.projectiles.shots.empty());
}

} // namespace
