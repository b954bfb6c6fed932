/*
 * Checks two cameras that follow an actor: one rides a path at an offset from the actor, the other
 * slides along a rail beside it. A test places the followed actor, builds a camera from an archive
 * record and sends post-updates, then reads the camera's transform and look-at point. The doubles
 * record what the camera sends out, namely the track time, the actor's orientation and the sound
 * listener. Both the stage entries and the components must be in place before a camera is built,
 * as its construction already uses them.
 */
#include "core/app/SFXManagerInterface.h"
#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/scope/ScopeMessages.h"
#include "game/world/actor/ActorManager.h"
#include "game/world/camera/OneSplineCam.h"
#include "game/world/camera/SplineCamRecord.h"
#include "game/world/camera/TwoSplineCam.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "graphics/camera/CameraVisual.h"
#include "graphics/transform/Transformation.h"
#include "tests/game/StandingActor.h"
#include "tests/game/WorldObjectStage.h"
#include "tests/support/StepTimer.h"
#include "tools/archive/AnimationRecords.h"
#include "tools/archive/CameraRecords.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

// The followed actor: stands where the test puts it and keeps the orientations it is sent.
class FollowedActor final : public StandingActor {
public:
    // The matrix is copied, since the pointer belongs to the sender and the test looks at it after
    // the call. Other messages leave no trace.
    uintptr_t Receive(IRVUnknown*, uint32_t message, uintptr_t p1, uintptr_t) override {
        if (message == SetOrientationMessage) {
            orientations.push_back(*reinterpret_cast<const Matrix33*>(p1));
        }
        return 0;
    }

    std::vector<Matrix33> orientations;
};

// Entries: 0 the followed actor, 1 the camera visual (no 3-D system: the camera keeps the placed position),
// 2 a straight path along x from 0 to 1000, 3 and 4 the rail ends.
class SplineCamTest : public ::testing::Test {
protected:
    // The order of the stage calls gives the entry numbers that the two record helpers use, so a
    // new entry belongs at the end.
    SplineCamTest() {
        RegisterComponent(ActorManagerId, &actors, 10);
        clock.SetFrameTicks(6);
        RegisterComponent(GameTimerId, &clock, 1);
        RegisterComponent(SFXManagerId, &sound, 2);
        stage.Add(&followed);
        stage.Add(&visual);
        stage.AddTransformation(archive::TransformPosRecord({}, {{{0, 0, 0}, {1000, 0, 0}}}),
                                TransformPosTypeId);
        stage.AddTransformation(archive::TransformationRecord({{0, -100, 50}}), TransformationTypeId);
        stage.AddTransformation(archive::TransformationRecord({{1000, -100, 50}}), TransformationTypeId);
    }
    template <typename T>
    T* Camera(const archive::RecordBuilder& record, int16_t typeCode) {
        return stage.Build<T>(record, typeCode);
    }
    // The offset is a fraction of the path's length: on the path of 1000 units, -0.1 puts the
    // camera 100 units behind the actor. The heights are added to z.
    static archive::OneSplineCam OneSpline(float parameterOffset) {
        archive::OneSplineCam c;
        c.followedActor = {0};
        c.cameraVisual = {1};
        c.path = {2};
        c.lookAtHeight = 20.0f;
        c.cameraHeight = 30.0f;
        c.parameterOffset = parameterOffset;
        c.lookAheadDistance = 100.0f;
        return c;
    }
    // The rail runs parallel to the path at y = -100 and z = 50, so a point abreast of the actor
    // has the actor's x.
    static archive::TwoSplineCam TwoSpline() {
        archive::TwoSplineCam c;
        c.cameraVisual = {1};
        c.railStart = {3};
        c.railEnd = {4};
        c.followedActor = {0};
        c.path = {2};
        c.lookAtHeight = 10.0f;
        return c;
    }
    // The frame time goes in by address and is separate from the clock's ticks: the rail camera's
    // look-at height depends on the seconds, its horizontal smoothing on the ticks.
    static void PostUpdate(IRVClient* camera, float seconds = 0.02f) {
        camera->Receive(nullptr, ActorPostUpdateMessage, reinterpret_cast<uintptr_t>(&seconds), 0);
    }

    EngineResetScope reset;
    ActorManagerDouble actors;
    StepTimer clock;
    SoundManagerDouble sound;
    FollowedActor followed;
    CCameraVisual visual{0.25f, 5000.0f};
    WorldObjectStage stage;
};

