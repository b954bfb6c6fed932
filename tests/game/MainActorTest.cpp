// The player character built from its record among doubles of its behaviours, score panel and scene
// controller, in the engine with the game's systems; its messages are sent to it directly.
#include "game/world/player/MainActor.h"

#include "game/world/collision/BoxCollD.h"
#include "game/world/player/MainActorRecord.h"
#include "graphics/character/Character.h"
#include "tests/game/GameFixture.h"
#include "tests/game/PlayerDoubles.h"
#include "tests/game/WorldObjectStage.h"
#include "tools/archive/AnimationRecords.h"
#include "tools/archive/PlayerRecords.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The three coordinates differ from one another, so a swapped axis shows up in the position
// checks.
constexpr archive::Float3 kStart{100.0f, 200.0f, 50.0f};
// Yaw counts in whole turns, so 0.25 is a quarter turn. It has to agree with the rotation matrix
// that SetUp writes into the start transformation; change the two together.
constexpr float kStartYaw = 0.25f;
constexpr uint32_t kPlayerKey = 0x00020011;
constexpr float kFrameSeconds = 0.02f;
// Time runs at 300 ticks a second, so 0.02 seconds are 6 ticks. Update takes both values
// separately, and some tests pass a pair that does not match in order to move the tick count by a
// chosen amount.
constexpr int32_t kFrameTicks = 6;

// Stage entries (0 stays empty: a stored 0 names nothing).
enum Entry : uint16_t {
    kStartEntry = 1,
    kPanelEntry,
    kSceneEntry,
    kStartBehaviourEntry,
    kHurtBehaviourEntry,
    kDeathBehaviourEntry,
    kExtraLifeEntry,
    kLookEntry,
    kHitEffectEntry,
};

// Builds a character with two equal clips, so that set 0 and set 1 are both valid numbers to play.
// With distance set, flag 1 makes the clip run over its travel instead of its duration; the travel
// vector (30, 40, 0) has the length 50.
archive::CharacterData OneClipCharacter(float duration, bool distance = false) {
    archive::CharacterData data;
    data.partCount = 1;
    archive::PartSetData set;
    set.duration = duration;
    set.flags = distance ? 1 : 0;
    set.vector = {30.0f, 40.0f, 0.0f};
    set.parts.resize(1);
    data.sets = {set, set};
    return data;
}

class MainActorTest : public GameFixture {
protected:
    void SetUp() override {
        StartEngine();
        // The order of these Add calls must be that of the Entry values, because a record refers
        // to an object by its place in the stage: the empty entry is 0, the transformation 1, the
        // panel 2, and so on to the hit effect at 9. An object added in between shifts the later
        // references.
        stage.Add(nullptr);
        // Yaw 0.25: the rotation about z by a quarter turn.
        stage.AddTransformation(archive::TransformationRecord({kStart, {0, -1, 0, 1, 0, 0, 0, 0, 1}}),
                                TransformationTypeId);
        stage.Add(&panel);
        stage.Add(&scene);
        stage.Add(&start);
        stage.Add(&hurt);
        stage.Add(&death);
        stage.Add(&extraLife);
        stage.Add(&look);
        stage.Add(&hitEffect);
        record.startTransformation = {kStartEntry};
        record.scorePanel = {kPanelEntry};
        record.sceneController = {kSceneEntry};
        record.startBehaviour = {kStartBehaviourEntry};
        record.hurtBehaviour = {kHurtBehaviourEntry};
        record.deathBehaviour = {kDeathBehaviourEntry};
        record.extraLifeClient = {kExtraLifeEntry};
        // The record holds speeds per second and the player holds them per tick: 600 / 300 gives
        // the 2.0 that the first test expects.
        record.maxGroundSpeed = 600.0f;
        record.contactDamage = 7;
        record.restoreHeight = 25.0f;
        record.character = OneClipCharacter(0.5f);
    }

