/*
 * Drives player and computer sleds with messages and a scripted pad, then compares speed, yaw,
 * sounds, vibration and race progress with values worked out by hand. A typical test builds a
 * sled, enters it, runs one settling frame, sets a velocity, position or button, and runs the
 * frame under test. Angles are in turns, so a yaw of 0.25 is a quarter circle. Where a test loops
 * over cases on one stage, it destroys the sled and releases the pad between them, because pad,
 * ground and difficulty are shared by all sleds of that stage.
 */
#include "tests/game/SledStage.h"

#include "devices/input/PadState.h"
#include "game/world/collision/AxisBoxCollD.h"
#include "graphics/character/Character.h"
#include "graphics/effects/Emitter.h"
#include "tests/game/StandingActor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using SledTest = SledStage;

// Records every rate it is given in call order, so a test can check the sequence and not just the
// final value.
class SprayDouble final : public IEmitter, public CResourceObject {
public:
    int32_t GetTypeCode() const override { return 0; }
    int32_t Emit(const ObjectTransform&, const ObjectTransform&) override { return 0; }
    void SetTarget(IRVFXEnviroment*) override {}
    uint8_t GetBurstFlag() const override { return 0; }
    float GetEmitterValue() const override { return 0.0f; }
    void SetSpawnRadius(float) override {}
    void SetRate(float value) override { rates.push_back(value); }

    std::vector<float> rates;
};

// A visual that is not an IEmitter, for the case where the sled must leave the part alone.
class PlainVisual final : public CVisual, public CResourceObject {
public:
    int32_t GetTypeCode() const override { return 0; }
};

// While held, a full second of throttle must not move the sled or shake the pad. After the
// trigger, the bands must appear in rising order, with none skipped or repeated.
TEST_F(SledTest, HeldSledStandsUntilTheStartThenRunsThroughTheSpeedBands) {
    CMainActorSled* sled = Player();
    Enter(sled, false);
    pad.buttons = PadButtonCross;
    Run(sled, 1.0f);
    EXPECT_TRUE(sled->IsHeld());
    EXPECT_EQ(sled->GetTransform()->position.x, 0.0f);
    EXPECT_EQ(pad.Strength(), 0);

    sled->Receive(nullptr, TriggerMessage, 0, 0);
    // Starts with the band at the trigger, so the list holds one more entry than changes, which
    // gets a time only when the band differs from the last one.
    std::vector<SledSpeedBand> bands{sled->GetSpeedBand()};
    std::vector<float> changes;
    float time = 0.0f;
    for (int frame = 0; frame < 500; ++frame) {
        Frame(sled, 0.02f);
        time += 0.02f;
        if (sled->GetSpeedBand() != bands.back()) {
            bands.push_back(sled->GetSpeedBand());
            changes.push_back(time);
        }
    }
    EXPECT_EQ(bands, (std::vector<SledSpeedBand>{SledSpeedBand::Slow, SledSpeedBand::Medium,
                                                 SledSpeedBand::Fast, SledSpeedBand::Top}));
    // Throttle 4000 x 0.75 against drag 0.4: 7500 (1 - e^(-0.4 t)) after t seconds on the ground.
    EXPECT_NEAR(sled->GetSpeed(), 7500.0f * (1.0f - std::exp(-0.4f * 9.98f)), 15.0f);
    EXPECT_GT(sled->GetTransform()->position.x, 1000.0f);
    EXPECT_EQ(pad.Strength(), 200);
    EXPECT_TRUE(sled->GetRunSound().IsPlaying());
    // Fatal on a mismatch, because the lines below index changes up to 2.
    ASSERT_EQ(changes.size(), 3u);
    // The same formula gives about 3005 at 1.28 s and about 6400 at 4.80 s, the speeds near which
    // the first and the last change happen.
    EXPECT_NEAR(changes[0], 1.28f, 0.05f);
    EXPECT_NEAR(changes[2], 4.80f, 0.08f);
}

