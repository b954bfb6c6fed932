#include "tests/devices/MovieFixture.h"

#include <algorithm>

namespace {

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF, kGrey = 0x808080;
const std::vector<uint32_t> kFiveColours{kRed, kGreen, kBlue, kWhite, kGrey};

// Pixels outside the rectangle are untouched.
void ExpectUntouchedOutside(const BackBufferFrame& frame, const platform::MovieRect& rect,
                            uint16_t untouched) {
    for (int32_t y = 0; y < frame.GetHeight(); ++y) {
        for (int32_t x = 0; x < frame.GetWidth(); ++x) {
            if (x < rect.x || x >= rect.x + rect.width || y < rect.y || y >= rect.y + rect.height) {
                ASSERT_EQ(frame.Pixel(x, y), untouched) << "outside the picture at " << x << "," << y;
            }
        }
    }
}

// The rectangle's corners and centre carry the colour and the pixels around it are untouched.
void ExpectPicture(const BackBufferFrame& frame, const platform::MovieRect& rect, uint32_t colour,
                   int tolerance, uint16_t untouched) {
    const int32_t right = rect.x + rect.width - 1, bottom = rect.y + rect.height - 1;
    const std::pair<int32_t, int32_t> inside[] = {{rect.x, rect.y},
                                                  {right, rect.y},
                                                  {rect.x, bottom},
                                                  {right, bottom},
                                                  {(rect.x + right) / 2, (rect.y + bottom) / 2}};
    for (auto [x, y] : inside) {
        EXPECT_TRUE(ColoursClose(frame.Colour(x, y), colour, tolerance))
            << std::hex << frame.Colour(x, y) << " at " << std::dec << x << "," << y << " for " << std::hex
            << colour;
    }
    ExpectUntouchedOutside(frame, rect, untouched);
}

struct PlaybackCase {
    const char* container;
    const char* codec;
    platform::PixelFormat format;
    int tolerance;
};

class MoviePlaybackTest : public MovieTest, public ::testing::WithParamInterface<PlaybackCase> {};

// One frame per update, centred, in the surface's layout, at the movie's pace; the update after the last
// frame ends the movie without drawing.
TEST_P(MoviePlaybackTest, ShowsEveryFrameCentredThenEnds) {
    const PlaybackCase& c = GetParam();
    platform::MovieClip clip;
    clip.container = c.container;
    clip.videoCodec = c.codec;
    clip.colours = kFiveColours;
    WriteClip("clip", clip);
    BackBufferFrame frame(65, 49, c.format);
    frame.Fill(kUntouched);
    auto streamer = Start("clip");
    ASSERT_EQ(streamer->IsBusy(), 1);
    EXPECT_EQ(streamer->IsIdle(), 0);

    const platform::MovieRect rect{16, 12, 32, 24};
    for (size_t i = 0; i < kFiveColours.size(); ++i) {
        MovieFrameDrawn = 0;
        streamer->Update();
        EXPECT_EQ(MovieFrameDrawn, 1) << "frame " << i;
        EXPECT_EQ(streamer->IsBusy(), 1) << "frame " << i;
        EXPECT_EQ(pacer.Milliseconds(), 100 * i) << "frame " << i << " is due at " << 100 * i << " ms";
        ExpectPicture(frame, rect, kFiveColours[i], c.tolerance, kUntouched);
        EXPECT_FALSE(frame.Surface().IsLocked());
    }
    MovieFrameDrawn = 0;
    const std::vector<uint8_t> before(frame.Surface().Bits(),
                                      frame.Surface().Bits() + 49 * frame.Surface().Pitch());
    streamer->Update();
    EXPECT_EQ(streamer->IsBusy(), 0);
    EXPECT_EQ(streamer->IsIdle(), 1);
    EXPECT_EQ(MovieFrameDrawn, 0);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), frame.Surface().Bits()));
}

INSTANTIATE_TEST_SUITE_P(Clips, MoviePlaybackTest,
                         ::testing::Values(PlaybackCase{"avi", "ffv1", platform::kRgb565, 8},
                                           PlaybackCase{"matroska", "ffv1", platform::kRgb555, 8},
                                           PlaybackCase{"avi", "mpeg4", platform::kRgb555, 24},
                                           PlaybackCase{"matroska", "mpeg4", platform::kRgb565, 24}),
                         [](const auto& info) {
                             return std::string(info.param.container) + "_" + info.param.codec;
                         });