TEST_F(SplineCamTest, PathCameraRidesItsParameterOffsetAbreastOfTheActor) {
    struct Case {
        const char* name;
        Vector3 actor;
        float parameterOffset;
        float cameraX;
    };
    const Case cases[] = {
        {"behind", {500, 50, 0}, -0.1f, 400},
        {"ahead", {500, 50, 0}, 0.2f, 700},
        {"past the end wraps to the start", {500, 50, 0}, 0.8f, 300},
        {"before the start wraps to the end", {100, -40, 0}, -0.3f, 800},
        {"exactly the end stays there", {0, 50, 0}, 1.0f, 1000},
    };
    // The actor's x / 1000 plus the offset gives the path parameter, which wraps outside 0 to 1:
    // 0.5 + 0.8 = 1.3 becomes 0.3, so x = 300, and 0.1 - 0.3 = -0.2 becomes 0.8, so x = 800.
    // Exactly 1.0 is not wrapped to 0.
    for (const Case& c : cases) {
        followed.transform.position = c.actor;
        auto* camera = Camera<C1SplineCam>(archive::OneSplineCamRecord(OneSpline(c.parameterOffset)), 10104);
        PostUpdate(camera);
        const Vector3& at = camera->GetTransform()->position;
        EXPECT_NEAR(at.x, c.cameraX, 1.5f) << c.name;
        // The path lies at y = 0, yet the camera takes over the actor's sideways distance from it.
        EXPECT_NEAR(at.y, c.actor.y, 1e-3f) << c.name;
        EXPECT_FLOAT_EQ(at.z, 30.0f) << c.name;
        EXPECT_FLOAT_EQ(camera->GetLookAt().z, c.actor.z + 20.0f) << c.name;
        // The actor manager is told the actor's own place on the path, without the camera's
        // offset. The newest entry counts, because cameras of earlier cases have reported too.
        EXPECT_NEAR(actors.trackTimes.back(), c.actor.x / 1000.0f, 2e-3f) << c.name;
    }
}

TEST_F(SplineCamTest, PathCameraPlacesAtConstructionAndTellsTheActorItsForward) {
    followed.transform.position = {500, 50, 0};
    auto* camera = Camera<C1SplineCam>(archive::OneSplineCamRecord(OneSpline(-0.1f)), 10104);
    // Built as if the actor stood at the path start: the track time is 0 and the camera 100 units back,
    // wrapped onto the far end.
    ASSERT_EQ(actors.trackTimes, (std::vector<float>{0.0f}));
    EXPECT_NEAR(camera->GetTransform()->position.x, 900.0f, 1.5f);
    EXPECT_EQ(actors.infos.at(0)->flags, kClientWantsPostUpdate);
    EXPECT_EQ(actors.infos.at(0)->clientPriority, 10);
    PostUpdate(camera);
    // One orientation comes from the construction and one from the update.
    ASSERT_EQ(followed.orientations.size(), 2u);
    Vector3 forward;
    // Column 1 is the forward axis and column 0 the right one. Along the path forward is +x, and
    // right is then -y with z up.
    followed.orientations.back().GetColumn(forward, 1);
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
    EXPECT_NEAR(forward.y, 0.0f, 1e-5f);
    Vector3 right;
    followed.orientations.back().GetColumn(right, 0);
    EXPECT_NEAR(right.y, -1.0f, 1e-5f);
}

TEST_F(SplineCamTest, CheckpointRestoresTheTrackerParameter) {
    followed.transform.position = {300, 0, 0};
    auto* camera = Camera<C1SplineCam>(archive::OneSplineCamRecord(OneSpline(-0.1f)), 10104);
    PostUpdate(camera);
    std::array<uint8_t, spline_cam_state::kSize> state{};
    // The save message writes the state into the caller's buffer, which must hold the full size,
    // and answers with the number of bytes.
    EXPECT_EQ(camera->Receive(nullptr, SaveStateMessage, reinterpret_cast<uintptr_t>(state.data()), 0),
              spline_cam_state::kSize);
    const float saved = camera->GetTrackerParameter();
    followed.transform.position = {800, 0, 0};
    PostUpdate(camera);
    // Makes sure that the parameter really moved, or the restore below would prove nothing.
    ASSERT_NE(camera->GetTrackerParameter(), saved);
    camera->Receive(nullptr, RestoreStateMessage, reinterpret_cast<uintptr_t>(state.data()), 0);
    EXPECT_EQ(camera->GetTrackerParameter(), saved);
    // A restore without a state leaves the camera as it is.
    camera->Receive(nullptr, RestoreStateMessage, 0, 0);
    EXPECT_EQ(camera->GetTrackerParameter(), saved);
}

