/*
 * Drives the mechanics system through whole frames and checks what rope connections send to the
 * actors at their ends. The fixture registers a system, places recording actors on a stage and
 * builds connections from archive records; a frame then reaches the system as an update message,
 * and the actors log the corrections and integration steps that come back. Actors have to be on
 * the stage before a connection is built, because its ends and rest length come from them. The
 * tests cover sub-stepping, pull, shared ends, removal, missing ends and short records.
 */
#include "tests/game/StandingActor.h"
#include "tests/game/WorldObjectStage.h"

#include "core/component/ComponentTable.h"
#include "core/component/EngineReset.h"
#include "core/component/Ids.h"
#include "core/resource/ResourceList.h"
#include "game/world/actor/AbsActor.h"
#include "game/world/mechanics/MechanicConnection.h"
#include "game/world/mechanics/MechanicConnectionRecord.h"
#include "game/world/mechanics/MechanicsSystem.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "tools/archive/MechanicsRecords.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

// An end actor that records what the ropes and the system tell it.
class EndActor final : public StandingActor {
public:
    explicit EndActor(const Vector3& at) {
        transform.position = at;
        transform.rotation.SetIdentity();
    }
    // The message decides what p1 points to: a Vector3 for a correction, a float for an
    // integration step. The value is copied at once, so the log does not depend on the sender's
    // storage.
    uintptr_t Receive(IRVUnknown*, uint32_t message, uintptr_t p1, uintptr_t) override {
        if (message == MechanicsCorrectionMessage) {
            corrections.push_back(*reinterpret_cast<const Vector3*>(p1));
        } else if (message == MechanicsIntegrateMessage) {
            integrations.push_back(*reinterpret_cast<const float*>(p1));
        }
        return 0;
    }

    std::vector<Vector3> corrections;
    std::vector<float> integrations;
};

class MechanicsTest : public ::testing::Test {
protected:
    MechanicsTest() { RegisterComponent(MechanicsSystemId, &system, 15); }

    EndActor& AddActor(const Vector3& at) {
        // A deque keeps references to its elements valid when it grows at the end, so tests can
        // hold an earlier actor while adding more. A vector could move them and leave the stage
        // with stale pointers.
        EndActor& actor = actors.emplace_back(at);
        stage.Add(&actor);
        return actor;
    }
    // Builds a connection over its record in two steps, as the factory and the resource manager do.
    CMechanicConnection* Connect(uint16_t a, uint16_t b, float stiffness, uint32_t key = 0x00020005) {
        // The ids follow the order of AddActor calls, so Connect(0, 1) joins the first two actors.
        // Calls that leave out the key share one, and the system still counts them as separate
        // connections.
        return stage.Build<CMechanicConnection>(archive::MechanicConnectionRecord({a}, {b}, stiffness), 10271,
                                                key);
    }
    void Frame(float seconds) {
        system.Receive(nullptr, ActorUpdateMessage, reinterpret_cast<uintptr_t>(&seconds), 0);
    }

    // Members are destroyed in reverse order: the stage goes first, while the actors and the
    // system still exist, and the reset scope goes last.
    EngineResetScope reset;
    CMechanicsSystem system;
    std::deque<EndActor> actors;
    WorldObjectStage stage;
};

TEST_F(MechanicsTest, FrameIsCutIntoSubSteps) {
    struct Case {
        float seconds;
        size_t steps;
        float step;
    };
    // A step may be longer than 0.01: 1/30 s gives three steps of 1/90, about 0.0111. A zero frame
    // still runs one step of length zero, while negative and NaN times run none.
    const Case cases[] = {{1.0f / 30, 3, 1.0f / 90}, {1.0f / 200, 1, 1.0f / 200},
                          {0.0f, 1, 0.0f},           {0.1f, 10, 0.01f},
                          {-0.1f, 0, 0.0f},          {NAN, 0, 0.0f}};
    AddActor({0, 0, 0});
    AddActor({10, 0, 0});
    Connect(0, 1, 1.0f);
    for (const Case& c : cases) {
        actors[0].integrations.clear();
        actors[0].corrections.clear();
        Frame(c.seconds);
        ASSERT_EQ(actors[0].integrations.size(), c.steps) << c.seconds;
        // One rope sends each end one correction per sub-step, so both logs have the same length.
        EXPECT_EQ(actors[0].corrections.size(), c.steps);
        for (float h : actors[0].integrations) {
            EXPECT_FLOAT_EQ(h, c.step);
        }
    }
}

