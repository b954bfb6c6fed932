/*
 * Checks what the collision descriptors report about placement, masks, children and surfaces, and
 * how stored records fill them. Descriptors are built over local positions, poses and boxes; the
 * particle and moving box tests then change those locals to show which values follow at once and
 * which wait for Update. The surface and mask tests write bytes with the archive builders and read
 * them back, once whole and once cut short. CharacterCollDTest goes further and binds a complete
 * character record before wrapping it in a compound descriptor.
 */
#include "foundation/util/ObjectArena.h"
#include "game/world/collision/AxisBoxCollD.h"
#include "game/world/collision/BoxCollD.h"
#include "game/world/collision/CharacterCollD.h"
#include "game/world/collision/CollDRecord.h"
#include "game/world/collision/CollDStored.h"
#include "game/world/collision/GroundSurface.h"
#include "game/world/collision/GroundSurfaceRecord.h"
#include "game/world/collision/MovingBoxCollD.h"
#include "game/world/collision/ParticleCollD.h"
#include "game/world/collision/QuadTreeCollD.h"
#include "graphics/character/Character.h"
#include "tools/archive/CharacterRecords.h"
#include "tools/archive/CollDRecords.h"
#include "tools/archive/GroundSurfaceRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

ObjectTransform Placement(float x, float y, float z) {
    ObjectTransform pose;
    pose.position = {x, y, z};
    pose.rotation.SetIdentity();
    return pose;
}

void ExpectIdentity(const Matrix33& rotation) {
    for (int i = 0; i < 9; ++i) {
        // In nine consecutive elements of a 3x3 matrix the diagonal sits at 0, 4 and 8, the
        // multiples of four.
        EXPECT_EQ(rotation.m[i], (i % 4 == 0) ? 1.0f : 0.0f);
    }
}

TEST(CollisionDescriptorTest, AxisBoxReportsItsChildAndPlacement) {
    const Vector3 position{1.0f, 2.0f, 3.0f};
    const BoundingBox extent{{-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}};
    CAxisBoxCollD box(&position, &extent);
    EXPECT_EQ(box.GetTypeCode(), 0x00000002u);
    EXPECT_EQ(box.GetCategory(), 0xFFFFFFFFu);
    EXPECT_EQ(box.GetCollideMask(), 0xFFFFFFFFu);
    EXPECT_EQ(box.IsEnabled(), 1);
    EXPECT_EQ(box.GetChildCount(), 0);
    // With no child set, even index 0 answers null.
    EXPECT_EQ(box.GetChild(0), nullptr);

    CAxisBoxCollD child;
    box.SetChild(&child);
    EXPECT_EQ(box.GetChildCount(), 1);
    // The index is not checked against the count: with one child set, 7 still yields that child.
    EXPECT_EQ(box.GetChild(7), &child);

    ObjectTransform pose;
    box.GetTransform(pose);
    EXPECT_EQ(pose.position.z, 3.0f);
    ExpectIdentity(pose.rotation);
    ObjectTransform current;
    box.GetCurrentTransform(current);
    EXPECT_EQ(current.position.x, 1.0f);
    // The extent hands back the caller's own pointer, so the box must live as long as the
    // descriptor.
    EXPECT_EQ(box.GetExtent().box, &extent);
}

TEST(CollisionDescriptorTest, AnimatedDescriptorsReadTheSecondPlacement) {
    const Vector3 now{5.0f, 0.0f, 0.0f};
    const Vector3 before{4.0f, 0.0f, 0.0f};
    const BoundingBox extent{{-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}};
    // The first placement feeds GetPosition and the second GetCurrentPosition, so "current" here
    // means the earlier one: 5 against 4.
    CAnimatedAxisBoxCollD axis(&now, &before, &extent);
    Vector3 out;
    EXPECT_EQ(axis.GetTypeCode(), 0x80000002u);
    EXPECT_EQ(axis.GetPosition(out).x, 5.0f);
    EXPECT_EQ(axis.GetCurrentPosition(out).x, 4.0f);

    const ObjectTransform poseNow = Placement(7.0f, 0.0f, 0.0f);
    const ObjectTransform poseBefore = Placement(6.0f, 0.0f, 0.0f);
    CAnimatedBoxCollD box(&poseNow, &poseBefore, &extent);
    // Both animated codes are the plain ones plus 0x80000000: 0x00000002 becomes 0x80000002 for
    // the axis box, and 0x40000002 becomes 0xC0000002 for the oriented box.
    EXPECT_EQ(box.GetTypeCode(), 0xC0000002u);
    EXPECT_EQ(box.GetPosition(out).x, 7.0f);
    EXPECT_EQ(box.GetCurrentPosition(out).x, 6.0f);
    CBoxCollD plain(&poseNow, &extent);
    EXPECT_EQ(plain.GetTypeCode(), 0x40000002u);
    // With a single pose there is no second placement to read, so the current position is the same
    // 7.
    EXPECT_EQ(plain.GetCurrentPosition(out).x, 7.0f);
}