    // Writes the record as it stands at this moment, so a test has to change its fields before the
    // call. Clearing the log afterwards drops what the start behaviour logged while the player was
    // built, and the tests then see just their own steps.
    CMainActor* Build() {
        player = stage.Build<CMainActor>(archive::MainActorRecord(record), main_actor_record::kClassId,
                                         kPlayerKey);
        log.clear();
        return player;
    }

    // This message carries the address of the seconds but the tick count itself, while PostUpdate
    // and Draw pass the addresses of both. Mixing up the two forms would make the player read a
    // pointer as a number or a number as a pointer.
    void Update(float seconds = kFrameSeconds, int32_t ticks = kFrameTicks) {
        player->Receive(nullptr, ActorUpdateMessage, reinterpret_cast<uintptr_t>(&seconds),
                        static_cast<uintptr_t>(ticks));
    }
    void PostUpdate() {
        float seconds = kFrameSeconds;
        uint32_t ticks = kFrameTicks;
        player->Receive(nullptr, ActorPostUpdateMessage, reinterpret_cast<uintptr_t>(&seconds),
                        reinterpret_cast<uintptr_t>(&ticks));
    }
    void Draw() {
        float seconds = kFrameSeconds;
        uint32_t ticks = kFrameTicks;
        player->Receive(nullptr, ActorDrawMessage, reinterpret_cast<uintptr_t>(&seconds),
                        reinterpret_cast<uintptr_t>(&ticks));
    }
    // Sends one hit and hands back the player's answer: 1 when the hit was taken, 0 when it was
    // refused.
    uintptr_t Damage(int32_t amount, uint32_t pierce = 0, Vector3 push = {}) {
        DamageRecord hit;
        hit.amount = amount;
        hit.ignoreProtection = pierce;
        hit.push = push;
        return player->Receive(nullptr, DamageMessage, reinterpret_cast<uintptr_t>(&hit), 0);
    }

    // The behaviour doubles below are constructed with a reference to this log, so it has to be
    // declared before them. Sharing one log also keeps the order of calls across behaviours, such
    // as a leave before the next enter.
    std::vector<std::string> log;
    ScorePanelDouble panel;
    SceneControlDouble scene;
    BehaviourDouble start{"start", log};
    BehaviourDouble hurt{"hurt", log};
    BehaviourDouble death{"death", log};
    ClientDouble extraLife;
    VisualDouble look;
    VisualDouble hitEffect;
    archive::MainActor record;
    // Declared after the doubles, so it is destroyed before them, while the pointers it was given
    // still point at live objects.
    WorldObjectStage stage;
    CMainActor* player = nullptr;
};

TEST_F(MainActorTest, StartsAtItsStartTransformationInItsStartBehaviour) {
    record.startDelay = 0.5f;
    ASSERT_TRUE(Build());
    EXPECT_EQ(start.player, player);
    EXPECT_EQ(player->GetBehaviour(), &start);
    const Vector3& at = player->GetPosition();
    EXPECT_EQ((std::array{at.x, at.y, at.z}), kStart);
    EXPECT_EQ(player->GetTransform()->position.x, kStart[0]);
    // The yaw is worked out from the rotation matrix, so it is compared with a float tolerance,
    // while the position has to match exactly.
    EXPECT_FLOAT_EQ(player->GetHeading().GetYaw(), kStartYaw);
    EXPECT_FLOAT_EQ(player->GetMaxGroundSpeed(), 2.0f);
    EXPECT_EQ(player->IsOnGround(), 1);
    EXPECT_EQ(player->GetKind(), ActorKind::MainActor);
    uint32_t id = 0;
    EXPECT_EQ(player->Receive(nullptr, ActorQueryIdMessage, reinterpret_cast<uintptr_t>(&id), 0), 1u);
    EXPECT_EQ(id, kPlayerKey);

    // For the start delay the behaviour is not run.
    Update(0.3f, 90);
    // The two updates add up to 0.6 seconds and cross the delay of 0.5, yet the update that
    // crosses it does not run the behaviour either. The first run comes with the update after it.
    Update(0.3f, 90);
    EXPECT_TRUE(log.empty());
    Update();
    EXPECT_EQ(log, (std::vector<std::string>{"start:input", "start:update"}));
}

