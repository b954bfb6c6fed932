/*
 * Runs CLogicCollisionSystem over boxes and particles placed along the x axis and checks which
 * owners hear of a contact. A node ties a collision descriptor to its owner; once nodes are added,
 * RunPasses compares them and sends ContactMessage, which Owner copies into its list. Contacts
 * pile up over passes unless a test clears them, so later counts include earlier ones. Descriptors
 * see positions through pointers, so changing a position is enough to affect the next pass. The
 * last test lets engine frames start the passes instead.
 */
#include "game/world/collision/AxisBoxCollD.h"
#include "game/world/collision/BoxCollD.h"
#include "game/world/collision/LogicCollDescInfo.h"
#include "game/world/collision/LogicCollisionSystem.h"
#include "game/world/collision/ParticleCollD.h"
#include "game/world/message/GameMessages.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <vector>

namespace {

// The category bit that puts a box into the static group, once the system has been given it as its
// static mask. Particles here carry it too, so a box hears of them when its mask contains this
// bit.
constexpr uint32_t kStatic = 0x4000;
// Half size 1, so two such boxes touch when their centres are 2 apart.
const BoundingBox kUnitBox{{-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}};

// Holds a copy of the record, so a test can read it after the pass that sent it has ended.
struct Contact {
    IRVUnknown* sender;
    ContactRecord record;
};

// An owner that records the contacts it is told of and may act on each.
class Owner final : public IRVClient {
public:
    int32_t QueryInterface(uint32_t, void** out) override { return AnswerInterface(out, nullptr); }
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t) override {
        if (message == ContactMessage) {
            const ContactRecord& record = *reinterpret_cast<const ContactRecord*>(p1);
            contacts.push_back({sender, record});
            // The contact is stored before the callback runs, and the callback runs inside the
            // pass, so whatever it does to the system happens in the middle of the iteration.
            if (onContact) {
                onContact(record);
            }
        }
        return 0;
    }

    std::vector<Contact> contacts;
    std::function<void(const ContactRecord&)> onContact;
};

// An axis box at a position with its node; the position can be moved.
struct Box {
    // Descriptor and node point into this object and at each other, so a Box must not be copied or
    // moved once built.
    Box(float x, uint32_t category, uint32_t mask, IRVClient* owner) : position{x, 0.0f, 0.0f} {
        descriptor.Set(&position, &kUnitBox);
        descriptor.SetCategory(category);
        descriptor.SetCollideMask(mask);
        node.descriptor = &descriptor;
        node.owner = owner;
    }
    Vector3 position;
    CAxisBoxCollD descriptor;
    CLogicCollDescInfo node;
};

// A particle that moved along x from `from` to `to` this frame.
struct Particle {
    Particle(float from, float to, uint32_t mask, IRVClient* owner) : position{from, 0.0f, 0.0f} {
        // Init takes the start point and Update the end point, so the position has to change
        // between the two calls. Setting it to `to` before Init would leave a path without length.
        descriptor.Init(&position);
        position.x = to;
        descriptor.Update();
        descriptor.SetCategory(kStatic);
        descriptor.SetCollideMask(mask);
        node.descriptor = &descriptor;
        node.owner = owner;
    }
    Vector3 position;
    CParticleCollD descriptor;
    CLogicCollDescInfo node;
};

class LogicCollisionTest : public ::testing::Test {
protected:
    LogicCollisionTest() { system.SetStaticMask(kStatic); }

    Box& AddBox(float x, uint32_t category, uint32_t mask, IRVClient* owner) {
        Box& box = boxes.emplace_back(x, category, mask, owner);
        system.Add(&box.node);
        return box;
    }
    Particle& AddParticle(float from, float to, uint32_t mask, IRVClient* owner) {
        Particle& particle = particles.emplace_back(from, to, mask, owner);
        system.Add(&particle.node);
        return particle;
    }

    // Declared before the boxes and particles, so it is destroyed after them and their nodes can
    // still leave its lists.
    CLogicCollisionSystem system;
    // A deque, because the system's lists hold node addresses and AddBox hands out references that
    // must survive later additions.
    std::deque<Box> boxes;
    std::deque<Particle> particles;
    Owner a;
    Owner b;
};

