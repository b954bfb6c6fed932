// The scene controller in the engine: a root scope holding the controller and the scenes' descriptors, each
// scene a small scope of its own in the same archive.
#include "game/front/scene/SceneController.h"
#include "core/io/SpuManagerInterface.h"
#include "core/resource/Resolve.h"
#include "core/scope/ScopeDescriptor.h"
#include "foundation/util/ObjectArena.h"
#include "game/front/scene/SceneControllerRecord.h"
#include "game/world/factory/GameClassIds.h"
#include "menu/manager/MenuInterfaces.h"
#include "menu/registrar/MenuRegistrar.h"
#include "menu/screen/MenuScreenRecord.h"
#include "tests/game/GameFixture.h"
#include "tools/archive/FrontRecords.h"
#include "tools/archive/MenuRecords.h"
#include "tools/archive/ScopeImageBuilder.h"
#include "tools/archive/ScopeRecords.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int16_t kSceneControllerType = static_cast<int16_t>(GameClassId::SceneController);
constexpr uint32_t kFirstSceneOffset = 0x8000;
constexpr uint32_t kSceneSpacing = 0x1000;

uint32_t SceneOffset(size_t scene) {
    return kFirstSceneOffset + static_cast<uint32_t>(scene) * kSceneSpacing;
}

// The music volume the controller reads; records the disc volumes it sets.
class MusicVolumeStub final : public IRVSpuManager {
public:
    int32_t QueryInterface(uint32_t interfaceId, void** out) override {
        return AnswerInterface(interfaceId, out, static_cast<IRVSpuManager*>(this), {IRVSpuManagerId});
    }
    uintptr_t Receive(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) override { return 0; }
    float* GetMasterVolumePtr() override { return &master; }
    void SetMasterVolume(float) override {}
    float* GetMusicVolumePtr() override { return &music; }
    void SetMusicVolume(float volume) override { music = volume; }
    void SetCDAudioVolume(float level) override { discLevels.push_back(level); }
    float GetCDAudioVolume() override { return discLevels.empty() ? 0.0f : discLevels.back(); }
    void SetOutputMode(uint32_t) override {}
    uint32_t GetOutputMode() override { return 0; }

    float master = 1.0f;
    float music = 0.8f;
    std::vector<float> discLevels;
};

// The root: the scenes' descriptors (entries 0 to n - 1), the between-scenes screen (entry n) and the
// controller (entry n + 1).
struct SceneGame {
    size_t scenes = 3;
    archive::SceneControllerData controller;
    bool withBetweenScenesScreen = true;
};

class SceneControllerTest : public GameFixture {
protected:
    SceneControllerTest() {
        RegisterMenuLibrary();
        spu = new MusicVolumeStub;
        RegisterComponent(SpuManagerId, spu, 3);
    }

    void Start(SceneGame game) {
        archive::ScopeImageBuilder root(1);
        for (size_t scene = 0; scene < game.scenes; ++scene) {
            root.AddRecord(ScopeDescriptorTypeId,
                           archive::ScopeDescriptorRecord(0, 0, "Varn5.cd", SceneOffset(scene)));
            if (game.controller.scenes.size() < game.scenes) {
                game.controller.scenes.push_back({static_cast<uint16_t>(scene)});
            }
        }
        screenEntry = static_cast<uint16_t>(game.scenes);
        archive::MenuScreenFields screen;
        screen.width = 4000;
        screen.height = 3000;
        root.AddRecord(MenuScreenTypeId, archive::MenuScreenRecord(screen));
        if (game.withBetweenScenesScreen) {
            game.controller.betweenScenesScreen = archive::Reference{screenEntry};
        }
        controllerEntry =
            root.AddRecord(kSceneControllerType, archive::SceneControllerRecord(game.controller));
        archive::ArchiveWriter writer;
        writer.Place(0, archive::StreamBuilder().AddScopeImage(root.Build()));
        for (size_t scene = 0; scene < game.scenes; ++scene) {
            archive::ScopeImageBuilder image(static_cast<uint16_t>(2 + scene));
            image.SetSceneHeader({0.0f, 0, 0, {}});
            image.AddRecord(static_cast<int16_t>(GameClassId::NoObject), archive::RecordBuilder().U32(0));
            writer.Place(SceneOffset(scene), archive::StreamBuilder().AddScopeImage(image.Build()));
        }
        WriteArchive(writer);
        engine.Config().startGame = StartGameWorld;
        StartEngine();
        for (int frame = 0; frame < 20 && !Controller(); ++frame) {
            Frames(1);
        }
    }

