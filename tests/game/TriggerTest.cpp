/*
 * Checks message links and the four triggers that fire on contact, on a pad message, on the camera
 * passing a gate or on what touches a moving box. Each trigger is built from an archive record
 * against a stage or scope that resolves its references, then driven by sending it the messages
 * the engine would send. Recording clients and actors keep what they receive, so tests compare
 * sender, message and parameters. Entry numbers in the records follow the order in which a test or
 * fixture adds things to the stage.
 */
#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "devices/input/PadState.h"
#include "game/world/actor/ActorManager.h"
#include "game/world/collision/AxisBoxCollD.h"
#include "game/world/collision/LogicCollisionSystem.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "game/world/physics/PhysicCollisionSystem.h"
#include "game/world/trigger/ActorTrigger.h"
#include "game/world/trigger/MessageLink.h"
#include "game/world/trigger/MessageLinkRecord.h"
#include "game/world/trigger/SegmentTrigger.h"
#include "game/world/trigger/TriggerBox.h"
#include "game/world/trigger/TriggerControler.h"
#include "game/world/trigger/TriggerRecord.h"
#include "graphics/transform/Transformation.h"
#include "tests/game/CameraSystemDouble.h"
#include "tests/game/PadDevices.h"
#include "tests/game/RecordingDoubles.h"
#include "tests/game/RecordingStage.h"
#include "tests/game/ScopeManagerDouble.h"
#include "tests/game/WorldObjectStage.h"
#include "tests/support/StepTimer.h"
#include "tools/archive/AnimationRecords.h"
#include "tools/archive/TriggerRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace {

// Holds what the trigger tests share. The segment and actor trigger fixtures derive from it and
// add their own components and entries.
class TriggerTest : public ::testing::Test, protected RecordingStage {
protected:
    // A contact as the logic collision system reports it: the toucher is the sender and the other owner.
    static void Touch(IRVClient* trigger, IRVClient* toucher) {
        // The record lives on this stack frame and the message carries its address, so a trigger
        // can read it during the call but must not keep it.
        ContactRecord contact;
        contact.otherOwner = toucher;
        trigger->Receive(toucher, ContactMessage, reinterpret_cast<uintptr_t>(&contact), 0);
    }
};

// Bit 0 of the flags turns the first parameter from a number into a reference, bit 1 does so for
// the second. The values 2 and 3 are valid as both, so each row shows which reading was used: with
// flags 1, the 2 becomes the object at entry 2 and the 3 stays a number.
TEST_F(TriggerTest, MessageLinkResolvesOnlyTheFlaggedParameters) {
    // Occupies entry 0, so the three clients get entries 1, 2 and 3 and reference 0 resolves to
    // null.
    stage.Add(nullptr);
    RecordingClient& target = AddClient();
    RecordingClient& p1Object = AddClient();
    RecordingClient& p2Object = AddClient();
    struct Case {
        uint32_t flags;
        uint32_t p1;
        uint32_t p2;
        uintptr_t expectedP1;
        uintptr_t expectedP2;
    };
    // Goes through IRVClient because a base class pointer can have a different address than the
    // object, and the number sent is the address of that base.
    const auto as = [](RecordingClient& c) {
        return reinterpret_cast<uintptr_t>(static_cast<IRVClient*>(&c));
    };
    // The last rows are the edges: flagged references of 0 resolve to 0, the higher bit in 0x101
    // changes nothing, and reference 30, which is past the last entry, gives 0 while the message
    // is still sent.
    const Case cases[] = {
        {0, 2, 3, 2, 3},
        {1, 2, 3, as(p1Object), 3},
        {2, 2, 3, 2, as(p2Object)},
        {3, 2, 3, as(p1Object), as(p2Object)},
        {3, 0, 0, 0, 0},
        {0x101, 2, 3, as(p1Object), 3},
        {1, 30, 3, 0, 3},
    };
    for (const Case& c : cases) {
        archive::RecordBuilder bytes;
        bytes.Zeros(message_link_record::kSize);
        archive::SetMessageLink(bytes, 0, {{1}, SignalMessage, c.p1, c.p2, c.flags});
        MessageLink link(ByteView(bytes.GetBytes().data(), bytes.GetSize()));
        link.Resolve(&stage);
        // All rows send to the same target, so its list is emptied before each send.
        target.received.clear();
        link.Send(&p2Object);
        ASSERT_EQ(target.received.size(), 1u) << c.flags;
        EXPECT_EQ(target.received[0].sender, &p2Object);
        EXPECT_EQ(target.received[0].message, SignalMessage);
        EXPECT_EQ(target.received[0].p1, c.expectedP1) << c.flags;
        EXPECT_EQ(target.received[0].p2, c.expectedP2) << c.flags;
    }
    // A link without a record has no target; resolving and sending it must simply do nothing.
    MessageLink none;
    none.Resolve(&stage);
    none.Send(&target);

    // A link whose message reads memory through its parameters gets no target.
    archive::RecordBuilder bytes;
    // The 0x1000 is a plain number from the record, which a receiver of the damage message would
    // take for the address of a damage record.
    bytes.Zeros(message_link_record::kSize);
    archive::SetMessageLink(bytes, 0, {{1}, DamageMessage, 0x1000, 0, 0});
    MessageLink damage(ByteView(bytes.GetBytes().data(), bytes.GetSize()));
    damage.Resolve(&stage);
    EXPECT_EQ(damage.GetTarget(), nullptr);
}

