/*
 * Plays wave files from a temporary Music folder through the mixer as if they were disc tracks,
 * and checks the sound, the sessions and the end-of-track event. Each test writes its tracks,
 * opens a session, plays by track number and pulls frames from the mixer, which is what moves the
 * music forward. The event goes to the headless window's queue, where EndedEvents() counts it. The
 * disc, the mixer and the window are shared, so music started in one session is visible to the
 * others.
 */
#include "platform/audio/FolderDiscAudio.h"
#include "platform/window/HeadlessWindowSystem.h"
#include "tests/devices/SoundFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace sound_test;

// Stereo frames whose left sample is frame / 32768 and right sample its negative.
std::vector<int16_t> StereoRamp(size_t frames) {
    std::vector<int16_t> samples;
    for (size_t f = 0; f < frames; ++f) {
        samples.push_back(static_cast<int16_t>(f));
        // Converted to int first, because negating an unsigned size_t would wrap around instead of
        // giving a negative number.
        samples.push_back(static_cast<int16_t>(-static_cast<int>(f)));
    }
    return samples;
}

class MixerDiscAudioTest : public ::testing::Test {
protected:
    // Written at the mixer's own rate, so frame n of the file is expected unchanged as frame n of
    // the output.
    void WriteTrack(const std::string& name, size_t frames) {
        const std::vector<uint8_t> wave = archive::WaveImage(2, kRate, StereoRamp(frames));
        folder.Write("Music/" + name, std::string(wave.begin(), wave.end()));
    }

    // Empties the queue, dropping other events, so each call counts only what came since the last
    // one.
    int EndedEvents() {
        int ended = 0;
        while (std::optional<platform::WindowEvent> event = window.PollEvent()) {
            ended +=
                event->type == platform::WindowEventType::App && event->code == platform::kMusicTrackEnded;
        }
        return ended;
    }

    testing_support::TempFolder folder;
    platform::Mixer mixer{kRate};
    platform::HeadlessWindowSystem window;
    // Declared last because it is built from the folder path, the mixer and the window; it is
    // therefore also destroyed before them.
    platform::FolderDiscAudio disc{mixer, folder.Path() / "Music", window};
};

TEST_F(MixerDiscAudioTest, WithoutTheFolderThereIsNoDisc) {
    // Zero means that no session was opened. The folder is looked for on each Open(), so creating
    // it later is enough.
    EXPECT_EQ(disc.Open(), 0u);
    EXPECT_FALSE(disc.Play(0, 2));
    folder.MakeFolder("Music");
    EXPECT_NE(disc.Open(), 0u);
}

TEST_F(MixerDiscAudioTest, TrackPlaysToItsEndAndAsksForTheReplayOnce) {
    WriteTrack("TRACK02.WAV", 300);
    const uint32_t session = disc.Open();
    ASSERT_TRUE(disc.Play(session, 2));
    std::vector<float> out = Pull(mixer, 200);
    EXPECT_FLOAT_EQ(out[2 * 150], 150 / 32768.0f);
    EXPECT_FLOAT_EQ(out[2 * 150 + 1], -150 / 32768.0f);
    EXPECT_EQ(EndedEvents(), 0);
    out = Pull(mixer, 200);
    // This pull starts at frame 200, so index 99 is frame 299, the last of the track, and index
    // 100 is already silence.
    EXPECT_FLOAT_EQ(out[2 * 99], 299 / 32768.0f);
    EXPECT_EQ(out[2 * 100], 0.0f);
    EXPECT_FALSE(mixer.HasMusic());
    EXPECT_EQ(EndedEvents(), 1);
    Pull(mixer, 200);
    EXPECT_EQ(EndedEvents(), 0);
}

TEST_F(MixerDiscAudioTest, TracksAreFoundByNumberWithAnyKnownExtension) {
    WriteTrack("track05.flac.txt", 10);
    WriteTrack("Track07.wav", 10);
    const uint32_t session = disc.Open();
    // Only the last extension counts, so the name ending in .txt is no track, while the case of
    // the name does not matter.
    const struct {
        int32_t track;
        bool plays;
    } cases[] = {{7, true}, {5, false}, {8, false}, {0, false}, {100, false}, {-1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.track);
        EXPECT_EQ(disc.Play(session, c.track), c.plays);
    }
}

TEST_F(MixerDiscAudioTest, SessionsStayApart) {
    WriteTrack("Track02.wav", 5000);
    const uint32_t first = disc.Open();
    const uint32_t second = disc.Open();
    ASSERT_NE(first, second);
    ASSERT_TRUE(disc.Play(first, 2));
    // Stopping or closing a session that did not start the track must not silence the one that
    // did.
    disc.Stop(second);
    disc.Close(second);
    EXPECT_TRUE(mixer.HasMusic());
    EXPECT_FALSE(disc.Play(second, 2));
    disc.Close(first);
    EXPECT_FALSE(mixer.HasMusic());
    EXPECT_FALSE(disc.Play(first, 2));
}

TEST_F(MixerDiscAudioTest, MusicPutInPlaceOfTheTrackIsLeftAlone) {
    class Steady : public platform::MusicSource {
    public:
        size_t Read(float* out, size_t frames) override {
            std::fill(out, out + 2 * frames, 0.5f);
            return frames;
        }
    };
    WriteTrack("Track02.wav", 5000);
    const uint32_t session = disc.Open();
    ASSERT_TRUE(disc.Play(session, 2));
    // Replaces the disc's track behind its back; closing the session must then notice that the
    // music is no longer its own.
    mixer.SetMusic(std::make_unique<Steady>());
    disc.Close(session);
    EXPECT_TRUE(mixer.HasMusic());
    EXPECT_FLOAT_EQ(Pull(mixer, 1)[0], 0.5f);
}

TEST_F(MixerDiscAudioTest, BrokenAndSilentTracksAreHandledQuietly) {
    folder.Write("Music/Track03.ogg", std::string(3000, '\x5A'));
    WriteTrack("Track04.wav", 0);
    const uint32_t session = disc.Open();
    EXPECT_FALSE(disc.Play(session, 3));
    // An empty track may be refused or accepted, but if accepted it must end at the first pull
    // without asking for a replay, which would end at once again.
    if (disc.Play(session, 4)) {
        Pull(mixer, 100);
        EXPECT_FALSE(mixer.HasMusic());
    }
    EXPECT_EQ(EndedEvents(), 0);
}

} // namespace