// A pair is tested only when exactly one side is static, and a side is told when its own mask
// shares a bit with the other's category. With A at 0 ending at x 1, B at 2 starts at exactly 1
// and touches, while B at 2.01 leaves a gap. In the fifth case A's mask 2 accepts B's category 2,
// but B's mask 0 accepts nothing.
TEST_F(LogicCollisionTest, StaticBoxesMeetMovingBoxes) {
    const struct {
        const char* name;
        uint32_t categoryA, maskA; // A at x 0
        float xB;
        uint32_t categoryB, maskB;
        size_t toldA, toldB;
    } cases[] = {
        {"touching faces overlap", kStatic | 1, 2, 2.0f, 2, 1, 1, 1},
        {"a gap is no contact", kStatic | 1, 2, 2.01f, 2, 1, 0, 0},
        {"two moving boxes never meet", 1, 2, 0.5f, 2, 1, 0, 0},
        {"two static boxes never meet", kStatic | 1, 2, 0.5f, kStatic | 2, 1, 0, 0},
        {"only the side whose mask accepts the other is told", kStatic | 1, 2, 0.5f, 2, 0, 1, 0},
        {"the other side alone", kStatic | 1, 0, 0.5f, 2, 1, 0, 1},
    };
    for (const auto& c : cases) {
        boxes.clear();
        a.contacts.clear();
        b.contacts.clear();
        Box& boxA = AddBox(0.0f, c.categoryA, c.maskA, &a);
        Box& boxB = AddBox(c.xB, c.categoryB, c.maskB, &b);
        system.RunPasses();
        EXPECT_EQ(a.contacts.size(), c.toldA) << c.name;
        EXPECT_EQ(b.contacts.size(), c.toldB) << c.name;
        if (!a.contacts.empty()) {
            // The sender is the other side's owner, and the record is written from the receiver's
            // point of view: own is its descriptor, other the one it met.
            EXPECT_EQ(a.contacts[0].sender, &b) << c.name;
            EXPECT_EQ(a.contacts[0].record.own, &boxA.descriptor) << c.name;
            EXPECT_EQ(a.contacts[0].record.otherOwner, &b) << c.name;
            EXPECT_EQ(a.contacts[0].record.other, &boxB.descriptor) << c.name;
        }
        system.Remove(&boxA.node);
        system.Remove(&boxB.node);
    }
}

// The angle is in turns, so 0.125 is 45 degrees and the box reaches 1.414 from its centre. Placed
// at 2.3 it comes down to 0.886 and meets the static box ending at 1; unturned it would start at
// 1.3 and miss.
TEST_F(LogicCollisionTest, OrientedBoxesAreTestedByTheirPlacement) {
    ObjectTransform pose;
    pose.position = {2.3f, 0.0f, 0.0f};
    pose.rotation.SetAxisAngle(0.0f, 0.0f, 1.0f, 0.125f);
    CBoxCollD turned(&pose, &kUnitBox);
    turned.SetCategory(2);
    turned.SetCollideMask(1);
    CLogicCollDescInfo node(&turned, &b);
    AddBox(0.0f, kStatic | 1, 2, &a);
    system.Add(&node);
    system.RunPasses();
    EXPECT_EQ(a.contacts.size(), 1u) << "the turned box's corner reaches x 0.886";
    // Now the corner reaches only 1.086, so the pass adds no contact to the one already stored.
    pose.position.x = 2.5f;
    system.RunPasses();
    EXPECT_EQ(a.contacts.size(), 1u);
}

TEST_F(LogicCollisionTest, NullOwnerIsTestedAndTheOtherSideHearsWithANullSender) {
    AddBox(0.0f, kStatic | 1, 2, nullptr);
    AddBox(0.5f, 2, 1, &b);
    system.RunPasses();
    ASSERT_EQ(b.contacts.size(), 1u);
    EXPECT_EQ(b.contacts[0].sender, nullptr);
    EXPECT_EQ(b.contacts[0].record.otherOwner, nullptr);
}

// Each side is disabled in turn, so a check of only the static or only the moving descriptor would
// fail here.
TEST_F(LogicCollisionTest, DisabledDescriptorsTakePartInNoTest) {
    Box& boxA = AddBox(0.0f, kStatic | 1, 2, &a);
    Box& boxB = AddBox(0.5f, 2, 1, &b);
    boxA.descriptor.SetEnabled(0);
    system.RunPasses();
    boxA.descriptor.SetEnabled(1);
    boxB.descriptor.SetEnabled(0);
    system.RunPasses();
    EXPECT_TRUE(a.contacts.empty());
    EXPECT_TRUE(b.contacts.empty());
}

// The group follows from the category at the time of the pass, so a changed category counts
// without taking the node out and adding it again.
TEST_F(LogicCollisionTest, ABoxJoinsTheStaticGroupOnTheNextPass) {
    AddBox(0.0f, 1, 2, &a);
    Box& boxB = AddBox(0.5f, 2, 1, &b);
    system.RunPasses();
    EXPECT_TRUE(a.contacts.empty());
    boxB.descriptor.SetCategory(kStatic | 2);
    system.RunPasses();
    EXPECT_EQ(a.contacts.size(), 1u);
    EXPECT_EQ(b.contacts.size(), 1u);
}

