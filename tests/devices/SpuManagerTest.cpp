/*
 * Checks how CRVSpuManager drives the CD line of the installed platform mixer and answers
 * interface queries. Setting a level writes both channels of the line, scaled by a balance that
 * the manager takes from the line when it is read. Tests that need a known balance therefore set
 * the line, call GetCDAudioVolume and only then set a level. The engine is reset around each test
 * because the mixer is installed globally.
 */
#include "devices/sound/SpuManager.h"
#include "core/component/EngineReset.h"
#include "tests/devices/SoundFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace sound_test;

constexpr uint32_t kRange = platform::kLineMaximum - platform::kLineMinimum;

class SpuManagerTest : public ::testing::Test {
protected:
    SpuManagerTest() {
        // The reset comes first so that state from an earlier test is gone before this mixer is
        // installed.
        ResetEngine();
        platform::InstallMixer(&mixer);
    }
    // The destructor body runs before members are destroyed, so the mixer still exists during the
    // reset.
    ~SpuManagerTest() override { ResetEngine(); }

    static uint32_t Share(float share) { return static_cast<uint32_t>(share * kRange); }

    platform::Mixer mixer{kRate};
};

TEST_F(SpuManagerTest, StartsWithItsVolumesAndSetsTheLineOnce) {
    CRVSpuManager spu;
    EXPECT_EQ(*spu.GetMasterVolumePtr(), 1.0f);
    EXPECT_EQ(*spu.GetMusicVolumePtr(), 0.8f);
    // Until the first read each channel has half of the level.
    const uint32_t half =
        static_cast<uint32_t>(static_cast<float>(static_cast<uint32_t>(kRange * 0.8f)) * 0.5f);
    EXPECT_EQ(mixer.GetCdLine(), (platform::LineValues{half, half}));
    spu.SetMusicVolume(0.3f);
    spu.SetMasterVolume(0.6f);
    spu.SetOutputMode(1);
    EXPECT_EQ(*spu.GetMusicVolumePtr(), 0.3f);
    EXPECT_EQ(*spu.GetMasterVolumePtr(), 0.6f);
    EXPECT_EQ(spu.GetOutputMode(), 1u);
}

TEST_F(SpuManagerTest, ReadingTakesTheBalanceThatLaterSetsKeep) {
    CRVSpuManager spu;
    // The second channel has half the level of the first. Reading gives 0.6 and keeps that ratio,
    // so setting 0.4 puts the channels at 0.4 and 0.2.
    mixer.SetCdLine({Share(0.6f), Share(0.3f)});
    EXPECT_NEAR(spu.GetCDAudioVolume(), 0.6f, 1e-4);
    spu.SetCDAudioVolume(0.4f);
    const platform::LineValues values = mixer.GetCdLine();
    EXPECT_NEAR(values[0], 0.4 * kRange, 1.0);
    EXPECT_NEAR(values[1], 0.2 * kRange, 1.0);

    // A line at zero has no ratio to take. The read gives 0, and a later full level still puts the
    // second channel at one half.
    mixer.SetCdLine({0, 0});
    EXPECT_EQ(spu.GetCDAudioVolume(), 0.0f);
    spu.SetCDAudioVolume(1.0f);
    EXPECT_NEAR(mixer.GetCdLine()[1], 0.5 * kRange, 2.0);
}

TEST_F(SpuManagerTest, LevelsOutsideTheRangeAreClamped) {
    CRVSpuManager spu;
    mixer.SetCdLine({kRange, kRange});
    // Read only for its effect: with equal channels the balance becomes full on both sides.
    // Without it each channel would get half of the level and 7.0 could not reach kRange.
    spu.GetCDAudioVolume();
    for (float level : {-3.0f, std::numeric_limits<float>::quiet_NaN()}) {
        spu.SetCDAudioVolume(level);
        EXPECT_EQ(mixer.GetCdLine(), (platform::LineValues{0, 0}));
    }
    spu.SetCDAudioVolume(7.0f);
    EXPECT_EQ(mixer.GetCdLine(), (platform::LineValues{kRange, kRange}));
}

TEST_F(SpuManagerTest, WithoutAMixerNothingIsSetAndTheReadGivesOneHalf) {
    platform::InstallMixer(nullptr);
    CRVSpuManager spu;
    spu.SetCDAudioVolume(0.1f);
    EXPECT_EQ(spu.GetCDAudioVolume(), 0.5f);
    // The fixture's mixer is no longer installed, so its line keeps the full level it was created
    // with.
    EXPECT_EQ(mixer.GetCdLine(), (platform::LineValues{kRange, kRange}));
}

TEST_F(SpuManagerTest, TheCdLineIsTheMusicGain) {
    class Steady : public platform::MusicSource {
    public:
        size_t Read(float* out, size_t frames) override {
            // Frames are stereo pairs, hence two floats for each. The constant 0.5 times the line
            // level 0.5 gives the 0.25 expected below.
            std::fill(out, out + 2 * frames, 0.5f);
            return frames;
        }
    };
    CRVSpuManager spu;
    mixer.SetCdLine({kRange, kRange});
    spu.GetCDAudioVolume();
    spu.SetCDAudioVolume(0.5f);
    mixer.SetMusic(std::make_unique<Steady>());
    const std::vector<float> out = Pull(mixer, 1);
    EXPECT_NEAR(out[0], 0.25f, 1e-4);
    EXPECT_NEAR(out[1], 0.25f, 1e-4);
}

TEST_F(SpuManagerTest, AnswersItsInterfaceAndIgnoresMessages) {
    CRVSpuManager spu;
    for (uint32_t id : {IRVUnknownId, IRVClientId, IRVSpuManagerId}) {
        void* out = nullptr;
        EXPECT_EQ(spu.QueryInterface(id, &out), 1);
        // The cast to the interface matters: comparing void pointers needs the address of that
        // base, which can differ from the object's own.
        EXPECT_EQ(out, static_cast<IRVSpuManager*>(&spu));
    }
    // An id that is not supported returns 0, here even with a null result pointer.
    EXPECT_EQ(spu.QueryInterface(IRVSFXManagerId, nullptr), 0);
    EXPECT_EQ(spu.Receive(nullptr, SystemStartMessage, 0, 0), 0u);
}

} // namespace