// The box is tested through the real collision system rather than with a contact made by hand. The
// toucher is both the sender of the fire message and its first parameter, so a target can tell who
// set it off.
TEST_F(TriggerTest, TriggerBoxFiresEachTargetWithTheToucher) {
    CLogicCollisionSystem logic;
    RegisterComponent(LogicCollisionSystemId, &logic, 15);
    // Placement takes entry 0, which puts the clients at entries 1 and 2.
    stage.AddTransformation(archive::TransformationRecord({{10, 20, 30}}), TransformationTypeId);
    RecordingClient& first = AddClient();
    RecordingClient& third = AddClient();
    const archive::Box extent{{-1, -1, -1}, {1, 1, 1}};
    // The middle of the three targets is reference 0, which is the placement and not a client. The
    // target after it still has to fire.
    auto* box = Build<CTriggerBox>(archive::TriggerBoxRecord({0}, extent, 8, 1, {{1}, {0}, {2}}, false),
                                   trigger_box_record::kClassId);
    // The last argument makes the box oriented. This one has no targets, so the touch near the end
    // of the test must pass without sending anything.
    auto* turned = Build<CTriggerBox>(archive::TriggerBoxRecord({0}, extent, 8, 1, {}, true),
                                      trigger_box_record::kClassId);
    EXPECT_EQ(box->GetDescriptor().GetTypeCode(), kCollDShapeBox);
    EXPECT_EQ(turned->GetDescriptor().GetTypeCode(), kCollDShapeBox | kCollDOriented);
    Vector3 at;
    EXPECT_EQ(box->GetDescriptor().GetPosition(at).z, 30.0f);
    EXPECT_EQ(box->GetDescriptor().GetCategory(), 8u);
    EXPECT_EQ(box->GetDescriptor().GetCollideMask(), 1u);

    // The logic collision system reports a player box inside it.
    const BoundingBox playerBox{{-2, -2, -2}, {2, 2, 2}};
    const Vector3 playerAt{10, 20, 30};
    CAxisBoxCollD player(&playerAt, &playerBox);
    // Static for the system, as every test pairs a static box with a moving one.
    logic.SetStaticMask(0x4000);
    // Combines the static bit 0x4000 with bit 1, the bit in the trigger's collide mask. The
    // player's own mask is 0, so it is the trigger's mask alone that lets the pair meet.
    player.SetCategory(0x4001);
    player.SetCollideMask(0);
    RecordingActor& toucher = AddActor(playerAt);
    CLogicCollDescInfo playerNode(&player, &toucher);
    logic.Add(&playerNode);
    logic.RunPasses();
    for (RecordingClient* target : {&first, &third}) {
        ASSERT_EQ(target->received.size(), 1u);
        EXPECT_EQ(target->received[0].message, EventFireMessage);
        EXPECT_EQ(target->received[0].sender, &toucher);
        EXPECT_EQ(target->received[0].p1, reinterpret_cast<uintptr_t>(static_cast<IRVClient*>(&toucher)));
    }
    Touch(turned, &toucher);
    // The node is a local declared after the system and is destroyed before it, so it is taken off
    // the list while both exist.
    logic.Remove(&playerNode);
}