TEST_F(LogicCollisionTest, CompoundsReportTheChildrenThatMet) {
    // A static compound at x 0 whose one child is at x 0.8; moving boxes at x 2.5 (meets the child only when
    // the compound's box reaches it) and compounds on the moving side.
    const BoundingBox wide{{-2.0f, -1.0f, -1.0f}, {2.0f, 1.0f, 1.0f}};
    Box& parent = AddBox(0.0f, kStatic | 1, 2, &a);
    parent.descriptor.Set(&parent.position, &wide);
    Vector3 childPosition{0.8f, 0.0f, 0.0f};
    CAxisBoxCollD child(&childPosition, &kUnitBox);
    child.SetCategory(1);
    child.SetCollideMask(2);
    parent.descriptor.SetChild(&child);

    Box& plain = AddBox(3.5f, 2, 1, &b);
    system.RunPasses();
    ASSERT_EQ(a.contacts.size(), 0u) << "the compounds' boxes overlap, the child does not";
    // The moving box now starts at 1.5 and meets the child, which ends at 1.8. The records name
    // the child instead of its parent, although the node belongs to the parent.
    plain.position.x = 2.5f;
    system.RunPasses();
    ASSERT_EQ(a.contacts.size(), 1u);
    EXPECT_EQ(a.contacts[0].record.own, &child);
    ASSERT_EQ(b.contacts.size(), 1u);
    EXPECT_EQ(b.contacts[0].record.other, &child);

    // The parent's own box still overlaps the moving one. The count stays at 1 because a compound
    // is reported only through its children.
    child.SetEnabled(0);
    system.RunPasses();
    EXPECT_EQ(a.contacts.size(), 1u) << "a disabled child takes part in no test";
    child.SetEnabled(1);

    // Both compounds: the moving one's child meets the static child.
    Vector3 otherChildPosition{2.5f, 0.0f, 0.0f};
    CAxisBoxCollD otherChild(&otherChildPosition, &kUnitBox);
    otherChild.SetCategory(2);
    otherChild.SetCollideMask(1);
    plain.descriptor.SetChild(&otherChild);
    system.RunPasses();
    ASSERT_EQ(a.contacts.size(), 2u);
    EXPECT_EQ(a.contacts[1].record.own, &child);
    EXPECT_EQ(a.contacts[1].record.other, &otherChild);
    otherChild.SetEnabled(0);
    system.RunPasses();
    EXPECT_EQ(a.contacts.size(), 2u);
}

// A box at 4 is entered at x 3, fraction 0.3 of the path, and one at 8 at x 7, fraction 0.7. Only
// the smaller fraction is reported, whatever the list order, and the box further away hears
// nothing. On a tie the earlier entry stays.
TEST_F(LogicCollisionTest, AParticleReportsTheNearestBoxItCrosses) {
    const struct {
        const char* name;
        float first, second; // x of two moving boxes, in list order
        size_t hit;          // which one is reported
    } cases[] = {
        {"the nearer second", 8.0f, 4.0f, 1},
        {"the nearer first", 4.0f, 8.0f, 0},
        {"equal fractions: the first in list order", 4.0f, 4.0f, 0},
    };
    for (const auto& c : cases) {
        boxes.clear();
        particles.clear();
        a.contacts.clear();
        b.contacts.clear();
        Owner second;
        Box& first = AddBox(c.first, 2, kStatic, &b);
        AddBox(c.second, 2, kStatic, &second);
        Particle& particle = AddParticle(0.0f, 10.0f, 2, &a);
        system.RunPasses();
        ASSERT_EQ(a.contacts.size(), 1u) << c.name;
        EXPECT_EQ(a.contacts[0].sender, c.hit == 0 ? static_cast<IRVClient*>(&b) : &second) << c.name;
        EXPECT_EQ(b.contacts.size() + second.contacts.size(), 1u) << c.name;
        if (c.hit == 0) {
            EXPECT_EQ(b.contacts[0].record.other, &particle.descriptor) << c.name;
            EXPECT_EQ(a.contacts[0].record.other, &first.descriptor) << c.name;
        }
        system.Remove(&particle.node);
        // The nodes leave the system before the local owner `second` ends with this round, as one
        // of them still points to it.
        for (Box& box : boxes) {
            system.Remove(&box.node);
        }
    }
}

// The nearest hit is taken per group, so a particle can report one moving and one static box in
// the same pass, the moving one first. The two boxes also touch each other at x 5 and b hears of
// that, so only a's list shows the particle's hits alone.
TEST_F(LogicCollisionTest, AParticleMeetsMovingThenStaticBoxes) {
    AddBox(4.0f, 2, kStatic, &b);
    AddBox(6.0f, kStatic | 2, kStatic, &b);
    AddParticle(0.0f, 10.0f, 2, &a);
    system.RunPasses();
    ASSERT_EQ(a.contacts.size(), 2u);
    EXPECT_EQ(a.contacts[0].record.other, &boxes[0].descriptor);
    EXPECT_EQ(a.contacts[1].record.other, &boxes[1].descriptor);
}