TEST_F(MainActorTest, ARecordWhoseCharactersDoNotFitIsRefused) {
    archive::RecordBuilder bytes = archive::MainActorRecord(record);
    // Two bad offsets for the character are tried in turn: 0, which names no place, and 1 << 20
    // (1048576), which lies far past the end of the record.
    bytes.SetI32(main_actor_record::kCharacterOffset, 0);
    std::string error;
    EXPECT_EQ(CMainActor::Build(stage.Construction(bytes, main_actor_record::kClassId), error), nullptr);
    EXPECT_FALSE(error.empty());
    bytes.SetI32(main_actor_record::kCharacterOffset, 1 << 20);
    EXPECT_EQ(CMainActor::Build(stage.Construction(bytes, main_actor_record::kClassId), error), nullptr);
    // A shadow named outside the record.
    bytes = archive::MainActorRecord(record);
    bytes.SetI32(main_actor_record::kShadowOffset, -8);
    EXPECT_EQ(CMainActor::Build(stage.Construction(bytes, main_actor_record::kClassId), error), nullptr);
}

TEST_F(MainActorTest, MissingBehavioursAndPanelAreSkipped) {
    record.startBehaviour = {};
    record.hurtBehaviour = {};
    record.deathBehaviour = {};
    record.scorePanel = {};
    ASSERT_TRUE(Build());
    EXPECT_EQ(player->GetBehaviour(), nullptr);
    Update();
    PostUpdate();
    // Without a behaviour the player takes no hit and no pick-up.
    EXPECT_EQ(Damage(50), 0u);
    player->Receive(nullptr, AddScoreMessage, 10, 0);
    // With a current behaviour the hit counts again. The record names no hurt behaviour, so the
    // player stays in the start behaviour, but the protection time still begins; without a panel
    // there is no health that could run out.
    player->SetBehaviour(&start);
    EXPECT_EQ(Damage(50), 1u);
    EXPECT_EQ(player->GetBehaviour(), &start);
    EXPECT_EQ(player->GetProtection(), CMainActor::kProtectionTicks);
}

