/*
 * Tests the CD track player against a disc made of wave files in a temporary folder, with a fake
 * sound component recording the volumes it is sent. Most tests write tracks, create a player and
 * mix some frames; the level of the mixed sound identifies the track that is playing. The files
 * are written before the player is created, because its constructor opens the disc. Failed and
 * stopped players, two players at once, replay and construction by the factory are covered too.
 */
#include "core/io/CDTrackPlayer.h"
#include "core/app/TrackReplay.h"
#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/io/IOLibResourceFactory.h"
#include "core/io/IORegistrar.h"
#include "core/io/SpuManagerInterface.h"
#include "foundation/util/ObjectArena.h"
#include "platform/audio/AudioServices.h"
#include "platform/audio/FolderDiscAudio.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/TempFolder.h"
#include "tools/archive/ArchiveWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t kRate = 44100;

// Records the CD-audio volumes it is given.
class FakeSpu final : public IRVSpuManager {
public:
    explicit FakeSpu(std::vector<float>& levels) : levels_(levels) {}
    int32_t QueryInterface(uint32_t interfaceId, void** out) override {
        return AnswerInterface(interfaceId, out, static_cast<IRVSpuManager*>(this), {IRVSpuManagerId});
    }
    uintptr_t Receive(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) override { return 0; }
    float* GetMasterVolumePtr() override { return &volume_; }
    void SetMasterVolume(float) override {}
    float* GetMusicVolumePtr() override { return &volume_; }
    void SetMusicVolume(float) override {}
    void SetCDAudioVolume(float level) override { levels_.push_back(level); }
    float GetCDAudioVolume() override { return 0.0f; }
    void SetOutputMode(uint32_t) override {}
    uint32_t GetOutputMode() override { return 0; }

private:
    std::vector<float>& levels_;
    float volume_ = 0.0f;
};

// Tracks are the files of the folder "Music"; track n sounds at the level n / 64 on both sides.
class CDTrackPlayerTest : public ::testing::Test {
protected:
    CDTrackPlayerTest() {
        platform::InstallDiscAudio(&disc);
        RegisterComponent(SpuManagerId, new FakeSpu(levels), 3);
    }
    // Uninstalled here, before the members are destroyed, so that no pointer to a dead disc stays
    // installed.
    ~CDTrackPlayerTest() override { platform::InstallDiscAudio(nullptr); }

    void WriteTrack(int track, size_t frames) {
        // Two samples per frame, one for each side. Full scale is 32768, so track x 512 plays at
        // track / 64: track 5 gives 2560, or about 0.078. Tracks above 63 would not fit in 16
        // bits.
        const std::vector<int16_t> samples(2 * frames, static_cast<int16_t>(track * 512));
        const std::vector<uint8_t> wave = archive::WaveImage(2, kRate, samples);
        char name[32];
        std::snprintf(name, sizeof name, "Music/Track%02d.wav", track);
        folder.Write(name, std::string(wave.begin(), wave.end()));
    }

    // The level heard now, in 64ths; 0 when nothing plays.
    int Heard(size_t frames = 1) {
        // Mixing moves playback on by the given frames, which must be at least 1; the result comes
        // from the first sample of the last frame.
        std::vector<float> out(2 * frames);
        mixer.Mix(out.data(), frames);
        return static_cast<int>(std::lround(out[2 * frames - 2] * 64));
    }

    // Declared first and so destroyed last, because FakeSpu keeps a reference to it.
    std::vector<float> levels;
    testing_support::TempFolder folder;
    platform::Mixer mixer{kRate};
    EngineHarness engine;
    // Built from mixer, folder and engine, so it has to stay below them.
    platform::FolderDiscAudio disc{mixer, folder.Path() / "Music", engine.Window()};
};

TEST_F(CDTrackPlayerTest, PlaysTheCurrentTrackAloneAndSetsTheVolumeWhenTheDiscOpens) {
    WriteTrack(5, 1000);
    WriteTrack(6, 1000);
    CCDTrackPlayer player;
    // Creating the player has already sent a volume, before a track is set.
    EXPECT_EQ(levels, (std::vector<float>{0.5f}));
    player.SetTrack(5);
    EXPECT_EQ(player.Play(), 0);
    EXPECT_EQ(Heard(900), 5);
    // Frame 1100 is past the 1000 of track 5, and silence there shows that playback does not run
    // on into track 6.
    EXPECT_EQ(Heard(200), 0);
    player.SetVolume(0.25f);
    EXPECT_EQ(levels, (std::vector<float>{0.5f, 0.25f}));
    EXPECT_EQ(player.GetReserved(), 0);
}

TEST_F(CDTrackPlayerTest, WithoutATrackNothingIsSent) {
    WriteTrack(2, 1000);
    CCDTrackPlayer player;
    player.SetTrack(CCDTrackPlayer::kNoTrack);
    EXPECT_EQ(player.Play(), CCDTrackPlayer::kNoTrack);
    EXPECT_EQ(player.Stop(), CCDTrackPlayer::kNoTrack);
    EXPECT_FALSE(mixer.HasMusic());
}

