/*
 * Checks ground queries, which find the triangle under a world point through the mesh's quadtree.
 * A query takes the point into the mesh frame, rounds it to whole units, looks for a triangle in
 * the leaf there and gives the hit back in world coordinates. The first tests compare hits with a
 * hand-made mesh; the later ones damage its quadtree, either in the description or in the finished
 * bytes, and expect the whole visual to be refused.
 */
#include "graphics/collision/QuadTree.h"
#include "graphics/engine/GraphicsIds.h"
#include "graphics/mesh/MeshVisual.h"
#include "tests/graphics/GraphicsFixture.h"
#include "tools/archive/GraphicsRecords.h"

#include <cmath>

namespace {

using archive::MeshVertex;
using gfxtest::Placement;

// Ground over x -10..200, y 0..200 in four quadrants split at (100, 100):
//   low x, low y: triangles A (id 7) and B (id 8) sharing the edge (100, 0)-(0, 100), flat at z 10;
//   high x, low y: C (id 9), sloping up along x from x 101;
//   high x, high y: a vertical triangle and a point-sized one (id 1), then D (id 2) flat at z 20;
//   low x, high y: a hole.
archive::MeshVisual GroundMesh() {
    archive::MeshSurface ground;
    ground.frames = {{
        {0, 0, 10},
        {100, 0, 10},
        {0, 100, 10},
        {100, 100, 10}, // A, B
        {101, 0, 0},
        {200, 0, 100},
        {101, 100, 0}, // C
        {110, 110, 0},
        {190, 190, 0},
        {150, 150, 100},
        {150, 150, 5}, // vertical, point
        {100, 100, 20},
        {200, 100, 20},
        {100, 200, 20}, // D
    }};
    // One colour block with an entry for each of the 14 vertices.
    ground.colours = {std::vector<archive::MeshColour>(14)};
    // Leaf entries name triangles by their position here: 0 is A, 1 is B, 2 is C, 3 is the
    // vertical one, 4 the point and 5 is D.
    ground.triangles = {{0, 1, 2}, {1, 3, 2}, {4, 5, 6}, {7, 8, 9}, {10, 10, 10}, {11, 12, 13}};
    archive::MeshVisual mesh;
    mesh.surfaces = {ground};
    mesh.tracks = {{1, 1, false, 0}};
    mesh.keys = {{0, 0}};
    // The root starts at x -10, left of the leaves, so a point at x = -1 lies inside the root and
    // still finds no ground.
    archive::QuadNode root{-10.0f, 0.0f, 200.0f, 200.0f, {}, std::nullopt};
    // The slots hold indexes into quadNodes. Slot 0 is the hole, slot 1 the high-x, high-y node,
    // slot 2 the low-x, low-y node and slot 3 the high-x, low-y node.
    root.children = {std::nullopt, 2, 1, 3};
    archive::QuadNode lowLow{0.0f,   0.0f, 100.0f,
                             100.0f, {},   std::vector<archive::QuadLeafEntry>{{7, 0, {0}}, {8, 0, {1}}}};
    // Entry 1 comes before D on purpose: at (150, 150) the search meets both triangles without
    // area first and has to pass over them to reach D, whose long edge runs through that point.
    archive::QuadNode highHigh{
        100.0f, 100.0f, 200.0f, 200.0f, {}, std::vector<archive::QuadLeafEntry>{{1, 0, {3, 4}}, {2, 0, {5}}}};
    archive::QuadNode highLow{100.0f, 0.0f, 200.0f,
                              100.0f, {},   std::vector<archive::QuadLeafEntry>{{9, 0, {2}}}};
    mesh.quadNodes = {root, lowLow, highHigh, highLow};
    return mesh;
}

class GroundQueryTest : public gfxtest::GraphicsTest {
protected:
    CMeshVisual* Build(const archive::MeshVisual& mesh) {
        return image.Build<CMeshVisual>(MeshVisualTypeId, image.Add(archive::MeshVisualRecord(mesh)));
    }
    // Owns the built visuals. As a member of the derived fixture it is destroyed before the base
    // destructor deletes the engine.
    gfxtest::TestImage image;
};

TEST_F(GroundQueryTest, FindsTheTriangleUnderAPoint) {
    CMeshVisual* visual = Build(GroundMesh());
    ASSERT_TRUE(visual);
    I3DCollisionObject* collision = visual->GetCollisionObject();
    // A placement away from the origin shows that the point is taken into the mesh frame and the
    // hit is brought back.
    const ObjectTransform placement = Placement(1000.0f, 2000.0f, 300.0f);
    // x and y are mesh coordinates and z is the height above the placement. For sloped C, 150.6
    // rounds to 151, which is 50 past the low edge at 101; the slope rises 100 over 99 units, so z
    // = 50 * 100 / 99, about 50.5.
    const struct {
        const char* name;
        float x;
        float y;
        int32_t found;
        int32_t id;
        float z;
    } cases[] = {
        {"inside A", 25.0f, 25.0f, 1, 7, 10.0f},
        {"on the edge A shares with B: the first in leaf order", 50.0f, 50.0f, 1, 7, 10.0f},
        {"inside B", 75.0f, 75.0f, 1, 8, 10.0f},
        {"100.4 rounds to 100: B's edge", 100.4f, 10.0f, 1, 8, 10.0f},
        {"100.5 rounds to 101: over C", 100.5f, 10.0f, 1, 9, 0.0f},
        {"sloped C", 150.6f, 10.0f, 1, 9, 50.0f * 10000.0f / 9900.0f},
        {"-0.4 rounds to 0: A's edge", -0.4f, 10.0f, 1, 7, 10.0f},
        {"-0.5 rounds to -1: beside A", -0.5f, 10.0f, 0, 0, 0.0f},
        {"over the hole", 50.0f, 150.0f, 0, 0, 0.0f},
        {"outside the root", 250.0f, 0.0f, 0, 0, 0.0f},
        {"below the root", 50.0f, -1.0f, 0, 0, 0.0f},
        {"a triangle without area gives no height", 150.0f, 150.0f, 1, 2, 20.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GroundHit hit{};
        // A value no entry uses, so a miss can be seen to leave the hit untouched.
        hit.entryId = -99;
        const float x = 1000.0f + c.x, y = 2000.0f + c.y;
        ASSERT_EQ(collision->QueryGround(hit, x, y, placement), c.found);
        if (!c.found) {
            EXPECT_EQ(hit.entryId, -99);
            continue;
        }
        EXPECT_EQ(hit.entryId, c.id);
        // The hit keeps the exact x and y that were asked for, although the height is taken at the
        // rounded point.
        EXPECT_EQ(hit.position.x, x);
        EXPECT_EQ(hit.position.y, y);
        EXPECT_NEAR(hit.position.z, 300.0f + c.z, 1e-3f);
        EXPECT_TRUE(std::isfinite(hit.normal.x) && std::isfinite(hit.normal.z));
        EXPECT_EQ(hit.unit.y, 1.0f);
        EXPECT_EQ(hit.corners[0].x >= 1000.0f, true);
    }
}

TEST_F(GroundQueryTest, WorksInTheMeshFrameOfARotatedPlacement) {
    CMeshVisual* visual = Build(GroundMesh());
    ASSERT_TRUE(visual);
    ObjectTransform placement = Placement(0.0f, 0.0f, 0.0f);
    // A quarter turn, which also makes mesh y point along world -x.
    placement.rotation.SetRotationYXZ(0.0f, 0.0f, 0.25f); // mesh x is world y
    GroundHit hit{};
    // World (-25, 150) is mesh (150, 25): C, sloped.
    ASSERT_EQ(visual->GetCollisionObject()->QueryGround(hit, -25.0f, 150.0f, placement), 1);
    EXPECT_EQ(hit.entryId, 9);
    // C's edges (99, 0, 100) and (0, 100, 0) have the cross product (-10000, 0, 9900). The turn
    // moves its x part to world y.
    EXPECT_NEAR(hit.normal.y, -10000.0f / std::sqrt(10000.0f * 10000.0f + 9900.0f * 9900.0f), 1e-5f);
    // Mesh x 150 is 49 past C's low edge, so the height is 49 * 100 / 99, about 49.5.
    EXPECT_NEAR(hit.position.z, 49.0f * 10000.0f / 9900.0f, 1e-3f);
    EXPECT_NEAR(hit.corners[1].y, 200.0f, 1e-4f);
}

TEST_F(GroundQueryTest, SharedNodesAreBuiltOnce) {
    archive::MeshVisual mesh = GroundMesh();
    // All four slots name the low-x, low-y node, so building it per reference would give four
    // different pointers.
    mesh.quadNodes[0].children = {1, 1, 1, 1};
    CMeshVisual* visual = Build(mesh);
    ASSERT_TRUE(visual);
    const CQuadNode* root = visual->GetMesh().GetQuadRoot();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->children[0], root->children[3]);
    GroundHit hit{};
    EXPECT_EQ(visual->GetCollisionObject()->QueryGround(hit, 25.0f, 25.0f, Placement()), 1);
}

TEST_F(GroundQueryTest, WithoutAQuadtreeThereIsNoGround) {
    archive::MeshVisual mesh = GroundMesh();
    // An absent quadtree is valid: the visual is still built and its queries answer 0. A damaged
    // one, by contrast, prevents the build.
    mesh.quadNodes.clear();
    CMeshVisual* visual = Build(mesh);
    ASSERT_TRUE(visual);
    GroundHit hit{};
    EXPECT_EQ(visual->GetCollisionObject()->QueryGround(hit, 25.0f, 25.0f, Placement()), 0);
}

TEST_F(GroundQueryTest, QuadtreesThatFailTheirChecksAreNotBuilt) {
    struct Case {
        const char* name;
        std::function<void(archive::MeshVisual&)> damage;
    };
    // Each change breaks one rule. Node 3 loses its leaf and points back to the root, which makes
    // a cycle. The second surface exists as a record but is left out of the surface table, so
    // index 1 is outside the mesh. The ground has triangles 0 to 5, so 6 is the first one past the
    // end. Kind 5 leaves surface 0 unbuilt while the leaves still refer to it.
    const Case cases[] = {
        {"a node that is its own descendant",
         [](archive::MeshVisual& m) { m.quadNodes[3].leaf.reset(), m.quadNodes[3].children[0] = 0; }},
        {"leaf entry of a surface outside the mesh",
         [](archive::MeshVisual& m) {
             m.surfaces.push_back(m.surfaces[0]);
             m.surfaceTable = std::vector<size_t>{0};
             (*m.quadNodes[1].leaf)[0].surface = 1;
         }},
        {"leaf triangle past the surface's triangles",
         [](archive::MeshVisual& m) { (*m.quadNodes[1].leaf)[0].triangles = {6}; }},
        {"negative leaf triangle",
         [](archive::MeshVisual& m) { (*m.quadNodes[1].leaf)[0].triangles = {-1}; }},
        {"leaf entry of a surface that was not built",
         [](archive::MeshVisual& m) { m.surfaces[0].kind = 5; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        archive::MeshVisual mesh = GroundMesh();
        c.damage(mesh);
        gfxtest::TestImage local;
        EXPECT_FALSE(local.Build<CMeshVisual>(MeshVisualTypeId, local.Add(archive::MeshVisualRecord(mesh))));
    }
}

// GroundMesh with a chain of nodes of that length below the high-x, high-y child.
archive::MeshVisual ChainedMesh(size_t length) {
    archive::MeshVisual mesh = GroundMesh();
    // The node has to stop being a leaf before it can carry the chain.
    mesh.quadNodes[2].leaf.reset();
    size_t parent = 2;
    for (size_t i = 0; i < length; ++i) {
        mesh.quadNodes.push_back(archive::QuadNode{});
        // The parent is kept as an index because push_back may move the nodes and leave a
        // reference dangling.
        mesh.quadNodes[parent].children[CQuadNode::LowXLowY] = mesh.quadNodes.size() - 1;
        parent = mesh.quadNodes.size() - 1;
    }
    return mesh;
}

TEST_F(GroundQueryTest, TreesDeeperThanTheLimitAreNotBuilt) {
    // The chain hangs below a child of the root, so its last node is length + 1 steps down:
    // exactly the limit here, and one step more in the refused case.
    EXPECT_TRUE(Build(ChainedMesh(kQuadTreeDepthLimit - 1)));
    EXPECT_FALSE(Build(ChainedMesh(kQuadTreeDepthLimit)));
}

TEST_F(GroundQueryTest, LeafListsPastTheImageAreNotBuilt) {
    // Offsets within a node record: four 4-byte bounds come first, then four 4-byte child
    // references from 16, then the leaf list reference at 32.
    const struct {
        const char* name;
        size_t offset;
        uint32_t value;
    } cases[] = {
        {"child past the image", 16, 0x7FFF0},
        {"leaf list past the image", 32, 0x7FFF0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gfxtest::TestImage local;
        archive::MeshVisualLayout layout;
        const size_t at = local.Add(archive::MeshVisualRecord(GroundMesh(), &layout));
        // The layout gives offsets from the start of the record, so the record's own position in
        // the image has to be added.
        const size_t field = at + layout.quadNodes[1] + c.offset;
        for (int i = 0; i < 4; ++i) {
            // Writes the low byte first: 0x7FFF0 becomes F0 FF 07 00.
            local.Bytes()[field + static_cast<size_t>(i)] = static_cast<uint8_t>(c.value >> (8 * i));
        }
        EXPECT_FALSE(local.Build<CMeshVisual>(MeshVisualTypeId, at));
    }
}

} // namespace
