/*
 * Runs scope trees frame by frame: a root, a scene below it, and segments that stream into two
 * halves of one buffer. The fixture's log records links, activations, deactivations, destructions
 * and scene messages in the order they happen, and the tests compare it with an expected sequence.
 * Streaming and releasing take several frames, so the tests call RunUntil with a frame limit
 * before they look at the result. Those that study a later step clear the log once their setup is
 * done.
 */
#include "core/scope/SoundChannelControl.h"
#include "platform/TraceSink.h"
#include "tests/core/ScopeArchive.h"

#include <gtest/gtest.h>

namespace scope_test {
namespace {

using ScopeTree = GameFixture;

TEST_F(ScopeTree, RootBuildsItsDescriptorAndResolvesItsReferences) {
    platform::TraceCapture trace;
    StartRoot(game.Build());

    EXPECT_EQ(root->GetState(), ScopeActive);
    EXPECT_EQ(root->GetImage()->GetScopeId(), GameArchive::RootId);
    auto* descriptor = ResolveAs<CScopeDescriptor>(root, Ref(0), "test");
    ASSERT_NE(descriptor, nullptr);
    EXPECT_EQ(descriptor->GetShort1(), 1);
    EXPECT_EQ(descriptor->GetShort2(), 2);
    EXPECT_EQ(descriptor->GetScopeId(), GameArchive::kSceneOffset);
    EXPECT_EQ(descriptor->GetLocation(), location) << "varn5.cd names the archive's location";
    // Both objects are linked before the scope is announced as active, so whoever hears the
    // announcement finds the references already resolved.
    EXPECT_EQ(Filtered({"link", "activated"}), (Log{"link 101 -> none", "link 102 -> none", "activated 1"}));
    // The second argument of Ref is the number of levels to climb, and Ref(1, 1) is the word
    // 0x00010001 that the trace below reports. The root has no parent, so a single climb already
    // fails.
    EXPECT_EQ(root->ResolveReference(Ref(1, 1)), nullptr) << "a climb above the root";
    EXPECT_EQ(root->ResolveReference(Ref(4)), nullptr) << "an index past the table";
    EXPECT_EQ(root->ResolveReference(Ref(1) | 0x7F000000u)->object, root->GetResource(1)->object)
        << "bits 24-31 are not read";
    EXPECT_NE(trace.Text().find("reference 0x00010001 names no resource entry"), std::string::npos);
}

TEST_F(ScopeTree, StreamsSixSectorsPerUpdate) {
    // Sectors of the root's image chunk -> frames from CreateScope until the root is active: the stream
    // starts in the first frame, delivers sectors 0-5 in the second, 6-11 in the third...; the resource
    // manager builds the table in the frame after the image arrived.
    const std::pair<uint32_t, int> cases[] = {{1, 3}, {5, 3}, {6, 4}, {11, 4}, {12, 5}, {30, 8}};
    archive::ScopeImageBuilder probe(1);
    probe.AddRecord(ScopeDataBlockTypeId, archive::ScopeDataBlockRecord(0, 0, {}));
    // The size of an image whose data block is empty, which is what the image costs beyond its
    // data.
    const size_t overhead = probe.Build().size();
    for (const auto& [sectors, frames] : cases) {
        archive::ScopeImageBuilder builder(1);
        // Sized so that 16 bytes plus the image fill the sectors exactly: for one sector, 16 +
        // overhead + data = 2048. One byte more would need another sector and could change the
        // frame count.
        const std::vector<uint8_t> data(sectors * 2048 - 16 - overhead, 1);
        builder.AddRecord(ScopeDataBlockTypeId, archive::ScopeDataBlockRecord(0, 0, data));
        const Bytes image = builder.Build();
        // Dividing after adding 2047 rounds up to whole sectors, so this catches an image that
        // came out larger than planned.
        ASSERT_EQ((16 + image.size() + 2047) / 2048, sectors);
        archive::ArchiveWriter writer;
        writer.Place(0, archive::StreamBuilder().AddScopeImage(image));
        // Locations are shared by name, so a file name of its own keeps each case on its own
        // archive.
        const std::string name = "Stream" + std::to_string(sectors) + ".cd";
        IRVLocation* archiveLocation = WriteArchive(writer, name);

        scopes->CreateScope(nullptr, archiveLocation, 0, SystemScopeKind);
        IRVScopeProxy* proxy = scopes->GetRoot();
        EXPECT_EQ(RunUntil([&] { return proxy->GetState() == ScopeActive; }), frames)
            << sectors << " sectors";
        EXPECT_EQ(proxy->GetImage()->GetImage().size(), image.size());
        // The next case needs a root of its own, so this one is first run down to ScopeDead, then
        // destroyed, and then dropped from the manager, which would otherwise be left with a
        // pointer to a destroyed proxy.
        proxy->Release();
        EXPECT_LE(RunUntil([&] { return proxy->GetState() == ScopeDead; }), 5);
        scopes->DestroyProxy(proxy);
        scopes->SetRoot(nullptr);
    }
}

TEST_F(ScopeTree, SceneActivatesWithItsStartSegmentAndStreamsTheNextIntoTheOtherHalf) {
    StartRoot(game.Build());
    IRVScopeProxy* scene = EnterScene();
    ASSERT_NE(scene, nullptr);
    IRVScopeProxy* first = Child(scene, GameArchive::SegmentOffset(0));
    ASSERT_NE(first, nullptr);
    IRVScopeProxy* second = AddSegment(scene, 1);
    ASSERT_NE(second, nullptr);

    // Links go from the parent down: the scene's object 200 before the segment's 300 and 301.
    // Activation goes the other way, segment 3 before scene 2, and the scene is reported as
    // entered and active only after both. The second segment joins a running scene, so it brings
    // no further scene messages.
    EXPECT_EQ(Filtered({"link", "activated", "scene"}),
              (Log{"link 101 -> none", "link 102 -> none", "activated 1", "scene created", "link 200 -> 100",
                   "link 300 -> 200", "link 301 -> 100", "activated 3", "activated 2", "scene entered",
                   "scene active", "link 400 -> 200", "link 401 -> 100", "activated 4"}));
    EXPECT_EQ(scene->GetChildCount(), 2);
    EXPECT_EQ(first->GetLocation(), location) << "a segment streams from its scene's location";
    EXPECT_EQ(first->GetSegmentInfo1(), 0x100u);
    EXPECT_EQ(first->GetSegmentInfo2(), 0x200u);
    EXPECT_EQ(scene->GetSegmentInfo1(), 0u);

    // The buffer holds exactly the two images: the first at its end, the second at its start.
    const ByteView a = first->GetImage()->GetImage();
    const ByteView b = second->GetImage()->GetImage();
    EXPECT_EQ(a.data(), b.data() + b.size());

    // References from a segment to its scene and to the root, straight through the proxy.
    auto* sceneObject = ResolveAs<TestObject>(second, Ref(0, 1), "test");
    auto* rootObject = ResolveAs<TestObject>(second, Ref(1, 2), "test");
    ASSERT_NE(sceneObject, nullptr);
    ASSERT_NE(rootObject, nullptr);
    EXPECT_EQ(sceneObject->GetTag(), 200u);
    EXPECT_EQ(rootObject->GetTag(), 100u);
    EXPECT_EQ(second->ResolveReference(Ref(0, 3)), nullptr);
}

// Counts the calls so that the release test can tell one stop of the sound channels from none or
// several.
class CountingSounds : public ISoundChannelControl {
public:
    void StopAllChannels() override { ++stops; }
    int stops = 0;
};

TEST_F(ScopeTree, ReleasingASceneReleasesTheNewerSegmentFirstAndItsOwnResourcesLast) {
    CountingSounds sounds;
    SetSoundChannelControl(&sounds);
    StartRoot(game.Build());
    IRVScopeProxy* scene = EnterScene();
    AddSegment(scene, 1);
    log.clear();

    scopes->ReleaseScope(root, location, GameArchive::kSceneOffset);
    // No frame has run since the release, so the channels are stopped inside the ReleaseScope call
    // itself.
    EXPECT_EQ(sounds.stops, 1);
    EXPECT_LE(RunUntil([&] { return root->GetChildCount() == 0; }), 20) << "the scene leaves the tree";
    // The control is a local of this test, so the global pointer to it has to be cleared before
    // the test ends.
    SetSoundChannelControl(nullptr);

    // Announcements start with the scene, but destruction ends with it: objects 300 and 400 refer
    // to the scene's object 200, which therefore has to outlive them. Within a segment the objects
    // go in the reverse of their link order, 401 before 400.
    EXPECT_EQ(log, (Log{"scene released", "deactivated 2", "deactivated 4", "destroy 401", "destroy 400",
                        "deactivated 3", "destroy 301", "destroy 300", "destroy 200"}));
}

TEST_F(ScopeTree, ReleasingTwiceAnnouncesOnce) {
    StartRoot(game.Build());
    IRVScopeProxy* scene = EnterScene();
    log.clear();
    scene->Release();
    scene->Release();
    EXPECT_EQ(Filtered({"scene released"}), (Log{"scene released"}));
}

TEST_F(ScopeTree, CheckpointRestoreReloadsTheLiveSegmentsWithoutEnteringAgain) {
    // As the scene controller does: a checkpoint when the scene is entered.
    listener.onReceive = [&](uint32_t message) {
        if (message == SceneEnteredMessage) {
            scopes->Receive(nullptr, SaveStateMessage, 0, 0);
        }
    };
    StartRoot(game.Build());
    IRVScopeProxy* scene = EnterScene();
    AddSegment(scene, 1);
    // The checkpoint taken on entry knew only the start segment. This later one replaces it, which
    // is why the restore brings back both segments.
    scopes->Receive(nullptr, SaveStateMessage, 0, 0);
    log.clear();

    scopes->Receive(nullptr, RestoreStateMessage, 0, 0);
    IRVScopeProxy* reloaded = Child(scene, GameArchive::SegmentOffset(0));
    ASSERT_NE(reloaded, nullptr);
    ASSERT_LE(RunUntil([&] { return reloaded->GetState() == ScopeActive; }), 30);
    // The reloaded segment is already active here, but its announcement is held back until the
    // scene itself activates.
    EXPECT_FALSE(Logged("activated 3")) << "announced only when the scene activates";
    ASSERT_LE(RunUntil([&] { return Logged("scene active"); }), 30);

    // A restore deactivates the segments before the scene, 4, 3, then 2, whereas a plain release
    // begins with the scene. There is no "scene entered" afterwards, so the listener above does
    // not save a new checkpoint in the middle of the restore.
    EXPECT_EQ(Filtered({"checkpoint", "activated", "deactivated", "scene"}),
              (Log{"checkpoint restore", "deactivated 4", "deactivated 3", "deactivated 2", "scene released",
                   "activated 3", "activated 4", "activated 2", "scene active"}));
    EXPECT_EQ(ChildIds(scene),
              (std::vector<uint32_t>{GameArchive::SegmentOffset(0), GameArchive::SegmentOffset(1)}));
    EXPECT_EQ(Child(scene, GameArchive::SegmentOffset(0))->GetState(), ScopeActive);
    EXPECT_EQ(Child(scene, GameArchive::SegmentOffset(1))->GetState(), ScopeActive);
}

TEST_F(ScopeTree, CheckpointSaveIsBroadcastAndKeepsOnlyTwoSegments) {
    StartRoot(game.Build());
    IRVScopeProxy* scene = EnterScene();
    AddSegment(scene, 1);
    // Both buffer halves are taken, so this segment only waits. It still counts as a child for the
    // checkpoint and, being the newest, pushes segment 0 out.
    scopes->CreateScope(scene, location, GameArchive::SegmentOffset(2), SegmentScopeKind);
    log.clear();
    platform::TraceCapture trace;
    scopes->Receive(nullptr, SaveStateMessage, 0, 0);
    // The whole log is compared, unfiltered, so saving must not activate, deactivate or destroy
    // anything.
    EXPECT_EQ(log, (Log{"checkpoint save"}));
    EXPECT_NE(trace.Text().find("not kept"), std::string::npos);

    scopes->Receive(nullptr, RestoreStateMessage, 0, 0);
    ASSERT_LE(RunUntil([&] { return Logged("scene active"); }), 30);
    // The newest two in list order: the waiting third segment and the second.
    EXPECT_NE(Child(scene, GameArchive::SegmentOffset(2)), nullptr);
    EXPECT_NE(Child(scene, GameArchive::SegmentOffset(1)), nullptr);
    EXPECT_EQ(Child(scene, GameArchive::SegmentOffset(0)), nullptr);
}

TEST_F(ScopeTree, AThirdSegmentWaitsForAFreeBufferHalf) {
    StartRoot(game.Build());
    IRVScopeProxy* scene = EnterScene();
    AddSegment(scene, 1);
    scopes->CreateScope(scene, location, GameArchive::SegmentOffset(2), SegmentScopeKind);
    IRVScopeProxy* third = Child(scene, GameArchive::SegmentOffset(2));
    ASSERT_NE(third, nullptr);
    // Ten frames are plenty for a segment that could load, so a state still at ScopeCreated means
    // that it is held back and not merely slow.
    Frame(10);
    EXPECT_EQ(third->GetState(), ScopeCreated);

    scopes->ReleaseScope(scene, location, GameArchive::SegmentOffset(0));
    // Waiting only until the third segment leaves ScopeCreated catches the moment it starts, so
    // the child list below shows that the first was gone by then.
    ASSERT_LE(RunUntil([&] { return third->GetState() != ScopeCreated; }), 10);
    EXPECT_EQ(ChildIds(scene),
              (std::vector<uint32_t>{GameArchive::SegmentOffset(2), GameArchive::SegmentOffset(1)}))
        << "the first segment reported its release and was destroyed before the third started";
    EXPECT_LE(RunUntil([&] { return third->GetState() == ScopeActive; }), 10);
    EXPECT_TRUE(Logged("activated 5"));
}

TEST_F(ScopeTree, TwoSegmentsThatDoNotFitTogetherTakeTurns) {
    // A chunk is 16 bytes larger than its image, as in the sector test, so this buffer has room
    // for the first segment's image and nothing beside it. The size has to be set before Build
    // writes the archive.
    game.bufferSize = game.SegmentTable()[0].chunkSize - 16;
    StartRoot(game.Build());
    IRVScopeProxy* scene = EnterScene();
    scopes->CreateScope(scene, location, GameArchive::SegmentOffset(1), SegmentScopeKind);
    IRVScopeProxy* second = Child(scene, GameArchive::SegmentOffset(1));
    Frame(10);
    EXPECT_EQ(second->GetState(), ScopeCreated) << "half B is free, but the image would overlap the first";

    scopes->ReleaseScope(scene, location, GameArchive::SegmentOffset(0));
    EXPECT_LE(RunUntil([&] { return second->GetState() == ScopeActive; }), 20);
}

TEST_F(ScopeTree, OlderSiblingsDoTheirWorkFirst) {
    StartRoot(game.Build());
    // Two plain children of the root: the first created is the older.
    scopes->CreateScope(root, location, GameArchive::SegmentOffset(0), SystemScopeKind);
    scopes->CreateScope(root, location, GameArchive::SegmentOffset(1), SystemScopeKind);
    IRVScopeProxy* older = Child(root, GameArchive::SegmentOffset(0));
    IRVScopeProxy* newer = Child(root, GameArchive::SegmentOffset(1));
    ASSERT_LE(RunUntil([&] { return older->GetState() == ScopeActive && newer->GetState() == ScopeActive; }),
              20);
    EXPECT_EQ(root->GetFirstChild(), newer);
    EXPECT_EQ(newer->GetNextSibling(), older);
    EXPECT_EQ(older->GetPreviousSibling(), newer);

    // The newer child is released first on purpose. The log still shows the older one's objects,
    // 301 and 300, destroyed first, so the order within a frame comes from the children's age and
    // not from the order of the calls.
    newer->Release();
    older->Release();
    log.clear();
    Frame();
    EXPECT_EQ(Filtered({"destroy"}), (Log{"destroy 301", "destroy 300", "destroy 401", "destroy 400"}));
}

TEST_F(ScopeTree, CreateScopeKeepsOneLiveChildPerId) {
    StartRoot(game.Build());
    IRVScopeProxy* scene = EnterScene();
    IRVScopeProxy* first = Child(scene, GameArchive::SegmentOffset(0));
    scopes->CreateScope(scene, location, GameArchive::SegmentOffset(0), SegmentScopeKind);
    EXPECT_EQ(scene->GetChildCount(), 1) << "a live child of that id";

    first->Release();
    // No frame runs after the release, so the old child is still in the list. It no longer counts
    // as live, which lets a second child with the same id stand beside it for a while.
    scopes->CreateScope(scene, location, GameArchive::SegmentOffset(0), SegmentScopeKind);
    EXPECT_EQ(scene->GetChildCount(), 2) << "the child of that id is being released";

    platform::TraceCapture trace;
    // An unknown kind is refused with a trace message and leaves the tree as it was.
    scopes->CreateScope(scene, location, 0x30000, 7);
    EXPECT_EQ(scene->GetChildCount(), 2) << "an unknown kind";
    EXPECT_NE(trace.Text().find("unknown scope kind 7"), std::string::npos);
}

} // namespace
} // namespace scope_test