TEST_F(MainActorTest, DamagePassesProtectionAndGuardByAmountAndPierce) {
    struct Case {
        const char* name;
        bool protectedFirst;
        int32_t guard;
        int32_t amount;
        uint32_t pierce;
        uintptr_t taken;
    };
    // Both defences give way at an amount of 100: 99 is stopped by a running protection and 100 is
    // not. Piercing gets a hit of 50 past the behaviour's guard, but not past the protection.
    const Case cases[] = {
        {"unprotected", false, 0, 50, 0, 1},        {"protected 99", true, 0, 99, 0, 0},
        {"protected 100", true, 0, 100, 0, 1},      {"guarded", false, 1, 50, 0, 0},
        {"guarded, piercing", false, 1, 50, 1, 1},  {"guarded 100", false, 1, 100, 0, 1},
        {"protected, piercing", true, 0, 50, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Enough health for the largest case, a hit of 1 followed by one of 100, so none of them
        // turns into a death with its different behaviour.
        panel.health = 1000;
        start.guard = c.guard;
        ASSERT_TRUE(Build());
        // The first hit starts the protection and switches to the hurt behaviour, so the start
        // behaviour is set again for the checks below. The 100 ticks bring the protection from 600
        // down to 500, and a restart by the second hit would then be visible as 600.
        if (c.protectedFirst) {
            ASSERT_EQ(Damage(1), 1u);
            player->SetBehaviour(&start);
            Update(kFrameSeconds, 100);
        }
        const int32_t protection = player->GetProtection();
        const int32_t health = panel.health;
        EXPECT_EQ(Damage(c.amount, c.pierce, {1.0f, 2.0f, 3.0f}), c.taken);
        EXPECT_EQ(panel.health, health - (c.taken ? c.amount : 0));
        if (c.taken) {
            EXPECT_EQ(player->GetBehaviour(), &hurt);
            EXPECT_EQ(player->GetVelocity().z, 3.0f);
            // A running protection is not restarted.
            EXPECT_EQ(player->GetProtection(), c.protectedFirst ? protection : CMainActor::kProtectionTicks);
        } else {
            EXPECT_EQ(player->GetBehaviour(), &start);
        }
        // The panel and the doubles live on into the next round, but the player must go, as each
        // round builds a new one under the same key.
        stage.Destroy(player);
    }
}

TEST_F(MainActorTest, ProtectionRunsOutByTicks) {
    ASSERT_TRUE(Build());
    ASSERT_EQ(Damage(1), 1u);
    // Protection counts in ticks and not in seconds: 599 of the 600 ticks leave 1, and a hit is
    // still refused. The next 6 ticks must stop at 0 instead of going on to -5.
    Update(1.0f, 599);
    EXPECT_EQ(player->GetProtection(), 1);
    EXPECT_EQ(Damage(1), 0u);
    Update(kFrameSeconds, kFrameTicks);
    EXPECT_EQ(player->GetProtection(), 0);
    EXPECT_EQ(Damage(1), 1u);
}

TEST_F(MainActorTest, AFatalHitPlaysTheDeathAndIgnoresEverythingAfter) {
    panel.health = 2;
    ASSERT_TRUE(Build());
    archive::RecordBuilder bytes;
    archive::AppendCharacter(bytes, OneClipCharacter(1.5f));
    // The hit brings its own character, which the player shows while it dies in place of the one
    // from its record. It is bound from record bytes, with the arena as the place for its objects.
    ObjectArena arena;
    std::string error;
    CCharacter fatal;
    ASSERT_TRUE(fatal.Bind(ByteView(bytes.GetBytes().data(), bytes.GetSize()), arena, error)) << error;
    DamageRecord hit;
    hit.amount = 2;
    hit.fatalCharacter = &fatal;
    EXPECT_EQ(player->Receive(nullptr, TouchDamageMessage, reinterpret_cast<uintptr_t>(&hit), 0), 1u);
    EXPECT_EQ(panel.lives, 1);
    EXPECT_EQ(player->GetBehaviour(), &death);
    EXPECT_EQ(player->GetCharacter(), &fatal);
    // A fatal hit starts no protection, so the refusals below come from the death itself.
    EXPECT_EQ(player->GetProtection(), 0);

    const int32_t score = panel.score;
    const int32_t lives = panel.lives;
    player->Receive(nullptr, AddScoreMessage, 10, 0);
    player->Receive(nullptr, AddHealthMessage, 1, 0);
    player->Receive(nullptr, AddLifeMessage, 1, 0);
    EXPECT_EQ(panel.score, score);
    EXPECT_EQ(panel.health, 0);
    EXPECT_EQ(panel.lives, lives);
    // An amount of 100 would get through protection and guard, so the refusal shows that a dead
    // player takes no hit of any strength.
    EXPECT_EQ(Damage(100), 0u);
    EXPECT_TRUE(extraLife.messages.empty());
}

// A fatal hit, then the death behaviour asks to switch: the timer runs 3 seconds once, then a life left
// restores the checkpoint and none left sends the scene controller two scenes on.
TEST_F(MainActorTest, TheDeathTimerEndsInARestoreOrTheSceneTwoOn) {
    for (const int32_t livesLeft : {1, 0}) {
        SCOPED_TRACE(livesLeft);
        panel.health = 1;
        // The fatal hit takes one life itself, so the panel starts with one more than the round
        // wants left: 2 becomes 1, and 1 becomes 0.
        panel.lives = livesLeft + 1;
        scene.fades.clear();
        scene.gotoScenes.clear();
        ClientDouble scopeListener;
        Scopes()->Register(&scopeListener, 0);
        ASSERT_TRUE(Build());
        ASSERT_EQ(Damage(1), 1u);
        ASSERT_EQ(player->GetBehaviour(), &death);
        EXPECT_EQ(player->GetDeathTimer(), 0.0f);
        // The request is not carried out: a dead player keeps its death behaviour and takes the
        // request as the sign to start the timer, fade the scene with 1 and switch off its bone
        // collision.
        player->SetBehaviour(&start);
        EXPECT_EQ(player->GetBehaviour(), &death);
        EXPECT_EQ(player->GetDeathTimer(), CMainActor::kDeathSeconds);
        EXPECT_EQ(scene.fades, std::vector<int32_t>{1});
        EXPECT_EQ(player->GetBoneDescriptor().IsEnabled(), 0);
        log.clear();
        Update(1.0f, 300);
        // A second ask does not arm the timer again.
        player->SetBehaviour(&start);
        // The timer started at 3 and one second has passed. Had the second request armed it again,
        // it would stand at 3 here.
        EXPECT_EQ(player->GetDeathTimer(), 2.0f);
        Update(1.0f, 300);
        EXPECT_TRUE(log.empty()) << "the behaviour runs while dying";
        EXPECT_TRUE(scene.gotoScenes.empty());
        Update(1.0f, 300);
        if (livesLeft) {
            // The scope manager takes the whole scene back to its checkpoint.
            EXPECT_NE(std::find(scopeListener.messages.begin(), scopeListener.messages.end(),
                                ScopeCheckpointRestoreMessage),
                      scopeListener.messages.end());
            EXPECT_TRUE(scene.gotoScenes.empty());
        } else {
            EXPECT_TRUE(scopeListener.messages.empty());
            EXPECT_EQ(scene.gotoScenes, std::vector<int32_t>{SceneControlDouble::kIndex + 2});
            // One more second after the end must not send the request a second time.
            Update(1.0f, 300);
            EXPECT_EQ(scene.gotoScenes.size(), 1u);
        }
        // The listener is a local of this round, so it has to leave the scope manager before it is
        // destroyed.
        Scopes()->Unregister(&scopeListener);
        stage.Destroy(player);
    }
}

// Hidden while bit 0x20 of the protection timer is set, so on and off every 32 ticks; drawn steadily while
// dying.
TEST_F(MainActorTest, ProtectionBlinksButDyingDrawsSteadily) {
    record.character.sets[0].parts[0].visual = {kLookEntry};
    record.hitEffects = {archive::Reference{kHitEffectEntry}, {}};
    panel.health = 5;
    ASSERT_TRUE(Build());
    Draw();
    EXPECT_EQ(look.draws, 1);
    ASSERT_EQ(Damage(1), 1u);
    EXPECT_EQ(hitEffect.draws, 1);
    EXPECT_EQ(hitEffect.last.position.z, kStart[2] + CMainActor::kHitEffectHeight);
    const struct {
        int32_t ticks;
        bool drawn;
    } steps[] = {{0, true}, {32, false}, {16, false}, {16, true}, {32, false}};
    // The protection starts at 600, which is 512 + 64 + 16 + 8 and has bit 0x20 clear. The steps
    // bring it to 600, 568, 552, 536 and 504; the bit is set in 568, 552 and 504, so the player is
    // hidden there and drawn at 600 and 536.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.ticks);
        Update(kFrameSeconds, step.ticks);
        const int before = look.draws;
        Draw();
        EXPECT_EQ(look.draws - before, step.drawn ? 1 : 0);
    }
    // The hit of 100 passes the protection and is more than the 4 health left. The protection
    // stays at 504 with its blink bit set, so the draw below would be skipped if dying did not
    // override the blinking.
    ASSERT_EQ(Damage(100), 1u);
    ASSERT_EQ(player->GetBehaviour(), &death);
    EXPECT_NE(player->GetProtection() & CMainActor::kBlinkBit, 0);
    const int before = look.draws;
    Draw();
    EXPECT_EQ(look.draws - before, 1);
}