    CSceneController* Controller() {
        IRVScopeProxy* root = Scopes()->GetRoot();
        if (!root || root->GetState() != ScopeActive) {
            return nullptr;
        }
        return ResolveAs<CSceneController>(root, archive::Reference{controllerEntry}.Encode(), "test");
    }
    IMenuScreen* BetweenScenesScreen() {
        return ResolveAs<IMenuScreen>(Scopes()->GetRoot(), archive::Reference{screenEntry}.Encode(), "test");
    }
    IScopeDescriptor* Descriptor(uint16_t scene) {
        return ResolveAs<CScopeDescriptor>(Scopes()->GetRoot(), archive::Reference{scene}.Encode(), "test");
    }
    static IRVMenuManager* Menus() { return GetInterfaceAs<IRVMenuManager>(MenuManagerId, IRVMenuManagerId); }

    // The stream offset of the active scene, once one is active within the frames; nullopt otherwise.
    std::optional<uint32_t> ActiveScene(int frames = 40) {
        for (int frame = 0; frame < frames; ++frame) {
            IRVScopeProxy* scene = Scopes()->GetRoot()->GetFirstChild();
            if (scene && scene->GetState() == ScopeActive && !scene->GetNextSibling() &&
                Controller()->IsSceneRunning() && !Controller()->IsChangePending()) {
                return scene->GetId();
            }
            Frames(1);
        }
        return std::nullopt;
    }

    void Send(uint32_t message, uintptr_t p1 = 0, uintptr_t p2 = 0) {
        Controller()->Receive(nullptr, message, p1, p2);
    }

    MusicVolumeStub* spu = nullptr; // owned by the component table
    uint16_t screenEntry = 0;
    uint16_t controllerEntry = 0;
};

TEST_F(SceneControllerTest, EntersTheStoredFirstSceneAndGoesOnThroughTheTable) {
    SceneGame game;
    game.controller.currentScene = 1;
    ASSERT_NO_FATAL_FAILURE(Start(game));
    ASSERT_TRUE(Controller()) << traces.Text();
    EXPECT_EQ(ActiveScene(), SceneOffset(1)) << traces.Text();
    EXPECT_TRUE(Traced("CSceneController: scene 1 active"));
    for (size_t expected : {2, 0, 1}) {
        Send(NextSceneMessage);
        EXPECT_EQ(ActiveScene(), SceneOffset(expected)) << expected;
        EXPECT_EQ(Controller()->Receive(nullptr, GetSceneIndexMessage, 0, 0), expected);
    }
    Send(ReloadSceneMessage);
    Frames(1);
    EXPECT_EQ(ActiveScene(), SceneOffset(1));
}