// The trigger compares the whole message, event and button together. Of the four sent, one differs
// in the event and one in the button, which leaves two that fire.
TEST_F(TriggerTest, TriggerControlerFiresOnItsPadMessageOnly) {
    PadDeviceControl devices;
    PadController& pad = devices.controller;
    RegisterComponent(DeviceControlId, &devices, 2);
    stage.Add(nullptr);
    RecordingClient& target = AddClient();
    auto* trigger = Build<CTriggerControler>(archive::TriggerControlerRecord(PadButtonDownMessage | 0xE, {1}),
                                             trigger_controler_record::kClassId);
    // Building the trigger has already registered it with the pad, for button events alone.
    ASSERT_EQ(pad.masks, std::vector<uint32_t>{PadEventButtons});
    EXPECT_EQ(pad.clients[0], trigger);
    for (uint32_t message : {PadButtonDownMessage | 0xE, PadButtonUpMessage | 0xE, PadButtonDownMessage | 0xD,
                             PadButtonDownMessage | 0xE}) {
        trigger->Receive(&pad, message, 0, 0);
    }
    ASSERT_EQ(target.Count(EventFireMessage), 2u);
    EXPECT_EQ(target.received[0].sender, &pad);
    // The pad is passed on as the sender, but there is no toucher to name, so the first parameter
    // is 0.
    EXPECT_EQ(target.received[0].p1, 0u);
    stage.Destroy(trigger);
    EXPECT_TRUE(pad.clients.empty());

    // Set for the fire message and aimed at itself (entry 3), it fires once and stops.
    auto* looped = Build<CTriggerControler>(archive::TriggerControlerRecord(EventFireMessage, {3}),
                                            trigger_controler_record::kClassId);
    // Firing sends the same message back to the trigger while it is still handling the first. The
    // test passes when this call returns.
    looped->Receive(&pad, EventFireMessage, 0, 0);
    stage.Destroy(looped);
}

// A segment scope with its two neighbours, below a scene; entry 0 is the gate.
class SegmentScope final : public ResolverStub {
public:
    // Knows the gate alone; any other reference is answered with null.
    ResourceSlot* ResolveReference(uint32_t reference) override { return reference == 0 ? &gate : nullptr; }
    IRVScopeProxy* GetParent() override { return parent; }
    uint32_t GetSegmentInfo1() override { return segmentA; }
    uint32_t GetSegmentInfo2() override { return segmentB; }

    ResourceSlot gate;
    IRVScopeProxy* parent = nullptr;
    uint32_t segmentA = 0;
    uint32_t segmentB = 0;
};

// The gate at the origin faces +y; the camera moves along y.
class SegmentTriggerTest : public TriggerTest {
protected:
    // The gate is an identity placement made on the stage, and its slot is copied into the scope
    // as entry 0. The neighbours 0x1000 and 0x2000 are segments of the scene, so requests are
    // expected to name the scene and not the scope itself.
    SegmentTriggerTest() {
        RegisterComponent(GraphicEngineComponentId, &graphics, 1);
        RegisterComponent(ScopeManagerId, &scopes, 5);
        RegisterComponent(ActorManagerId, &actorManager, 6);
        stage.AddTransformation(archive::TransformationRecord({}), TransformationTypeId);
        scope.gate = *stage.ResolveReference(0);
        scope.parent = &scene;
        scope.segmentA = 0x1000;
        scope.segmentB = 0x2000;
    }
    // Places the camera before building because the trigger takes its first side from where the
    // camera is then. A test calls this once: the fixture's destructor destroys the one trigger
    // held here.
    CSegmentTrigger* Build(float cameraY) {
        Camera(cameraY);
        // The bytes are kept in a member because the construction only holds a view of them.
        record = archive::SegmentTriggerRecord({0}).GetBytes();
        const ResourceConstruction construction{
            ByteView(record.data(), record.size()), 10600, &scope, &scope, 0, 0x00030004, &arena};
        std::string error;
        trigger = CSegmentTrigger::Build(construction, error);
        trigger->Link(construction);
        return trigger;
    }
    void Camera(float y) { cameraSystem.camera.SetPosition({0.0f, y, 0.0f}); }
    void Frame(float cameraY) {
        // The camera moves first, since the post-update compares its position with the gate at
        // that moment.
        Camera(cameraY);
        trigger->Receive(nullptr, ActorPostUpdateMessage, 0, 0);
    }
    // The trigger lies in the arena and is destroyed by hand. This body runs before the members
    // go, so the component doubles and the arena are still there for the trigger's destructor.
    ~SegmentTriggerTest() override { std::destroy_at(trigger); }