TEST_F(MainActorTest, PickUpsReachTheScorePanel) {
    ASSERT_TRUE(Build());
    player->Receive(nullptr, AddScoreMessage, 25, 0);
    player->Receive(nullptr, AddHealthMessage, 2, 0);
    player->Receive(nullptr, AddLifeMessage, 1, 0);
    // The panel double starts with a score of 0, 3 health and 2 lives: 0 + 25, 3 + 2 and 2 + 1.
    // The extra life is also reported to the client named in the record.
    EXPECT_EQ(panel.score, 25);
    EXPECT_EQ(panel.health, 5);
    EXPECT_EQ(panel.lives, 3);
    ASSERT_EQ(extraLife.messages, std::vector<uint32_t>{EventFireMessage});
    EXPECT_EQ(extraLife.senders[0], static_cast<IRVUnknown*>(player));
}

TEST_F(MainActorTest, CheckpointKeepsPositionAndYawAndRestoresStanding) {
    ASSERT_TRUE(Build());
    player->GetPosition() = Vector3{10.0f, 20.0f, 30.0f};
    player->GetHeading().SetYaw(0.125f);
    Update();
    std::array<uint8_t, 64> buffer{};
    ASSERT_EQ(player->Receive(nullptr, SaveStateMessage, reinterpret_cast<uintptr_t>(buffer.data()), 1), 28u);

    // Everything a restore has to undo is changed here: place, yaw, speed, and through the hit
    // also the behaviour and the protection.
    player->GetPosition() = Vector3{-5.0f, -5.0f, 500.0f};
    player->GetHeading().SetYaw(0.5f);
    player->SetCurrentSpeed(2.0f);
    ASSERT_EQ(Damage(1), 1u);
    player->Receive(nullptr, RestoreStateMessage, reinterpret_cast<uintptr_t>(buffer.data()), 0);
    const Vector3& at = player->GetPosition();
    // The player comes back 25 (restoreHeight) above the saved height, 30 + 25 = 55, while its
    // previous position stays at the saved 30.
    EXPECT_EQ((std::array{at.x, at.y, at.z}), (std::array{10.0f, 20.0f, 55.0f}));
    EXPECT_EQ(player->GetPreviousPosition().z, 30.0f);
    EXPECT_EQ(player->GetHeading().GetYaw(), 0.125f);
    EXPECT_EQ(player->IsOnGround(), 1);
    EXPECT_EQ(player->GetBehaviour(), &start);
    EXPECT_EQ(player->GetProtection(), 0);
    EXPECT_EQ(player->GetCurrentSpeed(), 0.0f);
    EXPECT_EQ(player->GetTransform()->position.z, 55.0f);

    // Without a record the player only resets.
    player->Receive(nullptr, RestoreStateMessage, 0, 0);
    // The plain reset puts the player at its start height of 50, without the 25 added for a
    // checkpoint.
    EXPECT_EQ(player->GetPosition().z, kStart[2]);
}