// Zero crossings of the left channel, as a frequency in hertz.
double ToneFrequency(const std::vector<float>& stereo, uint32_t rate) {
    int crossings = 0;
    for (size_t i = 2; i < stereo.size(); i += 2) {
        crossings += (stereo[i - 2] < 0.0f) != (stereo[i] < 0.0f);
    }
    return crossings / 2.0 * rate / (stereo.size() / 2.0);
}

TEST_F(MovieTest, TheChosenSoundTrackReachesTheMixer) {
    platform::MovieClip clip;
    clip.colours = kFiveColours;
    clip.tones = {440.0, 1500.0};
    WriteClip("tones.mkv", clip);
    BackBufferFrame frame(64, 48, platform::kRgb565);
    const struct {
        uint32_t track;
        double frequency;
    } cases[] = {{0, 440.0}, {1, 1500.0}, {2, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.track);
        auto streamer = Start("tones.mkv", c.track);
        for (int i = 0; i < 3; ++i) {
            streamer->Update();
        }
        EXPECT_EQ(mixer.HasMusic(), c.frequency > 0.0);
        std::vector<float> out(2 * kMixerRate / 10);
        mixer.Mix(out.data(), out.size() / 2);
        const float peak = *std::max_element(out.begin(), out.end());
        if (c.frequency > 0.0) {
            EXPECT_NEAR(ToneFrequency(out, kMixerRate), c.frequency, c.frequency * 0.05);
            EXPECT_NEAR(peak, 0.5f, 0.05f);
        } else {
            EXPECT_EQ(peak, 0.0f);
        }
        // Closing the movie ends its sound; the mixer drops the stream.
        streamer.reset();
        mixer.Mix(out.data(), out.size() / 2);
        EXPECT_FALSE(mixer.HasMusic());
    }
}

TEST_F(MovieTest, WithoutAMixerTheMoviePlaysSilent) {
    platform::MovieClip clip;
    clip.colours = {kRed, kGreen};
    clip.tones = {440.0};
    WriteClip("tones.mkv", clip);
    platform::InstallMixer(nullptr);
    BackBufferFrame frame(64, 48, platform::kRgb565);
    auto streamer = Start("tones.mkv");
    int shown = 0;
    for (int i = 0; i < 4 && streamer->IsBusy(); ++i) {
        MovieFrameDrawn = 0;
        streamer->Update();
        shown += MovieFrameDrawn;
    }
    EXPECT_EQ(shown, 2);
    EXPECT_FALSE(mixer.HasMusic());
}

struct OversizeCase {
    int32_t movieWidth, movieHeight;
    platform::MovieRect expected;
};

// A movie larger than the back buffer is scaled down to fit, centred, never drawn past the surface.
TEST_F(MovieTest, ALargerMovieIsScaledIntoTheSurface) {
    const OversizeCase cases[] = {
        {96, 64, {0, 3, 64, 42}}, {40, 96, {22, 0, 20, 48}}, {128, 96, {0, 0, 64, 48}}};
    for (const OversizeCase& c : cases) {
        SCOPED_TRACE(c.movieWidth);
        platform::MovieClip clip;
        clip.width = c.movieWidth;
        clip.height = c.movieHeight;
        clip.colours = {kBlue, kRed};
        WriteClip("large.mkv", clip);
        BackBufferFrame frame(64, 48, platform::kRgb565);
        frame.Fill(kUntouched);
        auto streamer = Start("large.mkv");
        streamer->Update();
        EXPECT_EQ(MovieFrameDrawn, 1);
        ExpectPicture(frame, c.expected, kBlue, 8, kUntouched);
        streamer->Update();
        ExpectPicture(frame, c.expected, kRed, 8, kUntouched);
        streamer.reset();
        ResetLocations();
    }
}

