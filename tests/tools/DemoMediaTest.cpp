// The demo's movie clip and disc tracks, as the demo builder writes them, played by the platform's FFmpeg
// backends: the movie decodes frame by frame with its sound, every scene's track plays from the "Music"
// folder.
#include "game/front/scene/DiscTracks.h"
#include "platform/FileHandle.h"
#include "platform/audio/FolderDiscAudio.h"
#include "platform/movie/Movie.h"
#include "platform/window/HeadlessWindowSystem.h"
#include "tests/support/TempFolder.h"
#include "tools/demo/DemoMovie.h"
#include "tools/demo/DemoMusic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// At this rate the 4410 frames the tests listen to are a tenth of a second.
constexpr uint32_t kMixerRate = 44100;

// The loudest sample of the next frames the mixer gives.
float Loudest(platform::Mixer& mixer, size_t frames) {
    // A frame is one left and one right sample, so 4410 frames need 8820 floats.
    std::vector<float> out(2 * frames);
    mixer.Mix(out.data(), frames);
    float loudest = 0.0f;
    for (float sample : out) {
        // The absolute value lets a negative peak count as much as a positive one; silence gives
        // 0.
        loudest = std::max(loudest, std::fabs(sample));
    }
    return loudest;
}

// GoogleTest constructs the fixture anew for each test, so files written and sounds started by one
// test do not reach the next.
class DemoMediaTest : public ::testing::Test {
protected:
    testing_support::TempFolder folder;
    platform::Mixer mixer{kMixerRate};
};

TEST_F(DemoMediaTest, TheMovieClipDecodesEveryFrameWithItsSoundTrack) {
    demo::WriteDemoMovie(folder.Path());
    // Declared before the movie, so it is destroyed after it; the same holds for the fixture's
    // mixer, whose address the movie is given.
    platform::ManualMoviePacer pacer;
    std::string error;
    std::unique_ptr<platform::Movie> movie = platform::Movie::Open(
        platform::FileHandle::OpenForReading(folder.Path() / "Movie" / demo::kDemoMovieName), 0, &mixer,
        pacer, error);
    ASSERT_TRUE(movie) << error;
    EXPECT_EQ(movie->Width(), demo::kDemoMovieWidth);
    EXPECT_EQ(movie->Height(), demo::kDemoMovieHeight);
    std::vector<uint16_t> pixels(static_cast<size_t>(demo::kDemoMovieWidth * demo::kDemoMovieHeight));
    // The pitch is in bytes: two for each Rgb565 pixel.
    const platform::MovieTarget target{reinterpret_cast<uint8_t*>(pixels.data()), demo::kDemoMovieWidth * 2,
                                       demo::kDemoMovieWidth, demo::kDemoMovieHeight,
                                       platform::MovieSurfaceType::Rgb565};
    // The 5-bit red and green (halved from 6 bits) of the middle pixel of every frame.
    std::vector<std::pair<int, int>> redGreen;
    // The second condition stops the loop once one frame too many has been collected, so a movie
    // that never reaches its frame count fails the size check below instead of running forever.
    while (movie->FrameNumber() < movie->FrameCount() && redGreen.size() <= demo::kDemoMovieFrames) {
        while (movie->Wait()) {
        }
        // The movie moves on even when no frame was decoded, and a frame lost that way is missing
        // from the final count.
        if (movie->DoFrame()) {
            EXPECT_TRUE(movie->CopyToBuffer(target, {0, 0, demo::kDemoMovieWidth, demo::kDemoMovieHeight}));
            // Half the buffer is the start of the middle row when the height is even, and half a
            // width more reaches its middle column.
            const uint16_t middle = pixels[pixels.size() / 2 + demo::kDemoMovieWidth / 2];
            // Shifting by 6 drops the lowest green bit, so both values run from 0 to 31 and can be
            // compared. Pure green, 0x07E0, gives 0 and 31.
            redGreen.emplace_back(middle >> 11, (middle >> 6) & 31);
        }
        movie->NextFrame();
    }
    // This must stop the test on failure, because the checks below take the front element and
    // index a third of the way in.
    ASSERT_EQ(redGreen.size(), static_cast<size_t>(demo::kDemoMovieFrames));
    // The colours go round the wheel: red first, green a third of the way on.
    EXPECT_GT(redGreen.front().first, redGreen.front().second + 8);
    EXPECT_GT(redGreen[demo::kDemoMovieFrames / 3].second, redGreen[demo::kDemoMovieFrames / 3].first + 8);
    EXPECT_GT(Loudest(mixer, 4410), 0.1f);
}

// The movie is opened again for each track number, and the previous one is destroyed at the end of
// its loop pass, before the next is opened on the shared mixer.
TEST_F(DemoMediaTest, EveryLanguageHearsItsSoundTrack) {
    demo::WriteDemoMovie(folder.Path());
    platform::ManualMoviePacer pacer;
    for (uint32_t track = 0; track < demo::kDemoMovieSoundTracks; ++track) {
        std::string error;
        std::unique_ptr<platform::Movie> movie = platform::Movie::Open(
            platform::FileHandle::OpenForReading(folder.Path() / "Movie" / demo::kDemoMovieName), track,
            &mixer, pacer, error);
        ASSERT_TRUE(movie) << error;
        // At most five frames are decoded before listening, and a failed decode ends the loop
        // early, leaving the loudness check to decide.
        for (int frame = 0; frame < 5 && movie->DoFrame(); ++frame) {
            movie->NextFrame();
        }
        EXPECT_GT(Loudest(mixer, 4410), 0.1f) << "sound track " << track;
    }
}

TEST_F(DemoMediaTest, EverySceneTrackPlaysFromTheMusicFolder) {
    demo::WriteDemoMusic(folder.Path());
    platform::HeadlessWindowSystem events;
    platform::FolderDiscAudio disc(mixer, folder.Path() / "Music", events);
    const uint32_t session = disc.Open();
    // A session of 0 is treated as a failed open, and nothing after it could work.
    ASSERT_NE(session, 0u);
    for (const demo::SceneTrack& entry : demo::kDemoSceneTracks) {
        const int32_t track = disc_tracks::TrackOfName(entry.trackName);
        ASSERT_TRUE(disc.Play(session, track)) << entry.scene << " " << entry.trackName;
        EXPECT_GT(Loudest(mixer, 4410), 0.05f) << entry.scene;
        // Stopped before the next track starts, so that the next loudness check listens to its own
        // track and not to this one.
        disc.Stop(session);
    }
    disc.Close(session);
}

} // namespace
