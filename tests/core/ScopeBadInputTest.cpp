/*
 * Builds archives with one spoiled detail, or passes a bad argument, and checks where the scope
 * manager stops. The usual path is to change the input, write and load the archive, run a fixed
 * number of frames, then look at the proxy's state, its image and the captured trace text. A bad
 * start index only costs the scene its segments, while a failed load leaves the proxy in the
 * loading state. Some tests then release the failed proxy, because a stuck load must still be
 * removable from the tree.
 */
#include "platform/TraceSink.h"
#include "tests/core/ScopeArchive.h"

#include <gtest/gtest.h>

namespace scope_test {
namespace {

using ScopeBadInput = GameFixture;

bool Has(const platform::TraceCapture& trace, const char* text) {
    return trace.Text().find(text) != std::string::npos;
}

// A proxy whose load failed: still loading, without a request and without an image, never active.
void ExpectFailed(IRVScopeProxy* proxy) {
    // ASSERT_NE leaves only this helper, so after a null proxy the calling test records the
    // failure and carries on.
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->GetState(), ScopeLoading);
    EXPECT_EQ(proxy->GetImage(), nullptr);
}

TEST_F(ScopeBadInput, AStartSegmentOutsideTheTableStartsTheSceneWithoutSegments) {
    platform::TraceCapture trace;
    scopes->SetStartSegment(3);
    StartRoot(game.Build());
    IRVScopeProxy* scene = EnterScene();
    EXPECT_EQ(scene->GetChildCount(), 0);
    // A segment that activated would log another activated line, so the exact sequence also rules
    // out a segment activation.
    EXPECT_EQ(Filtered({"activated", "scene"}),
              (Log{"activated 1", "scene created", "activated 2", "scene entered", "scene active"}));
    EXPECT_TRUE(Has(trace, "start segment 3 outside its segment table")) << trace.Text();
}

TEST_F(ScopeBadInput, ASegmentMissingFromTheSceneTableFailsItsLoad) {
    StartRoot(game.Build());
    IRVScopeProxy* scene = EnterScene();
    platform::TraceCapture trace;
    scopes->CreateScope(scene, location, 0x30000, SegmentScopeKind);
    IRVScopeProxy* stranger = Child(scene, 0x30000);
    Frame(5);
    ExpectFailed(stranger);
    EXPECT_TRUE(Has(trace, "not a segment of its scene's segment table")) << trace.Text();

    scopes->ReleaseScope(scene, location, 0x30000);
    // The count drops to 1 because the failed child goes while the scene's other child stays.
    // RunUntil returns 201 if that never happens, which fails the limit of 5 as well.
    EXPECT_LE(RunUntil([&] { return scene->GetChildCount() == 1; }), 5) << "its release completes";
}

TEST_F(ScopeBadInput, ASceneImageWithTooManySegmentsFailsItsLoad) {
    platform::TraceCapture trace;
    StartRoot(game.Build(std::vector<archive::SceneSegment>(33, {GameArchive::SegmentOffset(0), 200})));
    IRVScopeProxy* scene = CreateScene();
    Frame(10);
    ExpectFailed(scene);
    EXPECT_EQ(scene->GetChildCount(), 0);
    EXPECT_FALSE(Logged("scene active"));
    EXPECT_TRUE(Has(trace, "segment count outside 0..32")) << trace.Text();

    scopes->ReleaseScope(root, location, GameArchive::kSceneOffset);
    EXPECT_LE(RunUntil([&] { return root->GetChildCount() == 0; }), 5) << "its release completes";
    EXPECT_EQ(Filtered({"scene"}), (Log{"scene created", "scene released"}));
}

TEST_F(ScopeBadInput, AnImageWithoutResourceTableNeverActivatesButIsReleased) {
    game.rootWithoutTable = true;
    location = WriteArchive(game.Build());
    platform::TraceCapture trace;
    scopes->CreateScope(nullptr, location, 0, SystemScopeKind);
    root = scopes->GetRoot();
    Frame(10);
    EXPECT_EQ(root->GetState(), ScopeLoading);
    // Here the image is kept although the scope stays in loading, unlike the failures ExpectFailed
    // describes; only the release drops it.
    EXPECT_NE(root->GetImage(), nullptr);
    EXPECT_TRUE(Has(trace, "image without a resource table")) << trace.Text();

    root->Release();
    EXPECT_LE(RunUntil([&] { return root->GetState() == ScopeDead; }), 5);
    EXPECT_EQ(root->GetImage(), nullptr);
}

TEST_F(ScopeBadInput, ASegmentLargerThanItsBufferHalfFailsItsLoad) {
    // The scene's table says the first segment is much smaller than the image the stream carries.
    std::vector<archive::SceneSegment> table = game.SegmentTable();
    // The chunk size counts a 16-byte header, so 80 declares a payload of 64 bytes.
    table[0].chunkSize = 16 + 64;
    platform::TraceCapture trace;
    StartRoot(game.Build(table));
    IRVScopeProxy* scene = CreateScene();
    Frame(10);
    ExpectFailed(Child(scene, GameArchive::SegmentOffset(0)));
    EXPECT_FALSE(Logged("scene active"));
    EXPECT_TRUE(Has(trace, "does not fit its buffer")) << trace.Text();
}

TEST_F(ScopeBadInput, ASegmentLargerThanTheWholeBufferFailsItsLoad) {
    game.bufferSize = 32;
    platform::TraceCapture trace;
    StartRoot(game.Build());
    IRVScopeProxy* scene = CreateScene();
    Frame(10);
    ExpectFailed(Child(scene, GameArchive::SegmentOffset(0)));
    EXPECT_TRUE(Has(trace, "larger than its scene's segment buffer")) << trace.Text();
}

TEST_F(ScopeBadInput, AnImageShorterThanItsHeaderFailsItsLoad) {
    archive::ArchiveWriter writer;
    // Eight bytes end before the resource table word at byte 12.
    writer.Place(0, archive::StreamBuilder().AddScopeImage(Bytes(8, 0)));
    location = WriteArchive(writer);
    platform::TraceCapture trace;
    scopes->CreateScope(nullptr, location, 0, SystemScopeKind);
    Frame(5);
    ExpectFailed(scopes->GetRoot());
    EXPECT_TRUE(Has(trace, "too short for its header")) << trace.Text();
}

TEST_F(ScopeBadInput, AScopeWithoutLocationNeverLoads) {
    scopes->CreateScope(nullptr, nullptr, 0, SystemScopeKind);
    Frame(5);
    // The state stays at created, not loading, so ExpectFailed would not fit.
    EXPECT_EQ(scopes->GetRoot()->GetState(), ScopeCreated);
}

} // namespace
} // namespace scope_test