TEST_F(MainActorTest, SteepOrSlipperyGroundSlidesThePlayerAndRemovesTheUphillPart) {
    struct Case {
        const char* name;
        Vector3 normal;
        Vector3 step;
        bool slides;
    };
    // Tilted toward +x: downhill is +x.
    const float nz = 0.7f;
    const float nx = std::sqrt(1.0f - nz * nz);
    const Case cases[] = {
        {"standing on a steep slope", {nx, 0.0f, nz}, {}, true},
        {"walking uphill", {nx, 0.0f, nz}, {-4.0f, 3.0f, 0.0f}, true},
        {"walking downhill", {nx, 0.0f, nz}, {4.0f, 0.0f, 0.0f}, true},
        {"gentle slope", {0.6f, 0.0f, 0.8f}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Build());
        start.step = c.step;
        BodyState& body = player->GetBodyState();
        body.groundNormal = c.normal;
        // The ground is put at the player's own height, so that it counts as standing on the
        // slope.
        body.groundZ = kStart[2];
        Update();
        const Vector3 moved{player->GetPosition().x - kStart[0], player->GetPosition().y - kStart[1],
                            player->GetPosition().z - kStart[2]};
        if (!c.slides) {
            EXPECT_EQ(moved.x, c.step.x);
            EXPECT_EQ(moved.z, 0.0f);
        } else {
            // For this unit normal the tilt is 1 - 0.7 * 0.7 = 0.51, and the slide is 750 * 0.02 =
            // 15. The player moves along (nx * nz, 0, -nx * nx), which lies in the slope, scaled
            // by 0.51 * 15: about 3.82 in x and -3.90 in z. Walking uphill loses its x step of -4
            // but keeps its y step of 3.
            const float tilt = c.normal.x * c.normal.x;
            const float slide = 750.0f * kFrameSeconds;
            const float kept = c.step.x < 0.0f ? 0.0f : c.step.x;
            EXPECT_FLOAT_EQ(moved.x, kept + c.normal.x * c.normal.z * tilt * slide);
            EXPECT_FLOAT_EQ(moved.y, c.step.y);
            EXPECT_FLOAT_EQ(moved.z, -tilt * tilt * slide);
        }
        stage.Destroy(player);
        start.step = {};
    }
}