TEST_F(SceneControllerTest, SceneMessagesOfOneFrame) {
    constexpr uintptr_t kUnknownDescriptor = 0x1234;
    struct Message {
        uint32_t id;
        uintptr_t p1;
        // Index of the scene whose descriptor p2 names, or kUnknownDescriptor.
        std::optional<uintptr_t> descriptor;
    };
    struct Case {
        const char* name;
        std::vector<Message> messages;
        size_t scene;
        const char* trace;
    };
    const Case cases[] = {
        {"two nexts advance one scene", {{NextSceneMessage, 0, {}}, {NextSceneMessage, 0, {}}}, 1, nullptr},
        {"a goto after a next wins", {{NextSceneMessage, 0, {}}, {GotoSceneMessage, 2, {}}}, 2, nullptr},
        {"goto by descriptor", {{GotoSceneMessage, 0, 2}}, 2, nullptr},
        {"goto past the table changes nothing", {{GotoSceneMessage, 3, {}}}, 0, "no scene 3 to go to"},
        {"goto an unknown descriptor changes nothing",
         {{GotoSceneMessage, 1, kUnknownDescriptor}},
         0,
         "the scene to go to is not in the scene table"},
    };
    SceneGame game;
    ASSERT_NO_FATAL_FAILURE(Start(game));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(ActiveScene(), SceneOffset(0));
        traces.Clear();
        for (const Message& m : c.messages) {
            uintptr_t p2 = 0;
            if (m.descriptor) {
                p2 = *m.descriptor == kUnknownDescriptor
                         ? kUnknownDescriptor
                         : reinterpret_cast<uintptr_t>(Descriptor(static_cast<uint16_t>(*m.descriptor)));
            }
            Send(m.id, m.p1, p2);
        }
        EXPECT_EQ(Controller()->GetCurrentScene(), c.scene);
        EXPECT_EQ(Controller()->IsChangePending(), c.scene != 0);
        if (c.trace) {
            EXPECT_TRUE(Traced(c.trace)) << traces.Text();
        }
        EXPECT_EQ(ActiveScene(), SceneOffset(c.scene));
        Send(GotoSceneMessage, 0, 0);
    }
}

TEST_F(SceneControllerTest, LevelNumbersAndTheLevelIndexOfTheSceneLeft) {
    SceneGame game;
    game.scenes = 6;
    game.controller.levelFlags = {0, 0, 1, 1, 0, 1};
    game.withBetweenScenesScreen = false;
    ASSERT_NO_FATAL_FAILURE(Start(game));
    ASSERT_TRUE(Controller());
    const int32_t expected[] = {1000, 1000, 0, 1, 1000, 2};
    for (uint32_t scene = 0; scene < 6; ++scene) {
        EXPECT_EQ(Controller()->GetLevelNumber(scene), expected[scene]) << scene;
    }
    EXPECT_EQ(Controller()->GetLevelNumber(6), ISceneControl::kNoLevel);
    // Leaving a menu scene keeps the stored level index; leaving a level stores its number.
    Send(GotoSceneMessage, 3);
    EXPECT_EQ(GameState()->GetLevelIndex(), -1);
    EXPECT_EQ(ActiveScene(), SceneOffset(3));
    EXPECT_EQ(Controller()->GetCurrentLevelNumber(), 1);
    Send(NextSceneMessage);
    EXPECT_EQ(GameState()->GetLevelIndex(), 1);
    EXPECT_EQ(ActiveScene(), SceneOffset(4));
}

TEST_F(SceneControllerTest, AQuitReleasesTheSceneAndEndsWithCodeZero) {
    SceneGame game;
    game.controller.currentScene = 2;
    ASSERT_NO_FATAL_FAILURE(Start(game));
    ASSERT_EQ(ActiveScene(), SceneOffset(2));
    Controller()->RequestQuit();
    EXPECT_EQ(engine.Run(50, kFrameMilliseconds), 0);
    EXPECT_FALSE(Traced("CSceneController: scene 0 (scope"));
}

TEST_F(SceneControllerTest, TheBetweenScenesScreenShowsWhileALaterSceneLoads) {
    SceneGame game;
    game.scenes = 4;
    ASSERT_NO_FATAL_FAILURE(Start(game));
    ASSERT_EQ(ActiveScene(), SceneOffset(0));
    struct Step {
        uint32_t scene;
        bool shown;
    };
    for (const Step step : {Step{1, false}, Step{3, true}, Step{0, false}, Step{2, true}}) {
        Send(GotoSceneMessage, step.scene);
        bool shown = false;
        bool left = false;
        for (int frame = 0; frame < 80 && !(left && Controller()->IsSceneRunning()); ++frame) {
            Frames(1);
            left = left || !Controller()->IsSceneRunning();
            shown = shown || Menus()->IsOpen(BetweenScenesScreen());
        }
        EXPECT_EQ(shown, step.shown) << step.scene;
        EXPECT_EQ(ActiveScene(), SceneOffset(step.scene));
        EXPECT_FALSE(Menus()->IsOpen(BetweenScenesScreen())) << step.scene;
        EXPECT_EQ(GameClock()->IsRunning(), 1u) << step.scene;
    }
}

