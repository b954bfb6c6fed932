// The movie player as the content of a movie scene (scene 0), with scripted movie streamers.
#include "game/front/scene/MoviePlayer.h"
#include "devices/input/PadState.h"
#include "foundation/util/ObjectArena.h"
#include "game/front/scene/MoviePlayerRecord.h"
#include "platform/Drives.h"
#include "tests/game/SceneGameFixture.h"

#include <memory>
#include <ostream>
#include <string>

namespace {

constexpr int16_t kMoviePlayerType = static_cast<int16_t>(GameClassId::MoviePlayer);
constexpr uint32_t kCrossDown = PadButtonDownMessage | 14;

// Offers two ways to get a player. StartMovie runs one inside a scene, where frames play it and
// its end changes the scene, while BuildAlone makes one from its record for tests that only read
// what it chose at building.
class MoviePlayerTest : public SceneGameFixture {
protected:
    // The players lie in the arena's memory, so they are destroyed in place and not deleted. This
    // body runs before the members go, so the arena and the record bytes are still there for the
    // destructors.
    ~MoviePlayerTest() override {
        for (auto player = built.rbegin(); player != built.rend(); ++player) {
            std::destroy_at(*player);
        }
    }

    // A game of three scenes whose first plays the movie record (its scene controller filled in).
    void StartMovie(archive::MoviePlayerData data) {
        data.sceneController = RootEntry(kControllerEntry);
        SceneGame game;
        // The player is the only record given for the first scene and becomes its entry 1, the
        // reference that Player resolves.
        game.sceneRecords = {{{kMoviePlayerType, archive::MoviePlayerRecord(data)}}};
        ASSERT_NO_FATAL_FAILURE(Start(game));
    }
    CMoviePlayer* Player() {
        IRVScopeProxy* scene = SceneScope();
        return scene ? ResolveAs<CMoviePlayer>(scene, archive::Reference{1}.Encode(), "test") : nullptr;
    }
    // Builds a player from its record alone, outside any scope.
    CMoviePlayer* BuildAlone(const archive::MoviePlayerData& data) {
        const archive::RecordBuilder record = archive::MoviePlayerRecord(data);
        // The construction holds only a view of the bytes, so they are kept in the fixture and
        // outlast this call.
        records.push_back(record.GetBytes());
        const archive::Bytes& bytes = records.back();
        const ResourceConstruction construction{
            ByteView(bytes.data(), bytes.size()), kMoviePlayerType, nullptr, nullptr, 0, 0, &arena};
        std::string error;
        CMoviePlayer* player = CMoviePlayer::Build(construction, error);
        EXPECT_TRUE(player) << error;
        if (player) {
            // Linking follows a successful build and uses the same construction. Only then is the
            // player listed for destruction, so a failed build leaves nothing to destroy.
            player->Link(construction);
            built.push_back(player);
        }
        return player;
    }

    ObjectArena arena;
    std::vector<archive::Bytes> records;
    // Destroyed by the test, last built first, as a scope destroys its objects.
    std::vector<CMoviePlayer*> built;
};

TEST_F(MoviePlayerTest, PlaysTheMovieThenTheNextSceneFollows) {
    folder.Write("Movie/intro.bik", "movie");
    GameState()->SetLanguage(2);
    devices.movies.length = 6;
    archive::MoviePlayerData data;
    data.movieNames = {"intro.bik"};
    data.setupValues = {7};
    ASSERT_NO_FATAL_FAILURE(StartMovie(data));
    ASSERT_EQ(ActiveScene(), SceneOffset(0)) << traces.Text();
    ASSERT_TRUE(Player());
    // The player keeps the path with the name's own letters, while the streamer's log has it in
    // capitals.
    EXPECT_EQ(Player()->GetPath(), "Movie\\intro.bik");
    EXPECT_TRUE(Reaches(1)) << traces.Text();
    const MovieLog& log = devices.movies;
    EXPECT_EQ(log.starts, 1);
    EXPECT_EQ(log.shown, 6);
    EXPECT_EQ(log.location, "MOVIE\\INTRO.BIK");
    EXPECT_EQ(log.soundTrack, 2u);
    // The record gives only the first value, 7. The streamer still receives all five, the other
    // four being 256, 1, 128 and 100.
    EXPECT_EQ(log.setup, (std::array<uint32_t, 5>{7, 256, 1, 128, 100}));
    EXPECT_EQ(log.destroyed, log.created);
    // The movie's end moved the scenes on once.
    Frames(20);
    // Were the end reported again on a later frame, the game would have gone on from scene 1 to
    // scene 2.
    EXPECT_EQ(Controller()->GetCurrentScene(), 1u);
}

TEST_F(MoviePlayerTest, CrossSkipsTheMovieToTheSceneItNames) {
    folder.Write("Movie/intro.bik", "movie");
    // A movie this long cannot end by itself within the test, so reaching another scene can only
    // come from the skip.
    devices.movies.length = 100000;
    archive::MoviePlayerData data;
    data.movieNames = {"intro.bik"};
    // Without a scene named here the one after the movie would be scene 1, as in the test above.
    // Scene 2 shows that the record's choice is followed.
    data.nextScene = RootEntry(2);
    ASSERT_NO_FATAL_FAILURE(StartMovie(data));
    ASSERT_EQ(ActiveScene(), SceneOffset(0));
    Frames(3);
    ASSERT_EQ(devices.movies.starts, 1);
    Player()->Receive(nullptr, kCrossDown, 0, 0);
    // The stop is counted before another frame runs, so the player stops the movie while it
    // handles the button message.
    EXPECT_EQ(devices.movies.stops, 1);
    EXPECT_TRUE(Reaches(2));
    EXPECT_LT(devices.movies.shown, 10);
}

// One reason for which no movie can start. The trace is text expected in the log, or null where
// the case asks for none.
struct NothingToPlay {
    const char* name;
    std::vector<std::string> movies;
    bool fileWritten;
    bool withStreamer;
    const char* trace;
};

// GoogleTest finds this function by the argument's type and uses it to print a failing case by its
// name instead of its raw bytes.
void PrintTo(const NothingToPlay& c, std::ostream* out) {
    *out << c.name;
}

class MoviePlayerNothingToPlayTest : public MoviePlayerTest,
                                     public ::testing::WithParamInterface<NothingToPlay> {};

TEST_P(MoviePlayerNothingToPlayTest, TheSceneEndsAtOnce) {
    const NothingToPlay& c = GetParam();
    if (c.fileWritten) {
        folder.Write("Movie/intro.bik", "movie");
    }
    // Set before the scene starts, so that the player meets the missing streamer from its first
    // frame.
    devices.withMovies = c.withStreamer;
    archive::MoviePlayerData data;
    data.movieNames = c.movies;
    ASSERT_NO_FATAL_FAILURE(StartMovie(data));
    EXPECT_TRUE(Reaches(1)) << traces.Text();
    EXPECT_EQ(devices.movies.starts, 0);
    if (c.trace) {
        EXPECT_TRUE(Traced(c.trace)) << traces.Text();
    }
}

// Each case lacks one thing only: NoStreamer, for instance, does have its file written. The names
// become part of the test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoviePlayerNothingToPlayTest,
    ::testing::Values(NothingToPlay{"NoMovies", {}, false, true, "CMoviePlayer: no movie to play"},
                      NothingToPlay{"MissingFile", {"intro.bik"}, false, true, "Movie\\intro.bik: not found"},
                      NothingToPlay{"NoStreamer", {"intro.bik"}, true, false, nullptr},
                      NothingToPlay{"NameTooLong", {std::string(140, 'a')}, false, true, "a name too long"}),
    [](const ::testing::TestParamInfo<NothingToPlay>& info) { return std::string(info.param.name); });

