/*
 * Checks how a mesh visual is built from its byte record and what it draws. A test describes a
 * mesh, turns it into a record in a TestImage, may overwrite some bytes, and then builds it;
 * drawing ends in RecordingSurface, which logs each call in the fixture's surfaces.calls. Failures
 * have two levels: a bad surface leaves an empty slot while the rest of the mesh works, but a bad
 * mesh block prevents the whole visual. Frames named by keys are not checked until drawing.
 */
#include "graphics/mesh/MeshVisual.h"
#include "graphics/engine/GraphicsIds.h"
#include "tests/graphics/GraphicsFixture.h"
#include "tests/graphics/MeshFixture.h"

#include <cstring>
#include <functional>

namespace {

using gfxtest::Placement;
using gfxtest::RenderCall;

class MeshVisualTest : public gfxtest::GraphicsTest {
protected:
    CMeshVisual* BuildMesh(const archive::MeshVisual& mesh) {
        return image.Build<CMeshVisual>(MeshVisualTypeId, image.Add(archive::MeshVisualRecord(mesh)));
    }

    // Owns the visuals built by BuildMesh and is destroyed before the engine, which belongs to the
    // base fixture.
    gfxtest::TestImage image;
};

// Stores the low byte first. The checked at() makes a wrong offset throw instead of writing
// outside the image.
void PokeU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes.at(at + static_cast<size_t>(i)) = static_cast<uint8_t>(value >> (8 * i));
    }
}

void PokeI16(std::vector<uint8_t>& bytes, size_t at, int16_t value) {
    bytes.at(at) = static_cast<uint8_t>(value);
    // The unsigned cast comes before the shift so that a negative value gives its plain upper
    // byte: -1 is stored as FF FF.
    bytes.at(at + 1) = static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8);
}

TEST_F(MeshVisualTest, RelocatesBothSurfacesAndDrawsThemBetweenTwoFrames) {
    CMeshVisual* visual = BuildMesh(gfxtest::TwoSurfaceMesh());
    ASSERT_TRUE(visual);
    EXPECT_EQ(visual->GetTypeCode(), 2001);
    EXPECT_EQ(visual->GetMesh().GetOwner(), &System());
    const auto built = visual->GetMesh().GetSurfaces();
    ASSERT_EQ(built.size(), 2u);
    ASSERT_TRUE(built[0] && built[1]);

    const SurfaceRecord& g3 = built[0]->Record();
    EXPECT_EQ(g3.kind, kSurfaceKindG3);
    EXPECT_EQ(g3.vertexCount, 3);
    EXPECT_EQ(g3.triangleCount, 1);
    EXPECT_TRUE(g3.HoldsFrame(1));
    EXPECT_FALSE(g3.HoldsFrame(30000)); // past the image's end
    // The offset leads to vertex 2 of frame 1, and 4 more bytes skip its 16-bit x and y to reach
    // z.
    EXPECT_EQ(g3.vertexFrames.I16(g3.VertexOffset(1, 2) + 4), 10);
    EXPECT_EQ(g3.colours.U8(g3.ColourOffset(1, 1) + 1), 200); // one block for every frame
    const SurfaceRecord& gt3 = built[1]->Record();
    EXPECT_EQ(gt3.kind, kSurfaceKindGT3);
    // The triangle is stored as {0, 2, 1}, so corner 1 is vertex 2.
    EXPECT_EQ(TriangleCorner(gt3.Triangle(0), 1), 2);
    // This surface has a colour block per frame; frame 1 holds 64 where frame 0 holds 128.
    EXPECT_EQ(gt3.colours.U8(gt3.ColourOffset(1, 0)), 64);
    EXPECT_FALSE(gt3.HoldsFrame(-1));
    ASSERT_EQ(gt3.textureIds.size(), 2u);
    EXPECT_EQ(gt3.textureIds[1], 6);
    EXPECT_EQ(built[1]->GetOrderingBias(), 4); // the stored 3, one further from zero

    const ObjectTransform placement = Placement(5.0f, 6.0f, 7.0f);
    // The looping track has two keys, so phase 0.25 gives position 0.5: halfway from frame 0 to
    // frame 1.
    visual->Draw(placement, 0, 0.25f);
    ASSERT_EQ(surfaces.calls.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const RenderCall& call = surfaces.calls[i];
        // Surfaces are drawn in the order of the surface table.
        EXPECT_EQ(call.surface, built[i]);
        EXPECT_EQ(call.frameP, 0);
        EXPECT_EQ(call.frameQ, 1);
        EXPECT_FLOAT_EQ(call.weight, 0.5f);
        EXPECT_FLOAT_EQ(call.phase, 0.25f);
        EXPECT_EQ(call.colour, 0x7F7F7Fu);
        EXPECT_EQ(call.farDistance, 10000);
        EXPECT_EQ(call.placement.position.y, 6.0f);
    }
}

