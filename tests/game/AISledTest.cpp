/*
 * Computer sleds are put on the track and stepped frame by frame while the tests read their boost,
 * wanted speed, pace, steering and progress. SledStage supplies the sleds, the path and the
 * stepping: a sled is made with Computer or Player, passed to Enter, and then driven with Frame or
 * Run. Sleds made inside a loop are destroyed at its end, so the next case begins with new ones.
 */
#include "tests/game/SledStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using AISledTest = SledStage;

TEST_F(AISledTest, BoostAndWantedSpeedByDifficultyAndRacer) {
    struct Case {
        uint16_t difficulty;
        int32_t racer;
        float boost;
        float speedFactor;
    };
    const Case cases[] = {{0, 1, 16.0f, 0.29f}, {0, 2, 20.0f, 0.33f}, {0, 3, 12.0f, 0.38f},
                          {1, 1, 20.0f, 0.39f}, {1, 3, 15.0f, 0.52f}, {2, 2, 28.0f, 0.57f},
                          {2, 3, 20.0f, 0.66f}};
    for (const Case& c : cases) {
        state.SetDifficulty(c.difficulty);
        CAISled* sled = Computer(c.racer);
        EXPECT_EQ(sled->GetBoostTime(), c.boost) << c.difficulty << " " << c.racer;
        // Entering with false leaves the sled held, so its boost must still be full after Run.
        Enter(sled, false);
        Run(sled, 1.0f);
        EXPECT_EQ(sled->GetBoostTime(), c.boost) << "the boost waits for the start";
        EXPECT_TRUE(sled->HasLeadGround()) << "a held computer sled stands on its ground and is drawn";
        // Without a rival the wanted speed is the line's length scale x the factor x 18.
        Vector3 tangent;
        TrackPath().GetTangent(TrackPath().FindNearestParameter(sled->GetTransform()->position, 0.0f),
                               tangent);
        const float scale = std::sqrt(Vector3LengthSquared(tangent));
        // Dividing by the scale and 18 leaves the bare factor. For difficulty 0 and racer 1 that
        // is 0.29, a wanted speed of 5.22 times the scale.
        EXPECT_NEAR(sled->GetTargetSpeed() / (scale * 18.0f), c.speedFactor, 1e-3f)
            << c.difficulty << " " << c.racer;
        stage.Destroy(sled);
    }
}

TEST_F(AISledTest, PaceFollowsTheLeadOfTheRival) {
    struct Case {
        float rival;
        float own;
        float factor;
    };
    // Positions are path parameters. A rival 0.20 ahead gives full pace, one 0.05 ahead gives
    // half, and one level or behind gives none, never a negative factor.
    const Case cases[] = {
        {0.40f, 0.20f, 1.0f}, {0.25f, 0.20f, 0.5f}, {0.20f, 0.20f, 0.0f}, {0.10f, 0.20f, 0.0f}};
    // The entry handed to the sled rises by one per case, in step with the one rival added to the
    // stage per case.
    uint16_t rivalEntry = kFirstFree;
    for (const Case& c : cases) {
        CAISled* rival = Computer(2);
        stage.Add(rival);
        CAISled* sled = Computer(1, rivalEntry++);
        // This sled gets no rival entry, so its pace must stay at 1 wherever the others are.
        CAISled* alone = Computer(3);
        // The rival is placed and stepped first, so its position is in force when the sled takes
        // its frame. The tiny time step keeps all three practically where they were put.
        for (auto [which, at] :
             {std::pair{rival, c.rival}, std::pair{sled, c.own}, std::pair{alone, c.own}}) {
            Enter(which);
            which->GetTransform()->position = TrackPoint(at);
            Frame(which, 0.0001f);
        }
        EXPECT_NEAR(sled->GetPaceFactor(), c.factor, 0.02f) << c.rival << " " << c.own;
        EXPECT_EQ(alone->GetPaceFactor(), 1.0f);
        stage.Destroy(alone);
        stage.Destroy(sled);
        stage.Destroy(rival);
    }
}