TEST_F(MoviePlayerTest, TheRandomChoiceFollowsTheRunsSeed) {
    archive::MoviePlayerData fixed;
    fixed.movieNames = {"a.bik", "b.bik", "c.bik"};
    fixed.randomRange = 1;
    archive::MoviePlayerData random = fixed;
    random.randomRange = 3;
    // Fixed choices leave the seed alone.
    EXPECT_EQ(BuildAlone(fixed)->GetChosen(), 0u);
    fixed.randomRange = 0;
    EXPECT_EQ(BuildAlone(fixed)->GetChosen(), 0u);
    // The choices 1, 2, 0 are the first three draws from the run's seed. Had one of the two fixed
    // players used a draw, the sequence would start further on and fail here.
    for (uint32_t expected : {1u, 2u, 0u}) {
        EXPECT_EQ(BuildAlone(random)->GetChosen(), expected);
    }
    // A range past the names plays the first.
    random.randomRange = 1000;
    random.movieNames = {"a.bik"};
    EXPECT_EQ(BuildAlone(random)->GetChosen(), 0u);
}

TEST_F(MoviePlayerTest, TheMovieFolderAndTheSoundTrack) {
    testing_support::TempFolder disc;
    disc.Write("MOVIE/OLMLogo.bik", "movie");
    struct Case {
        const char* name;
        bool discInserted;
        int32_t language;
        const char* movie;
        const char* path;
        uint32_t soundTrack;
    };
    // A language of -1 gives track 0, and language 3 gives track 3. The last case keeps language 3
    // and still expects track 0, so there the movie decides and not the language.
    const Case cases[] = {
        {"no disc, no language yet", false, -1, "intro.bik", "Movie\\intro.bik", 0},
        {"the language's track", false, 3, "intro.bik", "Movie\\intro.bik", 3},
        {"a language-neutral movie from the disc", true, 3, "OLMLogo.bik", "E:\\Movie\\OLMLogo.bik", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The drive table is shared, so it is cleared for each case. The drives and the language
        // are set before the player is built, because its path and track are read straight
        // afterwards.
        platform::ResetDrives();
        if (c.discInserted) {
            platform::InstallDrives({{'C', platform::DriveType::Fixed, "", folder.Path()},
                                     {'E', platform::DriveType::CdRom, "Grey_Harbor", disc.Path()}});
        } else {
            platform::InstallDrives({{'C', platform::DriveType::Fixed, "", folder.Path()}});
        }
        GameState()->SetLanguage(c.language);
        archive::MoviePlayerData data;
        data.movieNames = {c.movie};
        CMoviePlayer* player = BuildAlone(data);
        EXPECT_EQ(player->GetPath(), c.path);
        EXPECT_EQ(player->GetSoundTrack(), c.soundTrack);
    }
    // The disc's movie opened through the drive table.
    EXPECT_FALSE(Traced("OpenLocation: E:")) << traces.Text();
    // Clears the table while the disc's folder still exists, so no later test finds a drive that
    // leads to a deleted folder.
    platform::ResetDrives();
}

} // namespace