    // Declared before the graphics component, which is constructed with it.
    CameraSystem cameraSystem;
    GraphicsComponent graphics{cameraSystem};
    ScopeRequests scopes;
    ActorManagerDouble actorManager;
    SlotScope scene;
    SegmentScope scope;
    std::vector<uint8_t> record;
    ObjectArena arena;
    CSegmentTrigger* trigger = nullptr;
};

// The limit is 10 along the direction the gate faces. Beyond it the side is 0, below it the side
// is 1, and exactly at it the side is kept, so 10.0 gives 1 after 9.9 and 0 after 10.1. NaN
// compares false both ways and keeps the side too.
TEST_F(SegmentTriggerTest, SideChangesOnlyBeyondTheGateDistance) {
    Build(0.0f);
    EXPECT_EQ(trigger->GetCurrentSide(), CSegmentTrigger::BeforeGate);
    // The trigger asks for post-updates and nothing else, which is why Frame sends just that
    // message.
    EXPECT_EQ(actorManager.infos.back()->flags, kClientWantsPostUpdate);
    EXPECT_EQ(actorManager.infos.back()->clientPriority, 30);
    struct Case {
        float y;
        int32_t side;
    };
    // 10.0 keeps whichever side the camera came from.
    for (const Case c :
         {Case{9.9f, 1}, Case{10.0f, 1}, Case{10.1f, 0}, Case{10.0f, 0}, Case{9.9f, 1}, Case{NAN, 1}}) {
        Frame(c.y);
        EXPECT_EQ(trigger->GetCurrentSide(), c.side) << c.y;
    }
}

// Requests are made when the side changes, not on each frame. Passing the gate gives a false entry
// for 0x1000 and then a true entry for 0x2000; coming back gives the same pair with the segments
// exchanged. The list keeps growing, so the second comparison includes the first two requests.
TEST_F(SegmentTriggerTest, CrossingSwapsTheNeighbouringSegments) {
    Build(0.0f);
    using R = ScopeRequests::Request;
    Frame(50.0f);
    Frame(60.0f);
    EXPECT_EQ(scopes.requests, (std::vector<R>{{false, &scene, 0x1000, 0}, {true, &scene, 0x2000, 4}}))
        << "forward twice acts once";
    Frame(0.0f);
    EXPECT_EQ(scopes.requests, (std::vector<R>{{false, &scene, 0x1000, 0},
                                               {true, &scene, 0x2000, 4},
                                               {false, &scene, 0x2000, 0},
                                               {true, &scene, 0x1000, 4}}));
}

TEST_F(SegmentTriggerTest, ScopeWithoutNeighboursOnlyTracksItsSide) {
    // Both are cleared before the trigger is built, so it has no neighbours from the start.
    scope.segmentA = 0;
    scope.segmentB = 0;
    Build(50.0f);
    EXPECT_EQ(trigger->GetCurrentSide(), CSegmentTrigger::PastGate);
    Frame(0.0f);
    Frame(50.0f);
    EXPECT_TRUE(scopes.requests.empty());
    // Without a current camera nothing is tested.
    cameraSystem.current = nullptr;
    // At y = 0 the side would change to the one before the gate if the camera were tested. It
    // stays past the gate because there is no current camera.
    Frame(0.0f);
    EXPECT_EQ(trigger->GetCurrentSide(), CSegmentTrigger::PastGate);
}

