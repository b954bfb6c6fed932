#include "core/app/StartWatch.h"
#include "game/world/factory/GameClassIds.h"
#include "tests/game/GameFixture.h"
#include "tools/archive/ScopeImageBuilder.h"

#include <memory>

namespace {

constexpr uint32_t kSceneOffset = 0x8000;

// The game started as the program starts it, with the watch the program keeps until the first scene is
// active; the engine runs on so that the scope tree is released at the end.
class StartWatchTest : public GameFixture {
protected:
    void Start(const archive::ArchiveWriter& writer) {
        WriteArchive(writer);
        StartEngine();
        std::string failure;
        ASSERT_TRUE(StartGameWorld(failure)) << failure;
        watch = std::make_unique<CStartWatch>();
    }
    // Runs up to frames frames; the watch's message once it has one.
    std::string Watch(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            Frames(1);
            std::string failure = watch->Frame();
            if (!failure.empty()) {
                return failure;
            }
        }
        return {};
    }
    static archive::StreamBuilder EmptyRoot() {
        archive::ScopeImageBuilder root(1);
        root.AddRecord(static_cast<int16_t>(GameClassId::NoObject), archive::RecordBuilder().U32(0));
        return archive::StreamBuilder().AddScopeImage(root.Build());
    }
    // Starts the game on an empty root, then creates the start scene from the stream once the root is active.
    void StartWithScene(const archive::StreamBuilder& sceneStream) {
        archive::ArchiveWriter writer;
        writer.Place(0, EmptyRoot());
        writer.Place(kSceneOffset, sceneStream);
        Start(writer);
        IRVScopeProxy* root = Scopes()->GetRoot();
        ASSERT_NE(root, nullptr);
        for (int frame = 0; frame < 20 && root->GetState() != ScopeActive; ++frame) {
            Frames(1);
        }
        ASSERT_EQ(root->GetState(), ScopeActive);
        Scopes()->CreateScope(root, root->GetLocation(), kSceneOffset, SceneScopeKind);
    }

    std::unique_ptr<CStartWatch> watch;
};

TEST_F(StartWatchTest, ARootScopeThatFailsToLoadEndsTheStart) {
    archive::ArchiveWriter writer;
    writer.Place(0, archive::StreamBuilder().AddScopeImage({1, 2, 3, 4, 5, 6, 7, 8}));
    ASSERT_NO_FATAL_FAILURE(Start(writer));
    EXPECT_EQ(Watch(50), "Could not load the game data from Varn5.cd.");
}

TEST_F(StartWatchTest, AStartSceneThatNeverActivatesEndsTheStart) {
    // The start scene's stream holds no scope image.
    ASSERT_NO_FATAL_FAILURE(StartWithScene(archive::StreamBuilder().AddScopeImage({9, 9, 9, 9})));
    EXPECT_EQ(Watch(CStartWatch::kFrameLimit - 10), "");
    EXPECT_EQ(Watch(20), "The game's first scene never started.");
}

TEST_F(StartWatchTest, AnActiveSceneSettlesTheWatch) {
    archive::ScopeImageBuilder scene(2);
    scene.SetSceneHeader({0.0f, 0, 0, {}});
    scene.AddRecord(static_cast<int16_t>(GameClassId::NoObject), archive::RecordBuilder().U32(0));
    ASSERT_NO_FATAL_FAILURE(StartWithScene(archive::StreamBuilder().AddScopeImage(scene.Build())));
    EXPECT_EQ(Watch(CStartWatch::kFrameLimit + 10), "");
    EXPECT_TRUE(watch->IsSettled());
}

TEST_F(StartWatchTest, ARootWithoutAStartSceneIsNotAFailure) {
    archive::ArchiveWriter writer;
    writer.Place(0, EmptyRoot());
    ASSERT_NO_FATAL_FAILURE(Start(writer));
    EXPECT_EQ(Watch(CStartWatch::kFrameLimit + 10), "");
}

} // namespace