// The sled brakes as soon as it enters Medium, so its speed falls under the band's limit almost at
// once, yet the shown band must hold for half a second after the previous change.
TEST_F(SledTest, BandChangeWaitsHalfASecondAndBrakingBelowTheFirstBandShowsNoBrakeBand) {
    CMainActorSled* sled = Player();
    Enter(sled);
    pad.buttons = PadButtonCross;
    while (sled->GetSpeedBand() == SledSpeedBand::Slow) {
        Frame(sled, 0.02f);
    }
    pad.buttons = PadButtonSquare;
    float held = 0.0f;
    // The loop ends at the first band other than Medium, so finding Slow below also proves that
    // Braking was not shown in between. The 2 s bound stops the loop if the band never changes.
    while (sled->GetSpeedBand() == SledSpeedBand::Medium && held < 2.0f) {
        Frame(sled, 0.02f);
        held += 0.02f;
    }
    EXPECT_LT(sled->GetSpeed(), CAbstractSled::kSlowBandSpeed);
    // Half a second is 25 frames of 0.02 s; the limits leave room for a frame or two and for the
    // rounding in the sum.
    EXPECT_GE(held, 0.49f);
    EXPECT_LT(held, 0.56f);
    EXPECT_EQ(sled->GetSpeedBand(), SledSpeedBand::Slow);
}

// Unlike a change between speed bands, the brake band must appear within a single frame.
TEST_F(SledTest, BrakingAtSpeedShowsTheBrakeBandAndDriver) {
    CMainActorSled* sled = Player();
    Enter(sled);
    pad.buttons = PadButtonCross;
    // After 8 s the speed formula gives about 7190, well inside the top band.
    Run(sled, 8.0f);
    ASSERT_EQ(sled->GetSpeedBand(), SledSpeedBand::Top);
    pad.buttons = PadButtonSquare | PadButtonCross;
    Frame(sled, 0.02f);
    EXPECT_EQ(sled->GetSpeedBand(), SledSpeedBand::Braking);
    EXPECT_EQ(sled->GetDriver()->GetCurrentSet(), 2);
    EXPECT_EQ(sled->GetLead()->GetCurrentSet(), 4);
    // Square with cross pushes and does not drive.
    const float before = sled->GetSpeed();
    Run(sled, 0.2f);
    // Drag of 0.4 alone would leave about 92% of the speed after 0.2 s, so falling under 70% shows
    // that the brake works even with cross held.
    EXPECT_LT(sled->GetSpeed(), before * 0.7f);
}

TEST_F(SledTest, LapsCountAcrossTheStartLineOnceEachWay) {
    CMainActorSled* sled = Player();
    Enter(sled);
    struct Step {
        float parameter;
        int32_t laps;
    };
    // The steps build on each other and must stay in order. The stops at 0.3 and 0.7 matter: going
    // straight from 0.05 to 0.95 would read as crossing the line backwards.
    const Step steps[] = {{0.5f, 0}, {0.95f, 0}, {0.05f, 1}, {0.95f, 0}, {0.05f, 1},
                          {0.3f, 1}, {0.7f, 1},  {0.95f, 1}, {0.05f, 2}, {0.5f, 2}};
    for (const Step& step : steps) {
        sled->GetTransform()->position = TrackPoint(step.parameter);
        *sled->GetVelocity() = Vector3{};
        // With no velocity and a tiny frame the sled stays where it was put, so the reported
        // progress is laps plus parameter, for example 2 + 0.05 = 2.05.
        Frame(sled, 0.0001f);
        EXPECT_EQ(sled->GetLaps(), step.laps) << step.parameter;
        EXPECT_NEAR(panel.progress[0], static_cast<float>(step.laps) + step.parameter, 0.01f);
    }
}

// With dt taken as 0, x stays at 100 instead of moving on by 1500. The ground still acts in such a
// frame: the sled placed at z = -50 is lifted to height 0.
TEST_F(SledTest, FrameLongerThanASecondCountsAsNoTime) {
    CMainActorSled* sled = Player();
    Enter(sled);
    Frame(sled, 0.02f);
    *sled->GetVelocity() = Vector3{1000.0f, 0.0f, 0.0f};
    sled->GetTransform()->position = Vector3{100.0f, 0.0f, -50.0f};
    Frame(sled, 1.5f);
    EXPECT_EQ(sled->GetVelocity()->x, 1000.0f);
    EXPECT_EQ(sled->GetVelocity()->z, 0.0f);
    EXPECT_EQ(sled->GetTransform()->position.x, 100.0f);
    EXPECT_EQ(sled->GetTransform()->position.z, 0.0f);
    EXPECT_EQ(sled->GetLastFrameSeconds(), 0.0f);
}