TEST(CollisionDescriptorTest, ParticleSweepsTheSegmentOfTheLastMove) {
    Vector3 source{1.0f, 1.0f, 1.0f};
    CParticleCollD particle;
    particle.Set(&source, 3);
    EXPECT_EQ(particle.GetUserIndex(), 3);
    // Before any move the segment has no length.
    EXPECT_EQ(particle.GetExtent().segment->delta.x, 0.0f);
    // The particle was given the address of source, so writing here is enough for Update to find
    // the new position.
    source = {4.0f, 1.0f, 1.0f};
    particle.Update();
    const LineSegment* segment = particle.GetExtent().segment;
    // The segment starts at the old position and its delta is the move, 4 - 1 = 3; the transform
    // below reports the end point, 4.
    EXPECT_EQ(segment->start.x, 1.0f);
    EXPECT_EQ(segment->delta.x, 3.0f);
    ObjectTransform pose;
    particle.GetTransform(pose);
    EXPECT_EQ(pose.position.x, 4.0f);
    ExpectIdentity(pose.rotation);
}

TEST(CollisionDescriptorTest, MovingBoxKeepsItsSnapshotAndItsOwnEnabledFlag) {
    ObjectTransform pose = Placement(0.0f, 0.0f, 0.0f);
    const BoundingBox extent{{-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}};
    CBoxCollD source(&pose, &extent);
    source.SetCategory(0x10);
    // Construction takes the first snapshot of the source's pose, at x = 0.
    CMovingBoxCollD moving(&source);
    pose.position.x = 3.0f;
    ObjectTransform current;
    Vector3 now;
    // The current transform comes from the snapshot and stays at 0, while GetPosition reads
    // through to the live pose and gives 3. Only Update brings the two together.
    EXPECT_EQ(moving.GetCurrentTransform(current).position.x, 0.0f);
    EXPECT_EQ(moving.GetPosition(now).x, 3.0f);
    moving.Update();
    EXPECT_EQ(moving.GetCurrentTransform(current).position.x, 3.0f);
    EXPECT_EQ(moving.GetTypeCode(), source.GetTypeCode());
    EXPECT_EQ(moving.GetCategory(), 0x10u);

    moving.SetEnabled(0);
    EXPECT_EQ(source.IsEnabled(), 1);
    moving.SetEnabled(1);
    // The flags are independent both ways: switching the wrapper off left the source on, and
    // switching the source off leaves the wrapper on.
    source.SetEnabled(0);
    EXPECT_EQ(moving.IsEnabled(), 1);
}

TEST(CollisionDescriptorTest, QuadTreeChecksSurfaceIndicesAndKeepsMasksZero) {
    std::vector<GroundSurface> surfaces(20);
    surfaces[19].walkable = 1;
    CQuadTreeCollD quadTree(nullptr, nullptr, surfaces);
    EXPECT_EQ(quadTree.GetSurface(19), &surfaces[19]);
    // Twenty surfaces give valid indices 0 to 19; one past the end and a negative index both
    // answer null.
    EXPECT_EQ(quadTree.GetSurface(20), nullptr);
    EXPECT_EQ(quadTree.GetSurface(-1), nullptr);
    quadTree.SetCategory(5);
    quadTree.SetCollideMask(5);
    // The setters have no effect on a quad tree: both masks read 0 after being given 5.
    EXPECT_EQ(quadTree.GetCategory(), 0u);
    EXPECT_EQ(quadTree.GetCollideMask(), 0u);
    EXPECT_EQ(quadTree.GetTypeCode(), 3u);

    const BoundingBox extent{{-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}};
    CAxisBoxCollD box(nullptr, &extent);
    CMovingBoxCollD moving(&box);
    // The record is set after the wrapper was built, yet the wrapper returns it, so the lookup
    // goes to the source at call time. Index 11 plays no part in the answer.
    box.SetSurfaceRecord(&surfaces[2]);
    EXPECT_EQ(moving.GetSurface(11), &surfaces[2]);
}

TEST(CollisionDescriptorTest, GroundSurfaceReadsItsStoredFields) {
    archive::GroundSurfaceData data;
    data.conveyorVelocity = {1.0f, 2.0f, 3.0f};
    data.walkable = 1;
    data.kind = 7;
    archive::RecordBuilder record;
    archive::AppendGroundSurface(record, data);
    const std::vector<uint8_t>& bytes = record.GetBytes();
    ASSERT_EQ(bytes.size(), GroundSurfaceRecord::kSize);
    GroundSurface surface;
    ASSERT_TRUE(ReadGroundSurface(ByteView(bytes.data(), bytes.size()), surface));
    EXPECT_EQ(surface.conveyorVelocity.y, 2.0f);
    EXPECT_EQ(surface.walkable, 1);
    EXPECT_EQ(surface.kind, 7u);
    // One byte less than the full record size is refused.
    EXPECT_FALSE(ReadGroundSurface(ByteView(bytes.data(), bytes.size() - 1), surface));
}