// The checkpoint data is the side as one 32-bit word, 0 past the gate and 1 before it, and the
// save returns its size, 4. A restore takes over the word without acting on the change of side,
// and a null pointer leaves the side as it was.
TEST_F(SegmentTriggerTest, CheckpointKeepsTheSide) {
    Build(50.0f);
    uint32_t id = 0;
    EXPECT_EQ(trigger->Receive(nullptr, ActorQueryIdMessage, reinterpret_cast<uintptr_t>(&id), 0), 1u);
    // The id is the one given in the construction.
    EXPECT_EQ(id, 0x00030004u);
    uint8_t saved[4] = {};
    EXPECT_EQ(trigger->Receive(nullptr, SaveStateMessage, reinterpret_cast<uintptr_t>(saved), 0), 4u);
    uint32_t word = 7;
    // Copied rather than cast, since the buffer is an array of bytes. The start value 7 is no
    // side, so it cannot be mistaken for a result.
    std::memcpy(&word, saved, 4);
    EXPECT_EQ(word, 0u);
    const uint32_t before = 1;
    trigger->Receive(nullptr, RestoreStateMessage, reinterpret_cast<uintptr_t>(&before), 0);
    EXPECT_EQ(trigger->GetCurrentSide(), 1);
    trigger->Receive(nullptr, RestoreStateMessage, 0, 0);
    EXPECT_EQ(trigger->GetCurrentSide(), 1);
    EXPECT_TRUE(scopes.requests.empty()) << "a restore creates and releases nothing";
}

// Entries: 0 the path (x from 0 to 100 over its loop), 1-3 the enter, stay and empty targets.
class ActorTriggerTest : public TriggerTest {
protected:
    // The frame time comes from the clock here, not from the message: 30 ticks make the 0.1 s
    // frames that the path tests count on.
    ActorTriggerTest() {
        RegisterComponent(LogicCollisionSystemId, &logic, 15);
        RegisterComponent(PhysicCollisionSystemId, &physics, 15);
        RegisterComponent(ActorManagerId, &actorManager, 6);
        clock.SetFrameTicks(30);
        RegisterComponent(GameTimerId, &clock, 1);
        stage.AddTransformation(archive::TransformPosRecord({}, {{{0, 0, 0}, {100, 0, 0}}}),
                                TransformPosTypeId);
        for (int i = 0; i < 3; ++i) {
            AddClient();
        }
        data.path = {0};
        data.box = {{-5, -5, -5}, {5, 5, 5}};
        // The three links differ in target and in message or parameter, so a client's list shows
        // which of them was sent.
        data.enter = {{1}, TriggerMessage, 0, 0, 0};
        data.stay = {{2}, SignalMessage, 4, 0, 0};
        data.empty = {{3}, SignalMessage, 5, 0, 0};
        data.category = 0;
        data.collideMask = 1;
        data.duration = 1.0f;
    }
    // The record is made from data at this call, so a test changes data first. Calling it again
    // gives a second, independent trigger.
    CActorTrigger* Make() { return Build<CActorTrigger>(archive::ActorTriggerRecord(data), 10270); }
    void PostUpdate(CActorTrigger* trigger) { trigger->Receive(nullptr, ActorPostUpdateMessage, 0, 0); }

    CLogicCollisionSystem logic;
    CPhysicCollisionSystem physics;
    CActorManager actorManager;
    StepTimer clock;
    archive::ActorTriggerData data;
};