TEST_F(MainActorTest, ACeilingPushesThePlayerDownUnlessThatPutsItBelowTheGround) {
    struct Case {
        float groundZ;
        float expectedZ;
    };
    // Head height 40: a ceiling at 80 puts the position at 80 - 42 = 38.
    for (const Case& c : {Case{0.0f, 38.0f}, Case{45.0f, kStart[2]}}) {
        SCOPED_TRACE(c.groundZ);
        ASSERT_TRUE(Build());
        Update();
        BodyState& body = player->GetBodyState();
        body.headHeight = 40.0f;
        body.ceilingZ = 80.0f;
        body.groundZ = c.groundZ;
        player->GetVelocity().z = 5.0f;
        PostUpdate();
        EXPECT_EQ(player->GetPosition().z, c.expectedZ);
        EXPECT_EQ(player->GetVelocity().z, c.expectedZ == kStart[2] ? 5.0f : 0.0f);
        EXPECT_EQ(player->GetTransform()->position.z, c.expectedZ);
        stage.Destroy(player);
    }
}

TEST_F(MainActorTest, DamagingGroundHurtsOnlyWhileStoodOn) {
    GroundSurface lava;
    // The fraction is cut off and not rounded: 2.9 takes 2 health, which leaves 8 of 10.
    lava.damage = 2.9f;
    for (const float height : {0.0f, 10.0f}) {
        SCOPED_TRACE(height);
        panel.health = 10;
        ASSERT_TRUE(Build());
        player->GetBodyState().surface = &lava;
        player->GetPosition().z += height;
        PostUpdate();
        EXPECT_EQ(panel.health, height == 0.0f ? 8 : 10);
        stage.Destroy(player);
    }
}