// The sled faces +x, so a velocity along y is pure side drift. The boosted sled must lose all of
// it in one frame.
TEST_F(SledTest, SideGripByDifficultyAndSurfaceAndBoostRemovesAllDrift) {
    struct Case {
        uint16_t difficulty;
        int32_t surface;
        float expectedSide;
    };
    // Side speed 1000 for 0.05 s: loses grip x surface factor x 1000 x 0.05.
    const Case cases[] = {{0, 1, 800.0f}, {1, 1, 825.0f}, {2, 1, 860.0f}, {0, 2, 500.0f}, {2, 2, 650.0f}};
    for (const Case& c : cases) {
        state.SetDifficulty(c.difficulty);
        ground.entryId = c.surface;
        CMainActorSled* sled = Player();
        Enter(sled);
        Frame(sled, 0.02f);
        *sled->GetVelocity() = Vector3{0.0f, 1000.0f, 0.0f};
        Frame(sled, 0.05f);
        EXPECT_NEAR(sled->GetVelocity()->y, c.expectedSide, 0.5f) << c.difficulty << " " << c.surface;
        stage.Destroy(sled);
    }
    // Back to the starting values, so that the boosted sled is not measured with the last case's
    // settings.
    state.SetDifficulty(0);
    ground.entryId = 1;
    CAISled* boosted = Computer(1);
    Enter(boosted);
    Frame(boosted, 0.02f);
    ASSERT_GT(boosted->GetBoostTime(), 0.0f);
    *boosted->GetVelocity() = Vector3{0.0f, 1000.0f, 0.0f};
    Vector3 heading;
    // Taken before the frame, as the sled may turn during it. The local forward axis is -y.
    Matrix33MulVector(heading, boosted->GetTransform()->rotation, Vector3{0.0f, -1.0f, 0.0f});
    Frame(boosted, 0.05f);
    // Nothing is left across the heading of the step.
    const Vector3& v = *boosted->GetVelocity();
    // This is the cross product of heading and velocity in the ground plane; it is 0 when the two
    // are parallel.
    EXPECT_NEAR(heading.x * v.y - heading.y * v.x, 0.0f, 0.01f);
}

// Buttons count as a full 128 and the stick as its distance from 128. Difficulty 2 scales both by
// 0.9 and drops the fraction.
TEST_F(SledTest, PadSteersByDifficultyWithAStickDeadZone) {
    struct Case {
        uint16_t difficulty;
        uint32_t buttons;
        uint8_t stickX;
        int32_t input; // 0: no steering
    };
    // For 128 x 0.9 = 115.2 the input is 115, and for stick 117, 11 x 0.9 = 9.9 gives 9. A stick
    // 10 off centre is ignored and 11 is not. Left wins over right and over the stick.
    const Case cases[] = {{2, PadButtonLeft, 128, -115},
                          {0, PadButtonLeft, 128, -128},
                          {1, PadButtonRight, 128, 128},
                          {2, PadButtonLeft | PadButtonRight, 200, -115},
                          {0, 0, 138, 0},
                          {0, 0, 139, 11},
                          {2, 0, 117, -9},
                          {1, 0, 0, -128}};
    const float dt = 0.02f;
    for (const Case& c : cases) {
        state.SetDifficulty(c.difficulty);
        CMainActorSled* sled = Player();
        Enter(sled);
        Frame(sled, dt);
        pad.buttons = c.buttons;
        pad.analog[0] = c.stickX;
        const float before = sled->GetYaw();
        Frame(sled, dt);
        // The turn grows with the square of the input: 128 gives 16384 / 23000 x 0.02, about
        // 0.0142 turns in a frame. Squaring loses the sign, so the next line restores the
        // direction; steering right lowers the yaw.
        const float turn = static_cast<float>(c.input * c.input) / 23000.0f * dt;
        const float expected = c.input > 0 ? before - turn : before + turn;
        EXPECT_NEAR(sled->GetYaw(), expected, 1e-6f) << c.input;
        EXPECT_EQ(sled->GetDriver()->GetCurrentSet(), c.input == 0 ? 0 : (c.input > 0 ? 3 : 4)) << c.input;
        // The pad is shared, and a button left down would already steer the next sled in its
        // settling frame.
        pad.buttons = 0;
        pad.analog[0] = 128;
        stage.Destroy(sled);
    }
}

// A direct Steer(0) shows set 4, the same as steering left, whereas a frame without pad input
// shows set 0. Only the yaw is unaffected.
TEST_F(SledTest, SteeringWithNoInputShowsTheDriverAndDoesNotTurn) {
    CMainActorSled* sled = Player();
    Enter(sled);
    Frame(sled, 0.02f);
    const float before = sled->GetYaw();
    sled->Steer(0);
    EXPECT_EQ(sled->GetYaw(), before);
    EXPECT_EQ(sled->GetDriver()->GetCurrentSet(), 4);
}