TEST_F(SceneControllerTest, TheDiscTrackFadesInToTheMusicVolume) {
    SceneGame game;
    game.scenes = 2;
    game.controller.trackNames = {"menu.cds", ""};
    ASSERT_NO_FATAL_FAILURE(Start(game));
    ASSERT_EQ(ActiveScene(), SceneOffset(0));
    ASSERT_NE(Controller()->GetTrackPlayer(), nullptr);
    EXPECT_GT(Controller()->GetFadeSpeed(), 0.0f);
    // 1.3 per second up to the music volume, reached in well under a second.
    const float before = Controller()->GetMusicLevel();
    Frames(10, 20);
    const float after = Controller()->GetMusicLevel();
    EXPECT_GT(after, before);
    EXPECT_LE(after - before, 1.3f * 0.2f + 0.05f);
    Frames(50, 20);
    EXPECT_FLOAT_EQ(Controller()->GetMusicLevel(), spu->music);
    EXPECT_FLOAT_EQ(spu->discLevels.back(), spu->music);
    // A lower music volume is taken at once.
    spu->music = 0.3f;
    Frames(1);
    EXPECT_FLOAT_EQ(spu->discLevels.back(), 0.3f);
    // The scene without a name gets no player.
    Send(NextSceneMessage);
    EXPECT_EQ(ActiveScene(), SceneOffset(1));
    EXPECT_EQ(Controller()->GetTrackPlayer(), nullptr);
}

TEST_F(SceneControllerTest, AStoredSceneOutsideTheTableCreatesNothing) {
    SceneGame game;
    game.scenes = 2;
    game.controller.currentScene = 7;
    ASSERT_NO_FATAL_FAILURE(Start(game));
    ASSERT_TRUE(Controller());
    Frames(20);
    EXPECT_EQ(Scopes()->GetRoot()->GetChildCount(), 0);
    EXPECT_TRUE(Traced("CSceneController: scene 7 is not in the scene table of 2 scenes")) << traces.Text();
    // A goto into the table recovers.
    Send(GotoSceneMessage, 1);
    EXPECT_EQ(ActiveScene(), SceneOffset(1));
}

TEST_F(SceneControllerTest, RecordsWhoseTablesLeaveTheImageAreNotBuilt) {
    namespace layout = scene_controller_record;
    struct Case {
        const char* name;
        size_t field;
        uint32_t value;
    };
    const Case cases[] = {
        {"scene table", layout::kSceneTableOffset, 0x00FF0000u | layout::kSize},
        {"level flags", layout::kLevelFlagsOffset, 0xFFF0},
        {"track name table", layout::kTrackNamesOffset, 0x00020000u | 0xFFF0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        archive::SceneControllerData data;
        data.scenes = {{0}, {1}};
        data.trackNames = {"a", "b"};
        archive::RecordBuilder record = archive::SceneControllerRecord(data);
        record.SetU32(c.field, c.value);
        std::string error;
        const archive::Bytes& bytes = record.GetBytes();
        ObjectArena arena;
        ResourceConstruction construction{
            ByteView(bytes.data(), bytes.size()), kSceneControllerType, nullptr, nullptr, 0, 0, &arena};
        EXPECT_EQ(CSceneController::Build(construction, nullptr, error), nullptr);
        EXPECT_EQ(error, std::string(c.name) + " outside the image");
    }
    // A track name without its terminator inside the record.
    archive::SceneControllerData data;
    data.scenes = {{0}};
    data.trackNames = {"menu.cds"};
    archive::RecordBuilder record = archive::SceneControllerRecord(data);
    archive::Bytes bytes = record.GetBytes();
    bytes.resize(bytes.size() - 4);
    ObjectArena arena;
    ResourceConstruction construction{
        ByteView(bytes.data(), bytes.size()), kSceneControllerType, nullptr, nullptr, 0, 0, &arena};
    std::string error;
    EXPECT_EQ(CSceneController::Build(construction, nullptr, error), nullptr);
    EXPECT_EQ(error, "track name 0 outside the image");
}

} // namespace