TEST_F(MeshVisualTest, InstancesDrawWithTheirOwnAnimation) {
    CMeshVisual* visual = BuildMesh(gfxtest::TwoSurfaceMesh());
    ASSERT_TRUE(visual);
    std::unique_ptr<I3DMeshInstance> instance = visual->GetMesh().CreateInstance();
    EXPECT_EQ(instance->GetPhase(), 0.0f);
    // 0.75 * 2 = 1.5 lies past key 1, so the first frame is 1 and the next wraps to 0. Draw takes
    // no track or phase and uses the ones stored here.
    instance->SetAnimation(0, 0.75f);
    Matrix33 rotation;
    instance->Draw(rotation.SetIdentity(), Vector3{1.0f, 2.0f, 3.0f});
    ASSERT_EQ(surfaces.calls.size(), 2u);
    EXPECT_EQ(surfaces.calls[0].frameP, 1);
    EXPECT_EQ(surfaces.calls[0].frameQ, 0);
    EXPECT_EQ(surfaces.calls[0].placement.position.z, 3.0f);
    EXPECT_EQ(visual->GetInstance()->GetKind(), 0);
    EXPECT_EQ(visual->GetCollisionObject()->GetBlockA().size(), 16u);
}

TEST_F(MeshVisualTest, SharedSurfaceRecordsAreBuiltOnce) {
    archive::MeshVisual mesh = gfxtest::TwoSurfaceMesh();
    // Three table slots over two records. Slots 0 and 2 name the same record and must share one
    // surface.
    mesh.surfaceTable = std::vector<size_t>{1, 0, 1};
    CMeshVisual* visual = BuildMesh(mesh);
    ASSERT_TRUE(visual);
    EXPECT_EQ(surfaces.built, 2);
    const auto built = visual->GetMesh().GetSurfaces();
    ASSERT_EQ(built.size(), 3u);
    EXPECT_EQ(built[0], built[2]);
    EXPECT_NE(built[0], built[1]);
}