// A character with the given parts in one part set; parts with a box get a collision box.
class CharacterCollDTest : public ::testing::Test {
protected:
    // Writes a record with one part set and binds character_ to it, the first boxed parts having a
    // box. Part i carries one bit in each mask, so part 2 has 0x4 low and 0x400 high. The result
    // refers to the fixture's member: the next call rebinds the same object.
    CCharacter& Build(int32_t parts, int32_t boxed) {
        archive::CharacterData data;
        data.partCount = parts;
        archive::PartSetData set;
        set.box = {{-5.0f, -5.0f, 0.0f}, {5.0f, 5.0f, 10.0f}};
        for (int32_t i = 0; i < parts; ++i) {
            archive::CharacterPartData part;
            part.bitsLow = 1u << i;
            part.bitsHigh = 0x100u << i;
            if (i < boxed) {
                part.box = archive::Box{{-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}};
            }
            set.parts.push_back(part);
        }
        data.sets.push_back(set);
        archive::RecordBuilder record;
        archive::AppendCharacter(record, data);
        // Copied into the fixture because the builder dies on return, while the view given to Bind
        // points at these bytes.
        bytes_ = record.GetBytes();
        std::string error;
        // An ASSERT macro returns without a value and cannot be used in a function that returns a
        // reference.
        EXPECT_TRUE(character_.Bind(ByteView(bytes_.data(), bytes_.size()), arena_, error)) << error;
        return character_;
    }

    // Declared first and so destroyed last, after the arena and the character bound to these
    // bytes.
    std::vector<uint8_t> bytes_;
    ObjectArena arena_;
    CCharacter character_;
};

TEST_F(CharacterCollDTest, FitsOneChildPerBoxedPartAndOrsEveryPartsBits) {
    const struct {
        int32_t parts;
        int32_t boxed;
        int32_t children;
    } cases[] = {{3, 0, 0}, {3, 2, 2}, {12, 12, 10}};
    for (const auto& c : cases) {
        CCharacter& character = Build(c.parts, c.boxed);
        const Vector3 position{0.0f, 0.0f, 0.0f};
        CCharacterCollD compound(&character, &position);
        EXPECT_EQ(compound.GetChildCount(), c.children) << c.parts << " parts, " << c.boxed << " boxed";
        // One bit for each part, boxed or not: 3 parts give 0x7 and 0x700 after the shift, 12
        // parts give 0xFFF and 0xFFF00. Parts without a child still count in the compound's masks.
        const uint32_t all = (1u << c.parts) - 1;
        EXPECT_EQ(compound.GetCategory(), all);
        EXPECT_EQ(compound.GetCollideMask(), all << 8);
        EXPECT_EQ(compound.GetExtent().box, character.GetSetBox());
        EXPECT_EQ(compound.GetChild(c.children), nullptr);
        for (int32_t i = 0; i < c.children; ++i) {
            ICollD* child = compound.GetChild(i);
            ASSERT_NE(child, nullptr);
            EXPECT_EQ(child->GetCategory(), 1u << i);
            EXPECT_EQ(child->GetCollideMask(), 0x100u << i);
            EXPECT_EQ(child->GetTypeCode(), 0x40000002u);
            // Child and part numbers agree only because Build puts the boxed parts first.
            EXPECT_EQ(compound.GetChildPart(i), i);
        }
    }
}

TEST(CollisionDescriptorTest, OrientedBoxesTakeTheirMasksAsStored) {
    archive::RecordBuilder record;
    // Leading data moves the descriptor off offset 0, so the reader has to start from the offset
    // the append returned.
    record.U32(0x1234);
    const size_t at = archive::AppendBoxCollD(record, CollDRecord::kBoxSize, {0x10, 0x8});
    const std::vector<uint8_t>& bytes = record.GetBytes();
    const ByteView stored = ByteView(bytes.data(), bytes.size()).From(at);
    CBoxCollD box;
    ASSERT_TRUE(ReadStoredMasks(stored, box));
    EXPECT_EQ(box.GetCategory(), 0x10u);
    EXPECT_EQ(box.GetCollideMask(), 0x8u);
    CBoxCollD untouched;
    // The view ends where the collide mask would begin, so the read fails, and the stored category
    // 0x10 does not reach the descriptor.
    EXPECT_FALSE(ReadStoredMasks(stored.Sub(0, CollDRecord::kCollideMask), untouched));
    EXPECT_EQ(untouched.GetCategory(), 0u);
}

} // namespace
