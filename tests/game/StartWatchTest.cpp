#include "core/app/StartWatch.h"
#include "game/world/factory/GameClassIds.h"
#include "tests/game/GameFixture.h"
#include "tools/archive/ScopeImageBuilder.h"

namespace {

constexpr uint32_t kSceneOffset = 0x8000;

class StartWatchTest : public GameFixture {
protected:
    // Runs frames until the program ends or the passes are used up; its exit code.
    std::optional<int> RunUntilExit(int passes) { return engine.Run(passes, kFrameMilliseconds); }

    // Starts the game on an empty root, then creates the start scene from the stream once the root is active.
    void StartWithScene(const archive::StreamBuilder& sceneStream) {
        archive::ArchiveWriter writer;
        archive::ScopeImageBuilder root(1);
        root.AddRecord(static_cast<int16_t>(GameClassId::NoObject), archive::RecordBuilder().U32(0));
        writer.Place(0, archive::StreamBuilder().AddScopeImage(root.Build()));
        writer.Place(kSceneOffset, sceneStream);
        WriteArchive(writer);
        engine.Config().startGame = StartGameWorld;
        StartEngine();
        IRVScopeProxy* rootScope = Scopes()->GetRoot();
        ASSERT_NE(rootScope, nullptr);
        for (int frame = 0; frame < 20 && rootScope->GetState() != ScopeActive; ++frame) {
            Frames(1);
        }
        ASSERT_EQ(rootScope->GetState(), ScopeActive);
        Scopes()->CreateScope(rootScope, rootScope->GetLocation(), kSceneOffset, SceneScopeKind);
    }
};

TEST_F(StartWatchTest, ARootScopeThatFailsToLoadEndsTheProgram) {
    archive::ArchiveWriter writer;
    writer.Place(0, archive::StreamBuilder().AddScopeImage({1, 2, 3, 4, 5, 6, 7, 8}));
    WriteArchive(writer);
    engine.Config().startGame = StartGameWorld;
    StartEngine();
    EXPECT_EQ(RunUntilExit(50), 1);
    ASSERT_FALSE(engine.Window().MessageBoxes().empty());
    EXPECT_EQ(engine.Window().MessageBoxes().back().text, "Could not load the game data from Varn5.cd.");
}

TEST_F(StartWatchTest, AStartSceneThatNeverActivatesEndsTheProgram) {
    // The start scene's stream holds no scope image.
    StartWithScene(archive::StreamBuilder().AddScopeImage({9, 9, 9, 9}));
    EXPECT_EQ(RunUntilExit(CStartWatch::kFrameLimit - 10), std::nullopt);
    EXPECT_EQ(RunUntilExit(20), 1);
    ASSERT_FALSE(engine.Window().MessageBoxes().empty());
    EXPECT_EQ(engine.Window().MessageBoxes().back().text, "The game's first scene never started.");
}

TEST_F(StartWatchTest, AnActiveSceneOrNoSceneLetsTheProgramRun) {
    archive::ScopeImageBuilder scene(2);
    scene.SetSceneHeader({0.0f, 0, 0, {}});
    scene.AddRecord(static_cast<int16_t>(GameClassId::NoObject), archive::RecordBuilder().U32(0));
    StartWithScene(archive::StreamBuilder().AddScopeImage(scene.Build()));
    EXPECT_EQ(RunUntilExit(CStartWatch::kFrameLimit + 10), std::nullopt);
    EXPECT_TRUE(engine.Window().MessageBoxes().empty());
}

TEST_F(StartWatchTest, ARootWithoutAStartSceneRuns) {
    archive::ArchiveWriter writer;
    archive::ScopeImageBuilder root(1);
    root.AddRecord(static_cast<int16_t>(GameClassId::NoObject), archive::RecordBuilder().U32(0));
    writer.Place(0, archive::StreamBuilder().AddScopeImage(root.Build()));
    WriteArchive(writer);
    engine.Config().startGame = StartGameWorld;
    StartEngine();
    EXPECT_EQ(RunUntilExit(CStartWatch::kFrameLimit + 10), std::nullopt);
}

} // namespace
