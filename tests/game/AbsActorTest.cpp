/*
 * Actor records are built in memory and given to a minimal actor, to check its interface queries
 * and how its owner reference is resolved. ActorRecord produces the bytes, the constructor takes a
 * view of them, and a later call to Link turns the reference number into an owner through the
 * resolver. The bytes are kept alive longer than the actor in both tests.
 */
#include "game/world/actor/AbsActor.h"
#include "core/resource/ResourceList.h"
#include "game/world/actor/ActorRecord.h"
#include "game/world/message/GameIds.h"
#include "platform/TraceSink.h"
#include "tests/support/ResolverStub.h"
#include "tools/archive/GameActorRecords.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class TestActor final : public CAbsActor {
public:
    using CAbsActor::CAbsActor;
    uintptr_t Receive(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) override { return 0; }
    ActorKind GetKind() override { return ActorKind::StateVisual; }
    ObjectTransform* GetTransform() override { return &transform; }
    // Link does nothing beyond resolving the owner, so the second test sees that step of the base
    // class alone.
    void Link(const ResourceConstruction& construction) override { ResolveOwner(construction.resolver); }

    ObjectTransform transform{};
};

// A resource object that is not an actor, used to show that a reference to one is refused as an
// owner.
class OtherObject final : public CResourceObject {};

archive::Bytes ActorRecord(uint32_t owner) {
    archive::RecordBuilder record;
    // This one word after the header serves as the actor's data.
    archive::ActorHeader(record, owner).U32(0x12345678);
    return record.GetBytes();
}

TEST(AbsActorTest, AnswersItsThreeInterfacesAndNothingElse) {
    const archive::Bytes bytes = ActorRecord(0);
    TestActor actor(ByteView(bytes.data(), bytes.size()));
    void* out = &actor;
    for (uint32_t id : {IRVUnknownId, IRVClientId, IRVActorId}) {
        EXPECT_EQ(actor.QueryInterface(id, &out), 1);
        // The cast is needed because a void pointer must be compared with the address of the
        // IRVActor part of the object.
        EXPECT_EQ(out, static_cast<IRVActor*>(&actor));
    }
    EXPECT_EQ(actor.QueryInterface(IRVActorManagerId, &out), 0);
    // The last successful query left a pointer in out, so null here shows that a failed query
    // clears it.
    EXPECT_EQ(out, nullptr);
    EXPECT_TRUE(actor.IsFree());
    EXPECT_EQ(actor.GetCharacter(), nullptr);
    // The data block begins at kDataOffset within the record, so the header size less that offset
    // is where the word after the header lies.
    EXPECT_EQ(actor.GetDataBlock().U32(actor_record::kHeaderSize - actor_record::kDataOffset), 0x12345678u);
}

TEST(AbsActorTest, TheOwnerReferenceResolvesToAnActorOrToNothing) {
    const archive::Bytes ownerBytes = ActorRecord(0);
    TestActor owner(ByteView(ownerBytes.data(), ownerBytes.size()));
    OtherObject other;
    SlotScope scope;
    scope.slots.resize(3);
    scope.slots[1].object = &owner;
    scope.slots[1].flags = 1;
    scope.slots[2].object = &other;
    scope.slots[2].flags = 1;

    struct Case {
        uint32_t reference;
        IRVActor* owner;
        bool traced;
    };
    // Reference 1 names an actor. Reference 2 names an object of another kind, and 7 lies past the
    // three slots; both give no owner and leave a trace.
    const Case cases[] = {{1, &owner, false}, {2, nullptr, true}, {7, nullptr, true}};
    for (const Case& c : cases) {
        platform::TraceCapture traces;
        const archive::Bytes bytes = ActorRecord(c.reference);
        TestActor actor(ByteView(bytes.data(), bytes.size()));
        // A non-zero reference already makes the actor not free, before Link runs and even where
        // no owner will be found.
        EXPECT_FALSE(actor.IsFree());
        ResourceConstruction construction{};
        construction.resolver = &scope;
        actor.Link(construction);
        EXPECT_EQ(actor.GetOwner(), c.owner) << c.reference;
        EXPECT_EQ(!traces.Text().empty(), c.traced) << c.reference;
    }
}

} // namespace