// The limit is measured from the direction of travel, not from the yaw at which steering began,
// and it applies once IsAligned is true.
TEST_F(SledTest, SteeringNeverTurnsMoreThanATenthAwayFromTheTravelOnceAligned) {
    CMainActorSled* sled = Player();
    Enter(sled);
    Frame(sled, 0.02f);
    // On flat ground the vertical speed is 0 and the alignment is not taken; give it a component.
    *sled->GetVelocity() = Vector3{3000.0f, 0.001f, 0.001f};
    Frame(sled, 0.02f);
    ASSERT_TRUE(sled->IsAligned());
    for (int i = 0; i < 200; ++i) {
        sled->Steer(128);
    }
    // Travel +x is yaw 0.25.
    EXPECT_NEAR(sled->GetYaw(), 0.15f, 1e-4f);
}

// The normal leans acos(0.6), about 0.148 turns, far more than the 0.04 allowed.
TEST_F(SledTest, TiltStaysWithinItsLimitOnSteepGround) {
    ground.normal = Vector3{0.8f, 0.0f, 0.6f};
    CMainActorSled* sled = Player();
    Enter(sled);
    Run(sled, 1.0f);
    // Element 8 is the vertical part of the tilted up axis, so its arc cosine is the angle from
    // upright; dividing by 2 pi gives turns.
    const float tilt = std::acos(sled->GetTilt().m[8]) / 6.2831855f;
    EXPECT_LE(tilt, 0.04f + 1e-5f);
    // The lower side is checked too, since a sled that did not tilt at all would pass the line
    // above.
    EXPECT_NEAR(tilt, 0.04f, 1e-4f);
}

// Frequency is 4 times the speed, and volume reaches 1 at a speed of about 3000. At 1500 they
// would be 6000 and 0.5.
TEST_F(SledTest, RunSoundFollowsTheSpeedAndStopsInTheAirOrWhenPaused) {
    CMainActorSled* sled = Player();
    Enter(sled);
    pad.buttons = PadButtonCross;
    Run(sled, 1.0f);
    IRVSoundInstance& run = sled->GetRunSound();
    EXPECT_TRUE(run.IsPlaying());
    EXPECT_FLOAT_EQ(run.GetFrequency(), sled->GetSpeed() * 4.0f);
    EXPECT_FLOAT_EQ(run.GetVolume(), sled->GetSpeed() * 0.00033333f);
    // A frame of 0 seconds stands for a paused game and must silence the sound even though the
    // sled is still on the ground.
    Frame(sled, 0.0f);
    EXPECT_FALSE(run.IsPlaying());
    // Dropping the ground leaves the sled in the air, which must also switch off the run sounds
    // and the vibration.
    ground.height = -1000.0f;
    pad.buttons = 0;
    Run(sled, 0.2f);
    EXPECT_FALSE(sled->IsOnGround());
    EXPECT_FALSE(sled->AreRunSoundsOn());
    EXPECT_FALSE(run.IsPlaying());
    EXPECT_EQ(pad.Strength(), 0);
}

// The first pass gives part 7 the emitter and the second the plain visual, which the sled must
// accept without trying to set a rate.
TEST_F(SledTest, SprayAtPartSevenFollowsTheBandOnlyWhenItIsAnEmitter) {
    SprayDouble spray;
    PlainVisual plain;
    // The order of these two calls makes them entries 6 and 7, the numbers the loop uses.
    stage.Add(&spray);
    stage.Add(&plain);
    for (const uint16_t visual : {kFirstFree, static_cast<uint16_t>(kFirstFree + 1)}) {
        archive::SledData data = Sled(0);
        // Index 7 exists only with eight parts, so the count and the part list of every set have
        // to grow together.
        data.characters[0].partCount = 8;
        for (archive::PartSetData& set : data.characters[0].sets) {
            set.parts.resize(8);
            set.parts[7].visual = {visual};
        }
        CMainActorSled* sled = Player(data);
        Enter(sled);
        pad.buttons = PadButtonCross;
        while (sled->GetSpeedBand() != SledSpeedBand::Medium) {
            Frame(sled, 0.02f);
        }
        // Taking the ground away turns the run sounds off, and that is what sends the final rate
        // of 0.
        ground.height = -1000.0f;
        Run(sled, 0.1f);
        // The sled goes before the ground is restored, so it cannot land and report another rate.
        stage.Destroy(sled);
        ground.height = 0.0f;
        pad.buttons = 0;
    }
    // The slow band sprays nothing, the next one 5 a second, and none once the run sounds are off.
    ASSERT_GE(spray.rates.size(), 3u);
    EXPECT_EQ(spray.rates.front(), 0.0f);
    EXPECT_NE(std::find(spray.rates.begin(), spray.rates.end(), 5.0f), spray.rates.end());
    EXPECT_EQ(spray.rates.back(), 0.0f);
}