TEST_F(MeshVisualTest, SurfacesThatFailTheirChecksAreNotBuiltNorDrawn) {
    using Describe = std::function<void(archive::MeshVisual&)>;
    using Poke = std::function<void(std::vector<uint8_t>&, size_t surface)>;
    // A case changes either the description before it is written, or the bytes of the finished
    // record; the second way allows counts and references that do not match the data.
    struct Case {
        const char* name;
        size_t broken; // the surface that fails
        Describe describe;
        Poke poke;
    };
    const auto word = [](size_t offset, uint32_t value) -> Poke {
        // Captures by value because the returned function outlives this call and its parameters.
        return [=](std::vector<uint8_t>& bytes, size_t surface) { PokeU32(bytes, surface + offset, value); };
    };
    const auto count = [](size_t offset, int16_t value) -> Poke {
        return [=](std::vector<uint8_t>& bytes, size_t surface) { PokeI16(bytes, surface + offset, value); };
    };
    // Offsets within a surface record: vertex count at 8, triangle count at 10, triangle table at
    // 12, vertex frames at 16, colours at 32 and the texture list at 36.
    const Case cases[] = {
        {"kind 2", 0, [](archive::MeshVisual& m) { m.surfaces[0].kind = 2; }, nullptr},
        {"kind 0", 0, [](archive::MeshVisual& m) { m.surfaces[0].kind = 0; }, nullptr},
        {"more vertices than the work arrays", 0,
         [](archive::MeshVisual& m) {
             m.surfaces[0].frames = {std::vector<archive::MeshVertex>(1025)};
             // The colours grow with the vertices, so the size is at fault and not a mismatch
             // between the two.
             m.surfaces[0].colours = {std::vector<archive::MeshColour>(1025)};
         },
         nullptr},
        {"negative vertex count", 0, nullptr, count(8, -1)},
        {"negative triangle count", 0, nullptr, count(10, -2)},
        {"triangle corner past the vertices", 0,
         [](archive::MeshVisual& m) {
             // The surface has vertices 0 to 2, so 3 is the first one past the end.
             m.surfaces[0].triangles = {{0, 1, 3}};
         },
         nullptr},
        {"triangle table past the image", 0, nullptr, word(12, 0x7FFFF)},
        {"vertex frames past the image", 0, nullptr, word(16, 0x7FFFF)},
        {"colour table past the image", 0, nullptr, word(32, 0x7FFFF)},
        {"reference taken for an address", 0, nullptr, word(12, 0xFFFFF)},
        {"empty texture list", 1, [](archive::MeshVisual& m) { m.surfaces[1].textureIds.clear(); }, nullptr},
        {"texture id past the texture table", 1,
         [](archive::MeshVisual& m) { m.surfaces[1].textureIds = {1024}; }, nullptr},
        {"texture list past the image", 1, nullptr, word(36, 0x7FFFF)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        archive::MeshVisual mesh = gfxtest::TwoSurfaceMesh();
        if (c.describe) {
            c.describe(mesh);
        }
        gfxtest::TestImage local;
        archive::MeshVisualLayout layout;
        const size_t at = local.Add(archive::MeshVisualRecord(mesh, &layout));
        if (c.poke) {
            c.poke(local.Bytes(), at + layout.surfaces[c.broken]);
        }
        // The log belongs to the fixture and would otherwise still hold the calls of the previous
        // case.
        surfaces.calls.clear();
        CMeshVisual* visual = local.Build<CMeshVisual>(MeshVisualTypeId, at);
        ASSERT_TRUE(visual);
        const auto built = visual->GetMesh().GetSurfaces();
        ASSERT_EQ(built.size(), 2u);
        EXPECT_FALSE(built[c.broken]);
        // The mesh has two surfaces, so 1 - broken is the intact one. It must be built and drawn
        // despite its neighbour.
        ASSERT_TRUE(built[1 - c.broken]);
        visual->Draw(Placement(), 0, 0.0f);
        ASSERT_EQ(surfaces.calls.size(), 1u);
        EXPECT_EQ(surfaces.calls[0].surface, built[1 - c.broken]);
    }
}

TEST_F(MeshVisualTest, MeshBlocksThatFailTheirChecksAreNotBuilt) {
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&, const archive::MeshVisualLayout&, size_t)> poke;
    };
    // Offsets within the mesh block: surface count at 6, track table at 8, surface table at 12,
    // key table at 16 and quadtree root at 20.
    const size_t mesh = kMeshVisualMeshOffset;
    const Case cases[] = {
        {"negative surface count", [&](auto& bytes, auto&, size_t at) { PokeI16(bytes, at + mesh + 6, -1); }},
        {"surface table past the image",
         [&](auto& bytes, auto&, size_t at) { PokeU32(bytes, at + mesh + 12, 0x7FFFF); }},
        {"surface count past the table's end",
         [&](auto& bytes, auto&, size_t at) { PokeI16(bytes, at + mesh + 6, 30000); }},
        {"track table past the image",
         [&](auto& bytes, auto&, size_t at) { PokeU32(bytes, at + mesh + 8, 0xFFFFF); }},
        {"key table past the image",
         [&](auto& bytes, auto&, size_t at) { PokeU32(bytes, at + mesh + 16, 0x80000); }},
        {"quadtree root past the image",
         [&](auto& bytes, auto&, size_t at) { PokeU32(bytes, at + mesh + 20, 0x70000); }},
        {"record cut short", [&](auto& bytes, auto&, size_t at) { bytes.resize(at + 100); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gfxtest::TestImage local;
        archive::MeshVisualLayout layout;
        const size_t at = local.Add(archive::MeshVisualRecord(gfxtest::TwoSurfaceMesh(), &layout));
        // The change has to come between Add and Build, since Build takes its view of the bytes,
        // including their length, when it is called.
        c.poke(local.Bytes(), layout, at);
        EXPECT_FALSE(local.Build<CMeshVisual>(MeshVisualTypeId, at));
    }
}

TEST_F(MeshVisualTest, KeysNamingFramesOutsideASurfaceSkipThatSurface) {
    struct Case {
        const char* name;
        std::vector<archive::MeshKey> keys;
        size_t drawn;
    };
    // Phase 0 picks key 0, so the frame under test is the first of the pair. With neither surface
    // holding it, the count drops from 2 to 0.
    const Case cases[] = {
        {"both frames held", {{0, 0}, {0, 1}}, 2},
        {"frame past the image", {{0, 30000}, {0, 1}}, 0},
        {"negative frame", {{0, -1}, {0, 1}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        archive::MeshVisual mesh = gfxtest::TwoSurfaceMesh();
        mesh.keys = c.keys;
        gfxtest::TestImage local;
        CMeshVisual* visual =
            local.Build<CMeshVisual>(MeshVisualTypeId, local.Add(archive::MeshVisualRecord(mesh)));
        // The visual is built even with a bad key; the frame matters first in Draw.
        ASSERT_TRUE(visual);
        surfaces.calls.clear();
        visual->Draw(Placement(), 0, 0.0f);
        EXPECT_EQ(surfaces.calls.size(), c.drawn);
    }
}

TEST_F(MeshVisualTest, NothingIsDrawnWithoutAnOwnerOrForABadTrack) {
    CMeshVisual* visual = BuildMesh(gfxtest::TwoSurfaceMesh());
    ASSERT_TRUE(visual);
    // The mesh has a single track, number 0, so 1 and -1 are both outside the table.
    visual->Draw(Placement(), 1, 0.0f);
    visual->Draw(Placement(), -1, 0.0f);
    EXPECT_TRUE(surfaces.calls.empty());
    // Takes the mesh away from its owner. The visual still belongs to the image and can be asked
    // to draw, but nothing comes of it.
    System().DestroyMesh(&visual->GetMesh());
    visual->Draw(Placement(), 0, 0.0f);
    EXPECT_TRUE(surfaces.calls.empty());
}

TEST_F(MeshVisualTest, ChecksOfSharedTablesAreBounded) {
    // Surface 0 has 32767 triangles; every other surface record names the same table with the same count,
    // so each would check it again.
    constexpr size_t kSurfaces = 140;
    archive::MeshVisual mesh;
    archive::MeshSurface big;
    big.frames = {{{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}};
    big.colours = {{{}, {}, {}}};
    // 32767 is the largest count that the signed 16-bit field can hold.
    big.triangles.assign(32767, {0, 1, 2});
    archive::MeshSurface small = big;
    small.triangles = {{0, 1, 2}};
    mesh.surfaces.push_back(big);
    // Keeps the big surface at index 0 and fills 1 to 139 with the small one, so the long triangle
    // table is stored once.
    mesh.surfaces.resize(kSurfaces, small);
    mesh.tracks = {{1, 1, false, 0}};
    mesh.keys = {{0, 0}};
    archive::MeshVisualLayout layout;
    const size_t at = image.Add(archive::MeshVisualRecord(mesh, &layout));
    std::vector<uint8_t>& bytes = image.Bytes();
    uint32_t table = 0;
    // Reads surface 0's reference to its triangle table, to be copied unchanged into the other
    // records.
    std::memcpy(&table, &bytes[at + layout.surfaces[0] + 12], 4);
    for (size_t i = 1; i < kSurfaces; ++i) {
        PokeI16(bytes, at + layout.surfaces[i] + 10, 32767);
        // Count and reference must change together: the count alone would run past the record's
        // own single triangle.
        PokeU32(bytes, at + layout.surfaces[i] + 12, table);
    }
    CMeshVisual* visual = image.Build<CMeshVisual>(MeshVisualTypeId, at);
    ASSERT_TRUE(visual);
    const auto built = visual->GetMesh().GetSurfaces();
    // Checking all surfaces in full would take 140 * 32767, about 4.6 million triangles. The work
    // allowed covers index 100 but runs out before the last surface, which is then left unbuilt
    // while the visual itself stays usable.
    EXPECT_TRUE(built[0] && built[100]);
    EXPECT_FALSE(built[kSurfaces - 1]);
}

} // namespace