TEST_F(LogicCollisionTest, AParticleHitsACompoundsChild) {
    const BoundingBox wide{{-5.0f, -1.0f, -1.0f}, {5.0f, 1.0f, 1.0f}};
    Box& parent = AddBox(5.0f, 2, kStatic, &b);
    parent.descriptor.Set(&parent.position, &wide);
    // A child's position is in world space, not relative to its parent. The child spans 6 to 8 and
    // is entered before the plain box, which starts at 7.5.
    Vector3 childPosition{7.0f, 0.0f, 0.0f};
    CAxisBoxCollD child(&childPosition, &kUnitBox);
    child.SetCategory(2);
    child.SetCollideMask(kStatic);
    parent.descriptor.SetChild(&child);
    AddBox(8.5f, 2, kStatic, &a);
    AddParticle(0.0f, 10.0f, 2, &a);
    system.RunPasses();
    ASSERT_EQ(b.contacts.size(), 1u);
    EXPECT_EQ(b.contacts[0].record.own, &child);

    // The parent's wide box still lies across the path, but without an enabled child it neither
    // reports a hit nor hides the plain box behind it.
    child.SetEnabled(0);
    b.contacts.clear();
    system.RunPasses();
    EXPECT_TRUE(b.contacts.empty()) << "the plain box at 8.5 is the nearest enabled one";
}

// The passes have to survive changes to the lists they are walking. `second` overlaps the static
// box and would be reported if its removal came too late. The particle, put back at the end of its
// list by its own handler, must not be visited again in the same pass, so two contacts remain.
TEST_F(LogicCollisionTest, ContactHandlersMayAddAndRemoveNodes) {
    AddBox(0.0f, kStatic | 1, 2, &a);
    Box& first = AddBox(0.5f, 2, 1, &b);
    Box& second = AddBox(1.0f, 2, 1, &b);
    AddBox(4.0f, 2, kStatic, &b);
    Particle& particle = AddParticle(0.0f, 10.0f, 2, &a);
    // The static box's owner removes the moving box that comes next; the particle's owner takes its node out
    // and puts it back at the end of its list.
    a.onContact = [&](const ContactRecord& record) {
        if (record.own == &particle.descriptor) {
            system.Remove(&particle.node);
            system.Add(&particle.node);
        } else {
            system.Remove(&second.node);
        }
    };
    system.RunPasses();
    ASSERT_EQ(a.contacts.size(), 2u) << "the removed box is not tested; one hit per pair per frame";
    EXPECT_EQ(a.contacts[0].record.other, &first.descriptor);
    EXPECT_EQ(a.contacts[1].record.own, &particle.descriptor);
}

// Destroying the box takes its node out of the system without a call to Remove. If the node stayed
// listed, the static box added afterwards would be tested against dead memory.
TEST_F(LogicCollisionTest, ADestroyedNodeLeavesItsList) {
    {
        Box transient(0.5f, 2, 1, &b);
        system.Add(&transient.node);
    }
    AddBox(0.0f, kStatic | 1, 2, &a);
    system.RunPasses();
    EXPECT_TRUE(a.contacts.empty());
}

class LogicCollisionInGameTest : public GameFixture {};

// The passes run once per frame and only while a scene is active. An overlap that lasts is
// reported again in each frame, so two frames give two contacts per owner.
TEST_F(LogicCollisionInGameTest, ThePassesRunOnTheActorManagersUpdate) {
    StartEngine();
    CLogicCollisionSystem* system = LogicCollision();
    ASSERT_NE(system, nullptr);
    // The engine's system is a separate instance from the fixture's above, so it needs its own
    // static mask before any box can count as static.
    system->SetStaticMask(kStatic);
    Owner a;
    Owner b;
    Box still(0.0f, kStatic | 1, 2, &a);
    Box moving(0.5f, 2, 1, &b);
    system->Add(&still.node);
    system->Add(&moving.node);
    Frames(1);
    EXPECT_TRUE(a.contacts.empty()) << "no scene is active";
    SendScene(Actors(), SceneActiveMessage);
    Frames(2);
    EXPECT_EQ(a.contacts.size(), 2u);
    EXPECT_EQ(b.contacts.size(), 2u);
    // The boxes are locals while the system belongs to the engine, so the nodes are taken out
    // before the boxes end.
    system->Remove(&still.node);
    system->Remove(&moving.node);
}

} // namespace