// The horn answers to the change from released to pressed, so holding triangle for several frames
// must sound it once.
TEST_F(SledTest, HornSoundsOncePerPressAndNotForAPressHeldThroughTheWake) {
    CMainActorSled* sled = Player();
    // Pressed before Enter, so the wake already finds the button down and the first frame sees no
    // new press.
    pad.buttons = PadButtonTriangle;
    Enter(sled);
    // Counted after entering and before the first frame, so the start of the run sound falls
    // inside the difference.
    const int before = sounds.plays;
    Frame(sled, 0.02f);
    EXPECT_FALSE(sled->GetHorn().IsPlaying());
    pad.buttons = 0;
    Frame(sled, 0.02f);
    pad.buttons = PadButtonTriangle;
    Frame(sled, 0.02f);
    Frame(sled, 0.02f);
    EXPECT_TRUE(sled->GetHorn().IsPlaying());
    pad.buttons = 0;
    Frame(sled, 0.02f);
    pad.buttons = PadButtonTriangle;
    Frame(sled, 0.02f);
    // Still playing: the second press does not restart it.
    const int horn = sounds.plays - before;
    EXPECT_EQ(horn, 2); // the horn once, the run sound once
}

// The sleds swap the parts of their velocities that lie along the line between their boxes, and
// only while they are closing in.
TEST_F(SledTest, BumpExchangesClosingSpeedOnlyWithAnotherSled) {
    struct Case {
        Vector3 own;
        Vector3 other;
        Vector3 ownAfter;
        Vector3 otherAfter;
    };
    // The other sled stands 500 units ahead along +x.
    const Case cases[] = {
        {{1000, 0, 0}, {-1000, 0, 0}, {-1000, 0, 0}, {1000, 0, 0}}, // head-on: swapped
        {{-1000, 0, 0}, {1000, 0, 0}, {-1000, 0, 0}, {1000, 0, 0}}, // apart: unchanged
        {{1000, 500, 0}, {0, 0, 0}, {0, 500, 0}, {1000, 0, 0}},     // only the part along the line
    };
    CMainActorSled* sled = Player();
    CAISled* other = Computer(1);
    Enter(sled);
    Enter(other);
    Vector3 ownAt{0, 0, 0};
    Vector3 otherAt{500, 0, 0};
    const BoundingBox extent{};
    CAxisBoxCollD ownBox;
    CAxisBoxCollD otherBox;
    // Both sleds are built from the same start entry, so the line of the bump comes from these box
    // positions.
    ownBox.Set(&ownAt, &extent);
    otherBox.Set(&otherAt, &extent);
    for (const Case& c : cases) {
        *sled->GetVelocity() = c.own;
        *other->GetVelocity() = c.other;
        ContactRecord contact{&ownBox, other, &otherBox};
        // One message to one of the two sleds must change both velocities.
        sled->Receive(other, ContactMessage, reinterpret_cast<uintptr_t>(&contact), 0);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR((&sled->GetVelocity()->x)[axis], (&c.ownAfter.x)[axis], 1e-3f);
            EXPECT_NEAR((&other->GetVelocity()->x)[axis], (&c.otherAfter.x)[axis], 1e-3f);
        }
    }
    // No frame has run in this test, so the vibration comes from the contact message itself.
    EXPECT_EQ(pad.Strength(), 200);

    // A toucher that is not a sled keeps its own velocity and gives none.
    StandingActor stone;
    *sled->GetVelocity() = Vector3{1000, 0, 0};
    ContactRecord contact{&ownBox, &stone, &otherBox};
    sled->Receive(&stone, ContactMessage, reinterpret_cast<uintptr_t>(&contact), 0);
    EXPECT_EQ(sled->GetVelocity()->x, 1000.0f);
}