// Contacts since the last post-update decide what is sent in it. The first frame with a contact
// sends enter and stay, further ones only stay, the first without one sends empty, and later ones
// nothing. The counts add up: after the contact in the fifth frame there are 2 enters, 3 stays and
// 1 empty.
TEST_F(ActorTriggerTest, LinksOnEntryStayAndEmpty) {
    CActorTrigger* trigger = Make();
    RecordingActor& toucher = AddActor({0, 0, 0});
    struct Frame {
        bool contact;
        size_t enters;
        size_t stays;
        size_t empties;
    };
    const Frame frames[] = {
        {true, 1, 1, 0}, {true, 1, 2, 0}, {false, 1, 2, 1}, {false, 1, 2, 1}, {true, 2, 3, 1},
    };
    int n = 0;
    for (const Frame& f : frames) {
        if (f.contact) {
            Touch(trigger, &toucher);
        }
        PostUpdate(trigger);
        EXPECT_EQ(clients[0].Count(TriggerMessage), f.enters) << n;
        EXPECT_EQ(clients[1].Count(SignalMessage), f.stays) << n;
        EXPECT_EQ(clients[2].Count(SignalMessage), f.empties) << n;
        ++n;
    }
    // The links name the trigger as sender, not the actor that touched it.
    EXPECT_EQ(clients[1].received[0].sender, static_cast<IRVUnknown*>(trigger));
    EXPECT_EQ(clients[1].received[0].p1, 4u);
    EXPECT_TRUE(toucher.damage.empty());
}

// The touch comes before the restore and the post-update after it. Nothing is sent, so a touch
// from before a checkpoint does not count as an entry after it. The save returns 0 because this
// trigger writes no state.
TEST_F(ActorTriggerTest, RestoreClearsTheTouchOfTheFrame) {
    CActorTrigger* trigger = Make();
    RecordingActor& toucher = AddActor({0, 0, 0});
    uint32_t id = 0;
    EXPECT_EQ(trigger->Receive(nullptr, ActorQueryIdMessage, reinterpret_cast<uintptr_t>(&id), 0), 1u);
    EXPECT_EQ(trigger->Receive(nullptr, SaveStateMessage, reinterpret_cast<uintptr_t>(&id), 0), 0u);
    Touch(trigger, &toucher);
    trigger->Receive(nullptr, RestoreStateMessage, 0, 0);
    PostUpdate(trigger);
    EXPECT_TRUE(clients[0].received.empty());
    EXPECT_TRUE(clients[1].received.empty());
}

// Damage goes out during the contact itself, without waiting for the post-update. The push is the
// horizontal direction from the centre to the actor, with length 1: (3, 4) has length 5 and gives
// (0.6, 0.8), and the height 9 is ignored. Only an actor straight above, with no horizontal
// distance, is pushed along z.
TEST_F(ActorTriggerTest, PushDamageAwayFromTheCentreWithFreshSerials) {
    data.pushDamage = 2;
    CActorTrigger* trigger = Make();
    struct Case {
        Vector3 at;
        Vector3 push;
    };
    const Case cases[] = {
        {{0, 0, 40}, {0, 0, 1}},
        {{3, 4, 9}, {0.6f, 0.8f, 0}},
        {{-2, 0, 0}, {-1, 0, 0}},
    };
    std::vector<uint32_t> serials;
    for (const Case& c : cases) {
        RecordingActor& actor = AddActor(c.at);
        Touch(trigger, &actor);
        ASSERT_EQ(actor.damage.size(), 1u);
        const DamageRecord& hit = actor.damage[0];
        EXPECT_EQ(actor.received[0].message, DamageMessage);
        EXPECT_EQ(actor.received[0].sender, static_cast<IRVUnknown*>(trigger));
        EXPECT_EQ(hit.amount, 2);
        EXPECT_FLOAT_EQ(hit.push.x, c.push.x);
        EXPECT_FLOAT_EQ(hit.push.y, c.push.y);
        EXPECT_FLOAT_EQ(hit.push.z, c.push.z);
        EXPECT_EQ(hit.fatalCharacter, nullptr);
        EXPECT_EQ(hit.touched, nullptr);
        serials.push_back(hit.serial);
    }
    // Each hit gets a new serial, so a receiver can tell two hits apart even when they are
    // otherwise alike.
    EXPECT_NE(serials[0], serials[1]);
    EXPECT_NE(serials[1], serials[2]);
    // A plain client is touched but takes no damage.
    Touch(trigger, &clients[0]);
    // Four touches have come in since the trigger was made, three by actors and one by the client,
    // and the one post-update turns them into a single stay message.
    PostUpdate(trigger);
    EXPECT_EQ(clients[1].Count(SignalMessage), 1u);
}