// A back buffer the movie cannot be copied into ends the movie, and nothing is written.
TEST_F(MovieTest, AnUnusableBackBufferEndsTheMovie) {
    platform::MovieClip clip;
    clip.colours = kFiveColours;
    WriteClip("clip.mkv", clip);
    const struct {
        const char* what;
        platform::PixelFormat setupFormat;
        platform::PixelFormat updateFormat;
        bool setUp;
        bool locked;
    } cases[] = {
        {"a 32-bit back buffer", platform::kXrgb8888, platform::kXrgb8888, true, false},
        {"no set-up", platform::kRgb565, platform::kRgb565, false, false},
        {"the layout changed after set-up", platform::kRgb565, platform::kRgb555, true, false},
        {"the back buffer cannot be locked", platform::kRgb565, platform::kRgb565, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto streamer = std::make_unique<CMovieStreamer>(pacer);
        {
            BackBufferFrame setupFrame(64, 48, c.setupFormat);
            if (c.setUp) {
                streamer->Setup(0, 256, 1, 128, 100);
            }
        }
        BackBufferFrame frame(64, 48, c.updateFormat);
        frame.Fill(kUntouched);
        streamer->StartStream(OpenLocation("clip.mkv"), nullptr, 0);
        ASSERT_EQ(streamer->IsBusy(), 1);
        platform::SurfaceLock lock;
        if (c.locked) {
            ASSERT_TRUE(frame.Surface().Lock(lock));
        }
        MovieFrameDrawn = 0;
        streamer->Update();
        EXPECT_EQ(streamer->IsBusy(), 0);
        EXPECT_EQ(MovieFrameDrawn, 0);
        frame.Surface().Unlock();
        ExpectUntouchedOutside(frame, {}, kUntouched);
    }
    EXPECT_NE(traces.Text().find("CMovieStreamer::Update: no 555 or 565 back buffer, the movie ends\n"),
              std::string::npos);
}

TEST_F(MovieTest, NoBackBufferEndsTheMovie) {
    platform::MovieClip clip;
    clip.colours = kFiveColours;
    WriteClip("clip.mkv", clip);
    auto streamer = Start("clip.mkv");
    ASSERT_EQ(streamer->IsBusy(), 1);
    streamer->Update();
    EXPECT_EQ(streamer->IsBusy(), 0);
    EXPECT_EQ(MovieFrameDrawn, 0);
}

// A stopped movie shows nothing more, whichever way it was stopped.
TEST_F(MovieTest, StopAndFinishEndTheMovie) {
    platform::MovieClip clip;
    clip.colours = kFiveColours;
    WriteClip("clip.mkv", clip);
    BackBufferFrame frame(64, 48, platform::kRgb565);
    for (bool finish : {false, true}) {
        SCOPED_TRACE(finish ? "Finish" : "Stop");
        auto streamer = Start("clip.mkv");
        streamer->Update();
        EXPECT_EQ(MovieFrameDrawn, 1);
        if (finish) {
            streamer->Finish();
        } else {
            streamer->Stop();
        }
        EXPECT_EQ(streamer->IsBusy(), 0);
        EXPECT_EQ(streamer->IsIdle(), 1);
        MovieFrameDrawn = 0;
        streamer->Update();
        EXPECT_EQ(MovieFrameDrawn, 0);
    }
}

TEST_F(MovieTest, ANewStartPlaysTheNewMovieFromItsStart) {
    platform::MovieClip first;
    first.colours = {kRed, kRed, kRed};
    WriteClip("first.mkv", first);
    platform::MovieClip second;
    second.colours = {kGreen, kBlue};
    WriteClip("second.mkv", second);
    BackBufferFrame frame(32, 24, platform::kRgb565);
    auto streamer = Start("first.mkv");
    streamer->Update();
    streamer->StartStream(OpenLocation("second.mkv"), nullptr, 0);
    const uint32_t expected[] = {kGreen, kBlue};
    for (uint32_t colour : expected) {
        MovieFrameDrawn = 0;
        streamer->Update();
        EXPECT_EQ(MovieFrameDrawn, 1);
        EXPECT_TRUE(ColoursClose(frame.Colour(10, 10), colour, 8)) << std::hex << frame.Colour(10, 10);
    }
}

TEST_F(MovieTest, TracesItsSteps) {
    platform::MovieClip clip;
    clip.colours = {kRed};
    WriteClip("clip.mkv", clip);
    BackBufferFrame frame(64, 48, platform::kRgb565);
    auto streamer = Start("clip.mkv");
    streamer->Update();
    EXPECT_EQ(traces.Text(), "CMovieStreamer::Setup(...)\n"
                             "CMovieStreamer::StartStream(...)\n"
                             "CMovieStreamer::Update()\n");
}

TEST_F(MovieTest, WithoutAMovieNothingHappens) {
    BackBufferFrame frame(64, 48, platform::kRgb565);
    frame.Fill(kUntouched);
    std::unique_ptr<IRVStreamDevice> device = MakeMovieStreamer();
    auto* streamer = dynamic_cast<IRVMovieStreamDevice*>(device.get());
    ASSERT_NE(streamer, nullptr);
    streamer->Setup(0, 256, 1, 128, 100);
    streamer->Update();
    EXPECT_EQ(streamer->IsBusy(), 0);
    EXPECT_EQ(streamer->IsIdle(), 1);
    EXPECT_EQ(streamer->Read(nullptr, 4), 0u);
    EXPECT_EQ(MovieFrameDrawn, 0);
    ExpectUntouchedOutside(frame, {}, kUntouched);
}

TEST_F(MovieTest, OpenMovieFileNamesTheFileInTheMediaFolder) {
    platform::MovieClip clip;
    clip.colours = {kRed};
    WriteClip("media/Intro.mkv", clip);
    BackBufferFrame frame(64, 48, platform::kRgb565);
    frame.mediaFolder = "Media\\";
    CMovieStreamer streamer(pacer);
    IRVLocation* location = streamer.OpenMovieFile("intro.mkv");
    ASSERT_NE(location, nullptr);
    EXPECT_STREQ(location->GetName(), "MEDIA\\INTRO.MKV");
    EXPECT_EQ(location->GetFile(), nullptr);
    streamer.Setup(0, 256, 1, 128, 100);
    streamer.StartStream(location, nullptr, 0);
    streamer.Update();
    EXPECT_EQ(MovieFrameDrawn, 1);
    EXPECT_TRUE(ColoursClose(frame.Colour(32, 24), kRed, 8));

    frame.mediaFolder = std::string(CMovieStreamer::kMovieNameSize - 8, 'm');
    EXPECT_EQ(streamer.OpenMovieFile("intro.mkv"), nullptr);
}

// Files that are missing, empty, not movies, cut short or damaged end the movie cleanly: it never starts, or
// it shows at most the frames that were readable and then ends, nothing is drawn outside the picture.
TEST_F(MovieTest, ABadFileEndsTheMovieCleanly) {
    static constexpr char kWaveHeader[] =
        "RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\1\0\1\0\x44\xAC\0\0\x88\x58\1\0\2\0\x10\0"
        "data\0\0\0\0";
    platform::MovieClip clip;
    clip.colours = {kRed, kGreen, kBlue, kWhite, kGrey, kRed, kGreen, kBlue};
    clip.tones = {440.0};
    WriteClip("good.avi", clip);
    WriteClip("good.mkv", clip);
    const std::string avi = ReadFile("good.avi");
    const std::string mkv = ReadFile("good.mkv");
    auto damaged = [](std::string bytes, size_t from, size_t step) {
        for (size_t i = from; i < bytes.size(); i += step) {
            bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
        }
        return bytes;
    };
    const struct {
        const char* what;
        std::string bytes;
        bool starts;
    } cases[] = {
        {"an empty file", "", false},
        {"not a movie", std::string(4096, 'x'), false},
        {"a sound without pictures", std::string(kWaveHeader, sizeof kWaveHeader - 1), false},
        {"an avi cut in half", avi.substr(0, avi.size() / 2), true},
        {"an mkv cut in half", mkv.substr(0, mkv.size() / 2), true},
        {"an avi with damaged frames", damaged(avi, avi.size() / 3, 7), true},
        {"an mkv with damaged frames", damaged(mkv, mkv.size() / 3, 7), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        folder.Write("bad", c.bytes);
        BackBufferFrame frame(64, 48, platform::kRgb565);
        frame.Fill(kUntouched);
        auto streamer = Start("bad");
        EXPECT_EQ(streamer->IsBusy(), c.starts ? 1 : 0);
        int updates = 0;
        for (; updates < 40 && streamer->IsBusy(); ++updates) {
            streamer->Update();
        }
        EXPECT_EQ(streamer->IsBusy(), 0);
        EXPECT_LE(updates, 9);
        ExpectUntouchedOutside(frame, {16, 12, 32, 24}, kUntouched);
        streamer.reset();
        ResetLocations();
    }
}

TEST_F(MovieTest, AMissingOrUnreadableFileNeverStartsAndTheTraceSaysWhy) {
    BackBufferFrame frame(64, 48, platform::kRgb565);
    CMovieStreamer streamer(pacer);
    streamer.StartStream(nullptr, nullptr, 0);
    EXPECT_EQ(streamer.IsBusy(), 0);
    streamer.StartStream(FindOrCreateLocation("Movie\\missing.bik"), nullptr, 0);
    EXPECT_EQ(streamer.IsBusy(), 0);
    EXPECT_NE(traces.Text().find("CMovieStreamer::StartStream: MOVIE\\MISSING.BIK: file not found\n"),
              std::string::npos);
    folder.MakeFolder("Movie/folder.bik");
    streamer.StartStream(FindOrCreateLocation("Movie\\folder.bik"), nullptr, 0);
    EXPECT_EQ(streamer.IsBusy(), 0);
    EXPECT_NE(traces.Text().find("CMovieStreamer::StartStream: MOVIE\\FOLDER.BIK: not a regular file\n"),
              std::string::npos);
    ResetLocations();
}

} // namespace