// Difficulty 1 picks the second of the three hit point values, 5. A hit of 2 is ignored while the
// sled is held and leaves 3 after the trigger.
TEST_F(SledTest, ScoreGoesToTheRacePanelAndDamageCountsOnlyWhenRacing) {
    // Set before the sled is built, since the hit points are read right after entering.
    state.SetDifficulty(1);
    archive::SledData data = Sled(0);
    data.hitPoints = {3, 5, 7};
    CMainActorSled* sled = Player(data);
    Enter(sled, false);
    EXPECT_EQ(sled->GetHitPoints(), 5);
    DamageRecord hit;
    hit.amount = 2;
    sled->Receive(nullptr, DamageMessage, reinterpret_cast<uintptr_t>(&hit), 0);
    EXPECT_EQ(sled->GetHitPoints(), 5);
    sled->Receive(nullptr, TriggerMessage, 0, 0);
    sled->Receive(nullptr, DamageMessage, reinterpret_cast<uintptr_t>(&hit), 0);
    EXPECT_EQ(sled->GetHitPoints(), 3);
    sled->Receive(nullptr, AddScoreMessage, 25, 0);
    EXPECT_EQ(panel.score, 25);
    uint32_t id = 0;
    // The base answers its id; the sled itself answers 0 to every message and keeps no checkpoint.
    EXPECT_EQ(sled->CAbstractSled::Receive(nullptr, ActorQueryIdMessage, reinterpret_cast<uintptr_t>(&id), 0),
              1u);
    EXPECT_EQ(id, 0x00020009u);
    // Cleared so that the check below proves the second call wrote the id, although it returned 0.
    id = 0;
    EXPECT_EQ(sled->Receive(nullptr, ActorQueryIdMessage, reinterpret_cast<uintptr_t>(&id), 0), 0u);
    EXPECT_EQ(id, 0x00020009u);
}

// Each case breaks one field of a valid record; Build must then return null and give a reason in
// the error text.
TEST_F(SledTest, RecordsWithoutWhatTheSledNeedsAreRefused) {
    struct Case {
        const char* what;
        bool computer;
        void (*change)(archive::SledData&);
    };
    const Case cases[] = {
        {"player racer 4", false, [](archive::SledData& s) { s.racerIndex = 4; }},
        {"player racer -1", false, [](archive::SledData& s) { s.racerIndex = -1; }},
        {"computer racer 0", true, [](archive::SledData& s) { s.racerIndex = 0; }},
        {"computer racer 4", true, [](archive::SledData& s) { s.racerIndex = 4; }},
        {"no track", false, [](archive::SledData& s) { s.track = {}; }},
        {"no start", true, [](archive::SledData& s) { s.startTransformation = {}; }},
        {"no race panel", false, [](archive::SledData& s) { s.racePanel = {}; }},
    };
    for (const Case& c : cases) {
        archive::SledData data = Sled(c.computer ? 1 : 0);
        c.change(data);
        const archive::RecordBuilder record =
            c.computer ? archive::AISledRecord(data, {kTrack}, {}) : archive::MainActorSledRecord(data, {});
        std::string error;
        const ResourceConstruction construction = stage.Construction(record, c.computer ? 10701 : 10700);
        // The cast gives both branches one pointer type, as the two sled classes do not convert to
        // each other.
        CAbstractSled* sled = c.computer ? static_cast<CAbstractSled*>(CAISled::Build(construction, error))
                                         : CMainActorSled::Build(construction, error);
        EXPECT_EQ(sled, nullptr) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    std::string error;
    // Three driver character offsets that cannot be used: zero, one before the record and one far
    // past its end.
    for (const int32_t offset : {0, -4, 0x7fff0000}) {
        archive::RecordBuilder record = archive::MainActorSledRecord(Sled(0), {});
        record.SetI32(sled_record::kDriverCharacterOffset, offset);
        EXPECT_EQ(CMainActorSled::Build(stage.Construction(record, 10700), error), nullptr) << offset;
    }
    std::vector<uint8_t> shortRecord = archive::MainActorSledRecord(Sled(0), {}).GetBytes();
    // Cut to 1280 bytes, so the record ends before the fields the sled needs.
    shortRecord.resize(0x500);
    EXPECT_EQ(CMainActorSled::Build(stage.Construction(shortRecord, 10700, 0x20009), error), nullptr);
}

// An empty track reference is refused, but one that names an object without a path still yields a
// sled. It is not added to the actor manager's clients, ignores the wake, and must get through a
// frame.
TEST_F(SledTest, TrackWithoutAPathLeavesTheSledUnscheduled) {
    archive::SledData data = Sled(0);
    data.track = {kPanel};
    CMainActorSled* sled = Player(data);
    EXPECT_TRUE(actors.clients.empty());
    Enter(sled);
    EXPECT_FALSE(sled->IsWoken());
    Frame(sled, 0.02f);
}

} // namespace