TEST_F(SplineCamTest, DestroyedCameraClearsOnlyItsOwnListener) {
    followed.transform.position = {500, 0, 0};
    auto* older = Camera<C1SplineCam>(archive::OneSplineCamRecord(OneSpline(-0.1f)), 10104);
    auto* newer = Camera<C1SplineCam>(archive::OneSplineCamRecord(OneSpline(-0.2f)), 10104);
    // The sound manager holds a pointer into the camera's own transform, and the camera built last
    // has taken the listener over.
    EXPECT_EQ(sound.listenerPosition, &newer->GetTransform()->position.x);
    // The older camera must compare before it clears: the listener is no longer its own. The newer
    // one has to clear it when destroyed, or the pointer would outlive the transform.
    stage.Destroy(older);
    EXPECT_EQ(sound.listenerPosition, &newer->GetTransform()->position.x);
    stage.Destroy(newer);
    EXPECT_EQ(sound.listenerPosition, nullptr);
    EXPECT_EQ(sound.listenerAxis, nullptr);
}

TEST_F(SplineCamTest, RailCameraStaysAbreastWithinTheRail) {
    struct Case {
        const char* name;
        Vector3 actor;
        float cameraX;
    };
    const Case cases[] = {
        {"inside", {400, 0, 0}, 400},
        {"before the start clamps", {-200, 0, 0}, 0},
        {"past the end clamps", {1500, 0, 0}, 1000},
    };
    // The place on the rail is held between its two ends and does not wrap as on the path camera:
    // an actor at -200 leaves the camera at 0, one at 1500 leaves it at 1000.
    for (const Case& c : cases) {
        followed.transform.position = c.actor;
        auto* camera = Camera<C2SplineCam>(archive::TwoSplineCamRecord(TwoSpline()), 10103);
        // The cameras of earlier cases stay registered, so the newest entry belongs to this one.
        EXPECT_EQ(actors.infos.back()->clientPriority, 20);
        PostUpdate(camera);
        const Vector3& at = camera->GetTransform()->position;
        EXPECT_FLOAT_EQ(at.x, c.cameraX) << c.name;
        EXPECT_FLOAT_EQ(at.y, -100.0f) << c.name;
        EXPECT_FLOAT_EQ(at.z, 50.0f) << c.name;
    }
}

TEST_F(SplineCamTest, RailCameraSmoothsItsHorizontalMotionByClockTicks) {
    followed.transform.position = {400, 0, 0};
    auto* camera = Camera<C2SplineCam>(archive::TwoSplineCamRecord(TwoSpline()), 10103);
    PostUpdate(camera);
    // A new camera stands at its target without smoothing, which gives the steps below a known
    // start.
    ASSERT_FLOAT_EQ(camera->GetTransform()->position.x, 400.0f);
    followed.transform.position = {500, 0, 0};
    // Each tick closes 2.6 % of the distance; a frame without ticks keeps the position.
    float expected = 400.0f;
    // The expected place carries over from one round to the next, as the same camera moves on: 400
    // after no tick, 402.6 after one, about 410.0 after three more.
    for (uint32_t ticks : {0u, 1u, 3u}) {
        for (uint32_t i = 0; i < ticks; ++i) {
            expected += (500.0f - expected) * 0.026f;
        }
        clock.SetFrameTicks(ticks);
        PostUpdate(camera);
        EXPECT_NEAR(camera->GetTransform()->position.x, expected, 1e-3f) << ticks;
    }
}

TEST_F(SplineCamTest, RailCameraDampsTheLookAtHeight) {
    struct Case {
        const char* name;
        float rise;
        float seconds;
        float lookAtZ;
    };
    // Rises up to 200 are ignored; larger ones are followed until 200 below; falls are followed smoothly.
    const Case cases[] = {
        {"small rise", 150.0f, 0.02f, 10.0f},
        {"large rise", 300.0f, 0.02f, 10.0f + 100.0f * 0.02f * 5.0f},
        {"fall", -100.0f, 0.02f, 10.0f - 100.0f * 0.02f * 5.0f},
        {"fall in a long frame", -100.0f, 0.25f, -90.0f},
    };
    // The share closed in a frame is seconds * 5, at most 1. A rise of 300 leaves 300 - 200 = 100
    // to follow, and 0.02 * 5 = 0.1 of it lifts the look-at from 10 to 20. In the long frame 0.25
    // * 5 = 1.25 is held to 1, so the fall of 100 is closed whole: 10 - 100 = -90.
    for (const Case& c : cases) {
        // Puts the actor back to height 0, since the case before left its rise there. The first
        // update settles the camera at that height, and the second one sees the change.
        followed.transform.position = {400, 0, 0};
        auto* camera = Camera<C2SplineCam>(archive::TwoSplineCamRecord(TwoSpline()), 10103);
        PostUpdate(camera, c.seconds);
        followed.transform.position.z = c.rise;
        PostUpdate(camera, c.seconds);
        EXPECT_NEAR(camera->GetLookAt().z, c.lookAtZ, 1e-3f) << c.name;
    }
}

} // namespace