TEST_F(MainActorTest, AttackingBonesDealContactDamageToTheOtherOwner) {
    ASSERT_TRUE(Build());
    CBoxCollD attacking;
    attacking.SetCategory(CMainActor::kAttackCategory | 1);
    CBoxCollD plain;
    plain.SetCategory(1);
    CBoxCollD other;
    struct Case {
        const char* name;
        ICollD* own;
        IRVUnknown* sender;
        bool dealt;
    };
    ClientDouble target;
    // The three cases differ in the player's own bone and in the sender. The last one has an
    // attacking bone and a valid other owner in the record, and still nothing is dealt, because
    // the message came without a sender.
    const Case cases[] = {
        {"attacking bone", &attacking, &target, true},
        {"plain bone", &plain, &target, false},
        {"no sender", &attacking, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        target.messages.clear();
        ContactRecord contact{c.own, &target, &other};
        player->Receive(c.sender, ContactMessage, reinterpret_cast<uintptr_t>(&contact), 0);
        ASSERT_EQ(target.messages.size(), c.dealt ? 1u : 0u);
        if (c.dealt) {
            EXPECT_EQ(target.messages[0], DamageMessage);
            EXPECT_EQ(target.damage.amount, 7);
            // The hit carries the player's current serial, which changes with a call of
            // SetBehaviour, even one for the same behaviour.
            EXPECT_EQ(target.damage.serial, player->GetHitSerial());
            EXPECT_EQ(target.damage.touched, &other);
        }
    }
}

TEST_F(MainActorTest, MessagesOfTheWorldReachPadHeadingBodyAndBehaviour) {
    ASSERT_TRUE(Build());
    Vector3 bounce{0.0f, 0.0f, 9.0f};
    player->Receive(nullptr, BounceMessage, reinterpret_cast<uintptr_t>(&bounce), 0);
    ASSERT_EQ(start.bounces.size(), 1u);
    EXPECT_EQ(start.bounces[0].z, 9.0f);

    Vector3 resolved{1.0f, 2.0f, 3.0f};
    player->Receive(nullptr, BodyPositionMessage, reinterpret_cast<uintptr_t>(&resolved), 0);
    EXPECT_EQ(player->GetPosition().y, 2.0f);

    float turns = 0.125f;
    player->Receive(nullptr, PlatformCarryMessage, reinterpret_cast<uintptr_t>(&turns), 0);
    // The message turns the player by a share of a turn on top of its own yaw: 0.25 + 0.125 =
    // 0.375.
    EXPECT_FLOAT_EQ(player->GetHeading().GetYaw(), kStartYaw + turns);

    player->Receive(nullptr, SceneActiveMessage, 0, 0);
    EXPECT_EQ(scene.fades, std::vector<int32_t>{0});

    // Switching to the current behaviour renews only the hit serial.
    const uint32_t serial = player->GetHitSerial();
    player->SetBehaviour(&start);
    EXPECT_NE(player->GetHitSerial(), serial);
    EXPECT_TRUE(log.empty());
    player->SetBehaviour(&hurt);
    EXPECT_EQ(log, (std::vector<std::string>{"start:leave", "hurt:enter"}));
}

TEST_F(MainActorTest, PlayAnimationTakesTheClipLengthOrItsTravel) {
    record.character = OneClipCharacter(0.5f, true);
    ASSERT_TRUE(Build());
    CPhaseRamp& ramp = player->GetAnimationRamp();
    // A distance clip runs over its travel (30, 40, 0): 50 units.
    player->PlayAnimation(1, 1, -1.0f, nullptr);
    EXPECT_EQ(player->GetMainCharacter()->GetCurrentSet(), 1);
    ramp.Advance(25.0f);
    EXPECT_FLOAT_EQ(ramp.GetPhase(), 0.5f);
    // Without restart it goes on from the current phase, clamped at the end.
    player->PlayAnimation(0, 0, 2.0f, nullptr);
    EXPECT_FLOAT_EQ(ramp.GetPhase(), 0.5f);
    ramp.Advance(5.0f);
    // Over the old travel of 50, five more units would reach just 0.6. The full 1.0 shows that the
    // travel no longer sets the length.
    EXPECT_EQ(ramp.GetPhase(), 1.0f);
}

} // namespace
