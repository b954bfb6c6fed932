// End to end: the demo race in the engine with the software renderer. The sleds wait for the countdown, then
// the player's sled is driven round the track with the scripted keyboard until the race panel ends the race.
#include "tools/demo/DemoRace.h"
#include "game/front/panel/ScorePanelRace.h"
#include "game/world/camera/OneSplineCam.h"
#include "game/world/race/AISled.h"
#include "game/world/race/MainActorSled.h"
#include "platform/display/HeadlessDisplay.h"
#include "render_soft/surface/SoftSurfaceBuilder.h"
#include "tests/game/DemoKeys.h"
#include "tests/game/DemoLevelEngine.h"
#include "tests/support/HeadlessSoftScreen.h"

#include <array>
#include <cmath>
#include <set>
#include <string>

namespace {

// Long frames and the small frame buffer keep the race quick under the sanitizers.
constexpr uint32_t kFrameMilliseconds = 100;
constexpr double kPi = 3.141592653589793;

class DemoRaceTest : public ::testing::Test {
protected:
    template <typename T>
    T* Entry(uint16_t entry) {
        return race.Entry<T>(entry);
    }
    CAbstractSled* Sled(int32_t racer) {
        return Entry<CAbstractSled>(static_cast<uint16_t>(demo::kRaceFirstSledEntry + racer));
    }
    void Frames(int count) { race.Frames(count, kFrameMilliseconds); }

    // Holds the key down while wanted, up otherwise, pressing and releasing only on a change.
    void Hold(uint8_t key, bool wanted) {
        if (wanted != (held_.count(key) > 0)) {
            if (wanted) {
                race.keyboard.Press(key);
                held_.insert(key);
            } else {
                race.keyboard.Release(key);
                held_.erase(key);
            }
        }
    }

    // Steers toward the tangent of the track's circle at the sled, turned inward or outward by how far the
    // sled is off the circle.
    void Drive(CAbstractSled& sled) {
        const Vector3& at = sled.GetTransform()->position;
        const double around = std::atan2(at.y, at.x);
        const double off = (std::hypot(at.x, at.y) - demo::kRaceTrackRadius) / 2000.0;
        const double wanted = around + kPi / 2.0 + std::clamp(off, -0.5, 0.5);
        const double heading = 2.0 * kPi * (sled.GetYaw() - 0.25);
        const double error = std::remainder(wanted - heading, 2.0 * kPi);
        Hold(kKeyLeft, error > 0.03);
        Hold(kKeyRight, error < -0.03);
        Hold(kKeySpace, true);
    }

    platform::HeadlessDisplay* display = nullptr; // owned by the graphics engine
    CSoftSurfaceBuilder surfaces;
    DemoLevelEngine race{[this] { return MakeHeadlessSoftFrame(SoftFrameSize::Size320x240, display); },
                         surfaces};

private:
    std::set<uint8_t> held_;
};

TEST_F(DemoRaceTest, TheSledsWaitForTheCountdownThenThePlayerRacesThreeLapsToTheEnd) {
    ASSERT_NO_FATAL_FAILURE(race.Enter("race"));
    auto* panel = Entry<CScorePanelRace>(demo::kRacePanelEntry);
    auto* camera = Entry<C1SplineCam>(demo::kRaceCameraEntry);
    ASSERT_TRUE(panel && camera) << race.traces.Text();
    std::array<CAbstractSled*, 4> sleds{};
    for (int32_t racer = 0; racer < 4; ++racer) {
        sleds[static_cast<size_t>(racer)] = Sled(racer);
        ASSERT_TRUE(sleds[static_cast<size_t>(racer)]) << racer << race.traces.Text();
    }
    CAbstractSled& player = *sleds[0];
    ASSERT_TRUE(dynamic_cast<CMainActorSled*>(&player));

    // Four seconds into the countdown everyone still stands on the start line.
    Hold(kKeySpace, true);
    Frames(40);
    for (CAbstractSled* sled : sleds) {
        EXPECT_TRUE(sled->IsWoken());
        EXPECT_TRUE(sled->IsHeld());
        EXPECT_TRUE(sled->HasLeadGround()) << "drawn on the start line";
        EXPECT_NEAR(sled->GetTransform()->position.y, 0.0f, 1e-3f);
    }
    EXPECT_LT(panel->GetPlayTime(), 0.0f);
    // The sled ahead of the camera fills the centre of the screen.
    EXPECT_NE(ScreenPixel(*display, 320, 240), 0);

    int frames = 0;
    while (!panel->IsRaceOver() && frames < 2000) {
        Drive(player);
        Frames(1);
        ++frames;
    }
    ASSERT_TRUE(panel->IsRaceOver()) << "progress " << player.GetRaceProgress();
    for (CAbstractSled* sled : sleds) {
        EXPECT_FALSE(sled->IsHeld());
    }
    EXPECT_GE(player.GetRaceProgress(), 3.0f);
    EXPECT_EQ(panel->GetPlayerLap(), 3);
    // The race time ran from the start and stops with the race.
    const float raceTime = panel->GetPlayTime();
    EXPECT_NEAR(raceTime, static_cast<float>(frames) * kFrameMilliseconds / 1000.0f - 1.0f, 2.0f);
    Frames(10);
    EXPECT_EQ(panel->GetPlayTime(), raceTime);

    // The places: the player's is its finish; every computer sled ran its laps too.
    std::set<int32_t> places;
    for (int32_t place = 0; place < 4; ++place) {
        places.insert(panel->GetRacerAt(place));
    }
    EXPECT_EQ(places, (std::set<int32_t>{0, 1, 2, 3}));
    for (int32_t racer = 1; racer < 4; ++racer) {
        EXPECT_GT(sleds[static_cast<size_t>(racer)]->GetRaceProgress(), 1.5f) << racer;
    }
}

} // namespace