// Five frames give phase 0.5 and x = 50. Six more make 1.1 s, which wraps to phase 0.1 and x = 10
// instead of stopping at the end of the path.
TEST_F(ActorTriggerTest, RidesItsPathInALoop) {
    CActorTrigger* trigger = Make();
    EXPECT_EQ(trigger->GetPlacement().position.x, 0.0f);
    // 0.1 s frames over a 1 s loop.
    for (int frame = 1; frame <= 5; ++frame) {
        PostUpdate(trigger);
    }
    EXPECT_NEAR(trigger->GetPlacement().position.x, 50.0f, 1e-3f);
    Vector3 at;
    // The descriptor gives the same position as the placement, so collision tests meet the box
    // where it has moved to.
    EXPECT_NEAR(trigger->GetLogicDescriptor().GetPosition(at).x, 50.0f, 1e-3f);
    for (int frame = 1; frame <= 6; ++frame) {
        PostUpdate(trigger);
    }
    EXPECT_NEAR(trigger->GetPlacement().position.x, 10.0f, 1e-3f);
}

// An oriented trigger is listed with a cube that holds the box in any rotation, and the exact
// oriented box is its child. The cube's half size is the distance to the farthest corner, here the
// square root of 216, about 14.7. The stored minimum and maximum corners are only 10 and about
// 10.8 away, so all corners have to be considered.
TEST_F(ActorTriggerTest, BoundingCubeHoldsTheRotatedBox) {
    // No corner of the box is its farthest: (10, -10, 4) is.
    data.box = {{0, -10, 0}, {10, 0, 4}};
    CActorTrigger* turned = Make();
    const BoundingBox* cube = turned->GetLogicDescriptor().GetExtent().box;
    const float r = std::sqrt(10.0f * 10.0f + 10.0f * 10.0f + 4.0f * 4.0f);
    EXPECT_FLOAT_EQ(cube->max.x, r);
    EXPECT_FLOAT_EQ(cube->min.z, -r);
    ASSERT_EQ(turned->GetLogicDescriptor().GetChildCount(), 1);
    const ICollD* child = turned->GetLogicDescriptor().GetChild(0);
    EXPECT_EQ(child->GetTypeCode(), kCollDShapeBox | kCollDOriented);
    EXPECT_EQ(child->GetExtent().box->min.y, -10.0f);
    // The child carries the trigger's collide mask as well, not just the cube around it.
    EXPECT_EQ(child->GetCollideMask(), 1u);

    // An axis-aligned trigger needs no cube: its own box is the extent and there is no child.
    data.axisAligned = true;
    CActorTrigger* aligned = Make();
    EXPECT_EQ(aligned->GetLogicDescriptor().GetExtent().box->min.y, -10.0f);
    EXPECT_EQ(aligned->GetLogicDescriptor().GetChildCount(), 0);
}

// A solid trigger has a second descriptor for physics that moves with it. After three frames it
// stands at x = 30, while its current position is still 20, where it was at the start of the third
// frame.
TEST_F(ActorTriggerTest, SolidTriggerIsAnObstacleThatFollowsIt) {
    data.solid = true;
    data.axisAligned = true;
    CActorTrigger* trigger = Make();
    const ICollD& solid = trigger->GetSolidDescriptor();
    EXPECT_EQ(solid.GetTypeCode(), kCollDShapeBox);
    for (int frame = 1; frame <= 3; ++frame) {
        PostUpdate(trigger);
    }
    Vector3 now;
    Vector3 previous;
    EXPECT_NEAR(solid.GetPosition(now).x, 30.0f, 1e-3f);
    EXPECT_NEAR(solid.GetCurrentPosition(previous).x, 20.0f, 1e-3f) << "the snapshot of the frame's start";
    stage.Destroy(trigger);
}

} // namespace
