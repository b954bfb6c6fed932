// The demo's disc audio in the engine: each scene the scene controller enters starts the track its ".cds"
// name stands for, from the track files the demo builder writes into the installation's "Music" folder.
#include "tools/demo/DemoMusic.h"
#include "core/component/Ids.h"
#include "game/front/scene/DiscTracks.h"
#include "game/front/scene/SceneController.h"
#include "game/world/message/GameMessages.h"
#include "platform/audio/AudioServices.h"
#include "platform/audio/FolderDiscAudio.h"
#include "platform/window/HeadlessWindowSystem.h"
#include "tests/game/SoftDemoLevel.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// The track folder as the disc, recording the tracks asked for and whether each played.
class RecordingDisc final : public platform::DiscAudio {
public:
    struct Played {
        int32_t track;
        bool played;
    };

    explicit RecordingDisc(platform::DiscAudio& disc) : disc_(disc) {}

    uint32_t Open() override { return disc_.Open(); }
    void Close(uint32_t session) override { disc_.Close(session); }
    bool Play(uint32_t session, int32_t track) override {
        const bool played = disc_.Play(session, track);
        plays.push_back({track, played});
        return played;
    }
    void Stop(uint32_t session) override { disc_.Stop(session); }

    std::vector<Played> plays;

private:
    platform::DiscAudio& disc_;
};

// Installed while the engine lives, so that the scene controller's track player closes its session on it.
struct InstalledDisc {
    ~InstalledDisc() { platform::InstallDiscAudio(nullptr); }
    platform::HeadlessWindowSystem events;
    platform::Mixer mixer{44100};
    std::optional<platform::FolderDiscAudio> folder;
    std::optional<RecordingDisc> disc;
};

class DemoMusicTest : public ::testing::Test {
protected:
    DemoMusicTest() {
        demo::WriteDemoMusic(level.folder.Path());
        installed.folder.emplace(installed.mixer, level.folder.Path() / "Music", installed.events);
        installed.disc.emplace(*installed.folder);
        platform::InstallDiscAudio(&*installed.disc);
    }

    static uint32_t SceneIndex(const std::string& name) {
        const auto* found =
            std::find(std::begin(demo::kDemoSceneNames), std::end(demo::kDemoSceneNames), name);
        EXPECT_NE(found, std::end(demo::kDemoSceneNames)) << name;
        return static_cast<uint32_t>(found - std::begin(demo::kDemoSceneNames));
    }

    // The last track started by the time the scene is active and has run two frames, or none.
    std::optional<RecordingDisc::Played> TrackOnceActive(uint32_t scene) {
        const std::string active = "CSceneController: scene " + std::to_string(scene) + " active";
        for (int frame = 0; frame < 200 && !level.Traced(active); ++frame) {
            level.Frames(1);
        }
        EXPECT_TRUE(level.Traced(active)) << level.traces.Text();
        level.Frames(2);
        if (installed.disc->plays.empty()) {
            return std::nullopt;
        }
        return installed.disc->plays.back();
    }

    InstalledDisc installed;
    SoftDemoLevel soft;
    DemoLevelEngine& level = soft.level;
};

TEST_F(DemoMusicTest, EachSceneStartsItsTrackFromTheMusicFolder) {
    const std::string scenes[] = {"level", "race", "visuals"};
    ASSERT_NO_FATAL_FAILURE(level.Enter(scenes[0]));
    auto* controller = ResolveAs<CSceneController>(GameEngine::Scopes()->GetRoot(),
                                                   archive::Reference{demo::kSceneControllerEntry}.Encode(),
                                                   "DemoMusicTest");
    ASSERT_TRUE(controller);
    for (const std::string& scene : scenes) {
        const uint32_t index = SceneIndex(scene);
        if (scene != scenes[0]) {
            installed.disc->plays.clear();
            controller->Receive(nullptr, GotoSceneMessage, index, 0);
        }
        const std::optional<RecordingDisc::Played> started = TrackOnceActive(index);
        ASSERT_TRUE(started) << scene;
        EXPECT_EQ(started->track, disc_tracks::TrackOfName(demo::DemoTrackName(scene))) << scene;
        EXPECT_TRUE(started->played) << scene;
    }
}

} // namespace
