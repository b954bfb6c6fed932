#include "tests/devices/MovieFixture.h"

#include "platform/movie/Movie.h"

#include <array>

namespace {

class MovieLayerTest : public MovieTest {
protected:
    std::unique_ptr<platform::Movie> Open(const std::string& name, uint32_t soundTrack = 0) {
        std::string error;
        auto movie = platform::Movie::Open(platform::FileHandle::OpenForReading(folder.Path() / name),
                                           soundTrack, &mixer, pacer, error);
        if (!movie) {
            lastError = error;
        }
        return movie;
    }

    std::string lastError;
};

// The frame count comes from the file when it has one, else it is known once the file has ended; either
// way every frame is decoded, including those a decoder holds back.
TEST_F(MovieLayerTest, CountsTheFramesOfTheFile) {
    const struct {
        const char* name;
        const char* container;
        const char* codec;
        uint32_t countAtOpen;
    } cases[] = {
        {"clip.avi", "avi", "ffv1", 4},
        {"clip.mkv", "matroska", "ffv1", UINT32_MAX},
        {"b-frames.mkv", "matroska", "mpeg4", UINT32_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::MovieClip clip;
        clip.container = c.container;
        clip.videoCodec = c.codec;
        clip.colours = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
        WriteClip(c.name, clip);
        auto movie = Open(c.name);
        ASSERT_NE(movie, nullptr) << lastError;
        EXPECT_EQ(movie->Width(), 32);
        EXPECT_EQ(movie->Height(), 24);
        EXPECT_EQ(movie->FrameCount(), c.countAtOpen);
        uint32_t decoded = 0;
        while (movie->FrameNumber() < movie->FrameCount() && movie->FrameNumber() < 10) {
            decoded += movie->DoFrame() ? 1 : 0;
            movie->NextFrame();
        }
        EXPECT_EQ(decoded, 4u);
        EXPECT_EQ(movie->FrameCount(), 4u);
        EXPECT_EQ(movie->FrameNumber(), 4u);
        EXPECT_FALSE(movie->DoFrame());
    }
}

TEST_F(MovieLayerTest, PacesFramesByTheMovieRate) {
    const struct {
        int32_t framesPerSecond;
        uint64_t thirdFrameDue;
    } cases[] = {{25, 120}, {5, 600}, {1000, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.framesPerSecond);
        platform::MovieClip clip;
        clip.framesPerSecond = c.framesPerSecond;
        clip.colours = {0, 0, 0, 0};
        WriteClip("paced.mkv", clip);
        auto movie = Open("paced.mkv");
        ASSERT_NE(movie, nullptr) << lastError;
        const uint64_t start = pacer.Milliseconds();
        for (int frame = 0; frame <= 3; ++frame) {
            int pauses = 0;
            while (movie->Wait()) {
                ++pauses;
            }
            EXPECT_EQ(pauses, frame == 0 ? 0 : 1) << "one pause reaches frame " << frame;
            movie->NextFrame();
        }
        EXPECT_EQ(pacer.Milliseconds() - start, c.thirdFrameDue);
    }
}

// The picture lands only inside the target's memory: a rectangle reaching past the surface is refused.
TEST_F(MovieLayerTest, CopiesOnlyIntoTheTarget) {
    platform::MovieClip clip;
    clip.colours = {0xFFFFFF};
    WriteClip("clip.mkv", clip);
    auto movie = Open("clip.mkv");
    ASSERT_NE(movie, nullptr) << lastError;
    constexpr int32_t kWidth = 40, kHeight = 30, kPitch = 2 * kWidth;
    std::vector<uint8_t> memory(kPitch * kHeight, 0xA5);
    const platform::MovieTarget target{memory.data(), kPitch, kWidth, kHeight,
                                       platform::MovieSurfaceType::Rgb565};
    EXPECT_FALSE(movie->CopyToBuffer(target, {0, 0, 32, 24})) << "nothing decoded yet";
    ASSERT_TRUE(movie->DoFrame());
    const platform::MovieRect refused[] = {
        {9, 0, 32, 24}, {0, 7, 32, 24}, {-1, 0, 32, 24}, {0, 0, 0, 24}, {0, 0, 41, 30}};
    for (const platform::MovieRect& rect : refused) {
        EXPECT_FALSE(movie->CopyToBuffer(target, rect)) << rect.x << "," << rect.y << " " << rect.width;
    }
    platform::MovieTarget narrow = target;
    narrow.pitch = kPitch - 2;
    EXPECT_FALSE(movie->CopyToBuffer(narrow, {0, 0, 32, 24})) << "a pitch shorter than a line";
    platform::MovieTarget wrongType = target;
    wrongType.type = platform::MovieSurfaceType::Unsupported;
    EXPECT_FALSE(movie->CopyToBuffer(wrongType, {0, 0, 32, 24}));
    EXPECT_TRUE(std::all_of(memory.begin(), memory.end(), [](uint8_t b) { return b == 0xA5; }));

    ASSERT_TRUE(movie->CopyToBuffer(target, {8, 6, 32, 24}));
    EXPECT_EQ(memory[6 * kPitch + 2 * 8], 0xFF);
    EXPECT_EQ(memory[6 * kPitch + 2 * 8 - 1], 0xA5);
    EXPECT_EQ(memory[(kHeight - 1) * kPitch + 2 * 39], 0xFF);
}

// A file that names other files (a list of files to play one after the other) opens none of them.
TEST_F(MovieLayerTest, OpensNoOtherFile) {
    platform::MovieClip clip;
    clip.colours = {0xFF0000};
    WriteClip("real.mkv", clip);
    folder.Write("list", "ffconcat version 1.0\nfile 'real.mkv'\n");
    testing_support::ScopedCurrentFolder inFolder(folder.Path());
    auto movie = Open("list");
    EXPECT_TRUE(movie == nullptr || !movie->DoFrame());
}

} // namespace