TEST_F(CDTrackPlayerTest, AStoppedPlayerIsSpent) {
    WriteTrack(2, 1000);
    CCDTrackPlayer player;
    player.SetTrack(2);
    ASSERT_EQ(player.Play(), 0);
    EXPECT_EQ(player.Stop(), 0);
    EXPECT_FALSE(mixer.HasMusic());
    // Stop ends the player's use of the disc for good: the same track cannot be restarted from it,
    // but a new player can play.
    EXPECT_EQ(player.Play(), CCDTrackPlayer::kPlayFailed);
    EXPECT_FALSE(mixer.HasMusic());
    CCDTrackPlayer next;
    EXPECT_EQ(next.Play(), 0);
    EXPECT_EQ(Heard(), 2);
}

TEST_F(CDTrackPlayerTest, WithoutTheMusicFolderThereIsNoDisc) {
    CCDTrackPlayer player;
    EXPECT_TRUE(levels.empty());
    player.SetTrack(2);
    EXPECT_EQ(player.Play(), CCDTrackPlayer::kPlayFailed);
    // Stop returns 0 although no disc was opened and Play has failed.
    EXPECT_EQ(player.Stop(), 0);
}

TEST_F(CDTrackPlayerTest, MissingTrackClosesThePlayersSession) {
    WriteTrack(2, 1000);
    CCDTrackPlayer player;
    player.SetTrack(9);
    EXPECT_EQ(player.Play(), CCDTrackPlayer::kPlayFailed);
    player.SetTrack(2);
    // Track 2 exists, yet Play fails: the missing track 9 has ended the session, and setting a
    // good track does not reopen it.
    EXPECT_EQ(player.Play(), CCDTrackPlayer::kPlayFailed);
}

TEST_F(CDTrackPlayerTest, ASecondPlayerNeverTakesTheFirstOnesDevice) {
    // Long enough that neither track can end during the few frames mixed here.
    WriteTrack(3, 100000);
    WriteTrack(4, 100000);
    auto first = std::make_unique<CCDTrackPlayer>();
    first->SetTrack(3);
    ASSERT_EQ(first->Play(), 0);
    // A player that comes and goes leaves the first one's track playing.
    std::make_unique<CCDTrackPlayer>().reset();
    EXPECT_EQ(Heard(), 3);
    // The first one's stop does not end the track a later player started.
    auto second = std::make_unique<CCDTrackPlayer>();
    second->SetTrack(4);
    ASSERT_EQ(second->Play(), 0);
    first.reset();
    EXPECT_EQ(Heard(), 4);
    second.reset();
    EXPECT_FALSE(mixer.HasMusic());
}

TEST_F(CDTrackPlayerTest, TrackPlaysAgainWhenTheMainLoopHearsItEnded) {
    WriteTrack(7, 300);
    ASSERT_EQ(engine.Start(), std::nullopt);
    CCDTrackPlayer player;
    player.SetTrack(7);
    // The callback holds player by reference, so it is cleared at the end of the test while player
    // is still alive.
    SetTrackReplay([&player] { player.Play(); });
    ASSERT_EQ(player.Play(), 0);
    EXPECT_EQ(Heard(250), 7);
    EXPECT_EQ(Heard(100), 0);
    EXPECT_FALSE(mixer.HasMusic());
    // The end of the track is acted on in the main loop, not in the mixer: nothing plays until
    // this one pass calls the replay.
    EXPECT_EQ(engine.Run(1), std::nullopt);
    EXPECT_TRUE(mixer.HasMusic());
    EXPECT_EQ(Heard(), 7);
    SetTrackReplay({});
}

TEST_F(CDTrackPlayerTest, TheIOFactoryBuildsTrackPlayers) {
    WriteTrack(2, 1000);
    RegisterIOLibrary();
    ASSERT_EQ(GetResourceFactoryCount(), 2u);
    IRVResourceFactory* factory = GetResourceFactory(1);
    ASSERT_NE(dynamic_cast<CIOLibResourceFactory*>(factory), nullptr);
    ObjectArena arena;
    const uint8_t record[4] = {};
    ResourceConstruction construction{ByteView(record, sizeof record), 8001, nullptr, nullptr, 0, 0, &arena};
    CResourceObject* built = nullptr;
    // A type code the factory does not handle returns 0 and leaves built null.
    EXPECT_EQ(factory->Construct(construction, built), 0);
    EXPECT_EQ(built, nullptr);
    construction.typeCode = CDTrackPlayerTypeId;
    EXPECT_EQ(factory->Construct(construction, built), 1);
    auto* player = dynamic_cast<CCDTrackPlayer*>(built);
    ASSERT_NE(player, nullptr);
    player->SetTrack(2);
    EXPECT_EQ(player->Play(), 0);
    // Runs the destructor in place without freeing memory, since the request handed the factory an
    // arena to build in; it also has to stop the track.
    std::destroy_at(built);
    EXPECT_FALSE(mixer.HasMusic());
}

} // namespace