TEST_F(MechanicsTest, StretchedRopePullsBothEndsAndSlackRopeSendsZero) {
    EndActor& a = AddActor({0, 0, 0});
    EndActor& b = AddActor({10, 0, 0});
    CMechanicConnection* rope = Connect(0, 1, 3.0f);
    EXPECT_FLOAT_EQ(rope->GetRestLength(), 10.0f);
    EXPECT_EQ(rope->GetEndpointA(), &a);
    EXPECT_EQ(rope->GetEndpointB(), &b);

    // The rope was built at length 10, so moving this end to 12 stretches it by 2. With stiffness
    // 3 the pull is 3 * 2 = 6, towards the other end on each side.
    b.transform.position = {12, 0, 0};
    Frame(0.005f);
    ASSERT_EQ(a.corrections.size(), 1u);
    ASSERT_EQ(b.corrections.size(), 1u);
    EXPECT_FLOAT_EQ(a.corrections[0].x, 6.0f);
    EXPECT_FLOAT_EQ(b.corrections[0].x, -6.0f);

    b.transform.position = {8, 0, 0};
    Frame(0.005f);
    // A slack rope still sends its correction, with a zero vector, so the log grows to two
    // entries.
    ASSERT_EQ(a.corrections.size(), 2u);
    EXPECT_FLOAT_EQ(a.corrections[1].x, 0.0f);
    EXPECT_FLOAT_EQ(b.corrections[1].x, 0.0f);
}

TEST_F(MechanicsTest, EndsAtOnePlacePullWithZero) {
    EndActor& a = AddActor({0, 0, 0});
    EndActor& b = AddActor({0, 0, 0});
    // A negative stiffness makes the zero-length rope pull.
    Connect(0, 1, -2.0f);
    Frame(0.005f);
    ASSERT_EQ(a.corrections.size(), 1u);
    // Ends at one point give no direction to pull along. NaN never compares equal, so these checks
    // also catch a division by the zero length.
    for (const Vector3& c : {a.corrections[0], b.corrections[0]}) {
        EXPECT_EQ(c.x, 0.0f);
        EXPECT_EQ(c.y, 0.0f);
        EXPECT_EQ(c.z, 0.0f);
    }
}

TEST_F(MechanicsTest, SharedEndActorIsCountedAndIntegratedOnce) {
    EndActor& a = AddActor({0, 0, 0});
    EndActor& shared = AddActor({10, 0, 0});
    EndActor& c = AddActor({20, 0, 0});
    CMechanicConnection* first = Connect(0, 1, 1.0f);
    CMechanicConnection* second = Connect(1, 2, 1.0f);
    EXPECT_EQ(system.GetConnectionCount(), 2u);
    EXPECT_EQ(system.GetEndpointCount(), 3u);
    EXPECT_EQ(system.GetEndpointReferences(&shared), 2);
    // 0.02 s makes two sub-steps. The shared actor is integrated once in each, but both ropes
    // correct it, giving 2 * 2 = 4 corrections.
    Frame(0.02f);
    EXPECT_EQ(shared.integrations.size(), 2u);
    EXPECT_EQ(shared.corrections.size(), 4u);

    // Removing a connection that was never added must leave the count unchanged.
    CMechanicConnection stranger(0, 0, 0, 1.0f);
    system.RemoveConnection(&stranger);
    EXPECT_EQ(system.GetConnectionCount(), 2u);

    system.RemoveConnection(first);
    // The shared end drops from two references to one and stays registered for the second rope,
    // while the end used only by the first drops to zero.
    EXPECT_EQ(system.GetEndpointReferences(&shared), 1);
    EXPECT_EQ(system.GetEndpointReferences(&a), 0);
    system.RemoveConnection(second);
    EXPECT_EQ(system.GetEndpointCount(), 0u);
    EXPECT_EQ(system.GetEndpointReferences(&c), 0);
}

TEST_F(MechanicsTest, ConnectionLeavesTheSystemWhenDestroyed) {
    AddActor({0, 0, 0});
    AddActor({10, 0, 0});
    CMechanicConnection* rope = Connect(0, 1, 1.0f);
    // Destruction alone must take the rope and both its ends out of the system; the pointer is
    // dangling afterwards.
    stage.Destroy(rope);
    EXPECT_EQ(system.GetConnectionCount(), 0u);
    EXPECT_EQ(system.GetEndpointCount(), 0u);
}

TEST_F(MechanicsTest, ConnectionWithAMissingEndStaysOut) {
    AddActor({0, 0, 0});
    Connect(0, 7, 1.0f);
    EXPECT_EQ(system.GetConnectionCount(), 0u);
    // No actor has id 7, so the frame runs with no connections and only has to finish.
    Frame(0.01f);
}

TEST_F(MechanicsTest, ConnectionAnswersItsIdAndShortRecordIsRefused) {
    AddActor({0, 0, 0});
    AddActor({10, 0, 0});
    CMechanicConnection* rope = Connect(0, 1, 1.0f, 0x00030009);
    uint32_t id = 0;
    // The id is written through the pointer in p1 and matches the key given at build time; the
    // return value 1 marks the query as answered.
    EXPECT_EQ(rope->Receive(nullptr, ActorQueryIdMessage, reinterpret_cast<uintptr_t>(&id), 0), 1u);
    EXPECT_EQ(id, 0x00030009u);

    // One byte less than the record size is enough for Build to return null and fill in the error
    // text.
    const ResourceConstruction construction =
        stage.Construction(std::vector<uint8_t>(mechanic_connection_record::kSize - 1, 0), 10271, 1);
    std::string error;
    EXPECT_EQ(CMechanicConnection::Build(construction, error), nullptr);
    EXPECT_FALSE(error.empty());
}

} // namespace