TEST_F(AISledTest, SledLevelWithItsRivalAfterTheBoostBrakesWhenMovingAndOtherwiseCoasts) {
    // The rival waits at the start line for ever.
    CMainActorSled* rival = Player();
    stage.Add(rival);
    Enter(rival, false);
    CAISled* sled = Computer(3, static_cast<uint16_t>(kFirstFree));
    Enter(sled);
    int braked = 0;
    int accelerated = 0;
    for (int frame = 0; frame < 1000; ++frame) {
        // Read before the frame, because the boost can run out during it; a frame that began with
        // boost is left out of the checks.
        const bool boosting = sled->GetBoostTime() > 0.0f;
        Frame(sled, 0.02f);
        if (boosting) {
            continue;
        }
        EXPECT_GE(sled->GetRaceProgress(), rival->GetRaceProgress());
        EXPECT_EQ(sled->GetTargetSpeed(), 0.0f);
        if (sled->GetThrottle() > 0.0f) {
            ++accelerated;
        }
        if (sled->GetDrag() > 0.4f) {
            ++braked;
            EXPECT_GT(sled->GetSpeed(), 0.0f);
        }
    }
    EXPECT_EQ(accelerated, 0);
    // At least one braking frame is required, or the speed check inside the loop might never have
    // run.
    EXPECT_GT(braked, 0);
}

TEST_F(AISledTest, ComputerSledsFollowTheirRacingLineAtEachDifficulty) {
    for (uint16_t difficulty = 0; difficulty < 3; ++difficulty) {
        state.SetDifficulty(difficulty);
        for (int32_t racer = 1; racer <= 3; ++racer) {
            CAISled* sled = Computer(racer);
            Enter(sled);
            float farthest = 0.0f;
            float parameter = 0.0f;
            for (int frame = 0; frame < 3000; ++frame) {
                Frame(sled, 0.02f);
                const Vector3& at = sled->GetTransform()->position;
                // The search starts from the previous frame's result, so it follows the sled along
                // the line.
                parameter = TrackPath().FindNearestParameter(at, parameter);
                Vector3 offset;
                Vector3Subtract(offset, TrackPoint(parameter), at);
                farthest = std::max(farthest, std::sqrt(Vector3LengthSquared(offset)));
            }
            // A minute of racing around a track of 160000 units a lap.
            EXPECT_GE(sled->GetLaps(), 2) << difficulty << " " << racer;
            // The longest boost keeps a sled longest at top speed, where it runs widest in the corners.
            EXPECT_LT(farthest, 2500.0f) << difficulty << " " << racer;
            EXPECT_NEAR(panel.progress[racer], sled->GetRaceProgress(), 1e-6f);
            stage.Destroy(sled);
        }
    }
}

TEST_F(AISledTest, SledOffItsLineSteersBackTowardItOnlyBeyondAHundredUnits) {
    struct Case {
        float beside; // + left of the line (toward +y)
        int32_t steer;
    };
    // The line's middle of its first side runs along +x at y = -kSide / 8, where the sleds start facing +x.
    const Case cases[] = {{50.0f, 0},      {-50.0f, 0},   {120.0f, 120},
                          {-120.0f, -120}, {600.0f, 128}, {-600.0f, -128}};
    for (const Case& c : cases) {
        CAISled* sled = Computer(1);
        Enter(sled);
        sled->GetTransform()->position = Vector3{kSide / 2.0f, -kSide / 8.0f + c.beside, 0.0f};
        // The very short frame makes the sled steer from the position just set, before it can move
        // noticeably.
        Frame(sled, 0.001f);
        EXPECT_NEAR(sled->GetSteerInput(), c.steer, 10) << c.beside;
        stage.Destroy(sled);
    }
}

} // namespace
