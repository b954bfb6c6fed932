/*
 * Streams level segments by camera position: an archive with a root, one scene and two linked
 * segments is built, the engine runs on it, and the test reads which segments are active. Start
 * writes the archive, starts the world, asks for the scene and steps frames until the scene and a
 * first segment are active. Each test then moves the camera double, steps frames and compares the
 * active ids. The camera has to be placed before Start, because the segments are already streamed
 * while Start steps its frames.
 */
#include "game/world/factory/GameClassIds.h"
#include "game/world/trigger/TriggerRecord.h"
#include "graphics/transform/Transformation.h"
#include "tests/game/CameraSystemDouble.h"
#include "tests/game/GameFixture.h"
#include "tools/archive/AnimationRecords.h"
#include "tools/archive/ScopeImageBuilder.h"
#include "tools/archive/TriggerRecords.h"

#include <algorithm>
#include <vector>

namespace {

// Places in the archive, which also serve as scope ids: a scope is requested by its offset, and
// GetId is compared with the same constants.
constexpr uint32_t kSceneOffset = 0x8000;
constexpr uint32_t kFirstSegment = 0x10000;
constexpr uint32_t kNextSegment = 0x18000;

// A scene of two segments on the game's own scope tree: the first holds a gate 100 units along y (facing
// +y) with its segment trigger and names the second as its next; the camera of the 3-D system is moved by the
// test.
class SegmentStreamingTest : public GameFixture {
protected:
    // The engine deletes its components at shutdown, after the scope tree is gone.
    SegmentStreamingTest() { RegisterComponent(GraphicEngineComponentId, graphics, 1); }

    // The ASSERTs here return from Start alone, so a test wraps the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    void Start() {
        archive::ScopeImageBuilder rootImage(1);
        rootImage.AddRecord(static_cast<int16_t>(GameClassId::NoObject), archive::RecordBuilder().U32(0));

        archive::ScopeImageBuilder first(3);
        // The header holds the previous segment and then the next; 0 means there is none. The
        // first segment therefore leads only forwards and the second only back.
        first.SetSegmentHeader({0, kNextSegment});
        first.AddRecord(TransformationTypeId, archive::TransformationRecord({{0, 100, 0}}));
        first.AddRecord(static_cast<int16_t>(segment_trigger_record::kClassId),
                        archive::SegmentTriggerRecord({0}));
        archive::ScopeImageBuilder next(4);
        next.SetSegmentHeader({kFirstSegment, 0});
        next.AddRecord(static_cast<int16_t>(GameClassId::NoObject), archive::RecordBuilder().U32(0));
        // The segments are built before the scene, because the scene header stores the chunk size
        // of each finished image.
        const std::vector<uint8_t> firstImage = first.Build();
        const std::vector<uint8_t> nextImage = next.Build();

        archive::ScopeImageBuilder scene(2);
        scene.SetSceneHeader({0.0f,
                              0x10000,
                              0,
                              {{kFirstSegment, archive::ScopeImageBuilder::ChunkSizeOf(firstImage)},
                               {kNextSegment, archive::ScopeImageBuilder::ChunkSizeOf(nextImage)}}});
        scene.AddRecord(static_cast<int16_t>(GameClassId::NoObject), archive::RecordBuilder().U32(0));

        archive::ArchiveWriter writer;
        writer.Place(0, archive::StreamBuilder().AddScopeImage(rootImage.Build()));
        writer.Place(kSceneOffset, archive::StreamBuilder().AddScopeImage(scene.Build()));
        writer.Place(kFirstSegment, archive::StreamBuilder().AddScopeImage(firstImage));
        writer.Place(kNextSegment, archive::StreamBuilder().AddScopeImage(nextImage));
        WriteArchive(writer);
        StartEngine();
        std::string failure;
        ASSERT_TRUE(StartGameWorld(failure)) << failure;
        IRVScopeProxy* root = Scopes()->GetRoot();
        ASSERT_NE(root, nullptr);
        // Loading takes several frames, so each wait polls the state with an upper bound; a scope
        // that never activates fails the test instead of hanging it.
        for (int frame = 0; frame < 20 && root->GetState() != ScopeActive; ++frame) {
            Frames(1);
        }
        Scopes()->CreateScope(root, root->GetLocation(), kSceneOffset, SceneScopeKind);
        for (int frame = 0; frame < 100 && !(Scene() && Scene()->GetState() == ScopeActive); ++frame) {
            Frames(1);
        }
        ASSERT_NE(Scene(), nullptr);
        ASSERT_EQ(Scene()->GetState(), ScopeActive);
        // No assertion follows this wait: if no segment turns active, the first comparison in the
        // test reports the empty list.
        for (int frame = 0; frame < 100 && ActiveSegments().empty(); ++frame) {
            Frames(1);
        }
    }
    // Null until the scene has been created under the root, hence the null check in the waiting
    // loop of Start.
    IRVScopeProxy* Scene() { return Scopes()->GetRoot()->GetFirstChild(); }
    // The ids of the scene's active segments, in ascending order.
    std::vector<uint32_t> ActiveSegments() {
        std::vector<uint32_t> ids;
        for (IRVScopeProxy* child = Scene()->GetFirstChild(); child; child = child->GetNextSibling()) {
            if (child->GetState() == ScopeActive) {
                ids.push_back(child->GetId());
            }
        }
        // Sorting makes the comparison independent of the order in which the segments were linked
        // under the scene.
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    void CameraAt(float y) { graphics->cameras.camera.SetPosition({0.0f, y, 0.0f}); }

    struct Graphics final : GraphicsComponent {
        Graphics() : GraphicsComponent(cameras) {}
        CameraSystem cameras;
    };
    // The initializer runs before the constructor's body, so the pointer is set by the time it is
    // registered.
    Graphics* graphics = new Graphics;
};

TEST_F(SegmentStreamingTest, CameraPastTheGateStreamsTheNextSegmentIn) {
    CameraAt(0.0f);
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(ActiveSegments(), std::vector<uint32_t>{kFirstSegment});
    Frames(10);
    EXPECT_EQ(ActiveSegments(), std::vector<uint32_t>{kFirstSegment}) << "the camera stays before the gate";

    // The gate stands at y 100, so 0 lies before it and 200 beyond it. The first segment stays
    // active when the second one joins it.
    CameraAt(200.0f);
    Frames(60);
    EXPECT_EQ(ActiveSegments(), (std::vector<uint32_t>{kFirstSegment, kNextSegment}));
    // Back before the gate: the first segment names no segment before it, so nothing changes.
    CameraAt(0.0f);
    Frames(30);
    EXPECT_EQ(ActiveSegments(), (std::vector<uint32_t>{kFirstSegment, kNextSegment}));
}

} // namespace
