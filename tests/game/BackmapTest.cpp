/*
 * Checks where and when a backmap draws its visual relative to the camera. The fixture registers
 * doubles for the actor manager and the graphics component, fills a stage with the entries that
 * the stored record refers to by index, and builds the backmap from that record. A draw message
 * then makes the backmap place its visual, and the visual notes the placement and the far distance
 * in force at that moment.
 */
#include "game/world/camera/Backmap.h"
#include "core/component/AbsClient.h"
#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "game/world/actor/ActorManager.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "graphics/camera/Camera.h"
#include "graphics/camera/Visual.h"
#include "graphics/engine/GraphicsIds.h"
#include "graphics/system3d/3DSystem.h"
#include "graphics/transform/AnimatedValue.h"
#include "tests/game/CameraSystemDouble.h"
#include "tests/game/WorldObjectStage.h"
#include "tools/archive/AnimationRecords.h"
#include "tools/archive/CameraRecords.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Keeps where it was drawn and the camera's far distance at the time.
class BackgroundVisual final : public CResourceObject, public CVisual, public IVisualInstance {
public:
    explicit BackgroundVisual(const I3DCamera& camera) : camera_(camera) {}
    IVisualInstance* GetInstance() override { return this; }
    int32_t GetTypeCode() const override { return 0; }
    void Draw(const ObjectTransform& placement, int32_t, float) override {
        placements.push_back(placement);
        // Sampled inside the draw call because the raised far distance is gone again once the
        // backmap's draw returns.
        farDistances.push_back(camera_.GetFarDistance());
    }
    int32_t GetKind() const override { return 0; }

    std::vector<ObjectTransform> placements;
    std::vector<float> farDistances;

private:
    const I3DCamera& camera_;
};

// Entries: 0 the background visual, 1 a switch that is on until the track time 0.5.
class BackmapTest : public ::testing::Test {
protected:
    BackmapTest() {
        RegisterComponent(ActorManagerId, &actors, 10);
        RegisterComponent(GraphicEngineComponentId, &graphics, 1);
        system.camera.SetFov(0.25f, 5000.0f);
        system.camera.SetPosition({100.0f, 200.0f, 300.0f});
        // The order of the two Add calls gives the visual index 0 and the switch index 1, the
        // indices that Build stores in the record.
        stage.Add(&visual);
        std::string error;
        stage.Add(BuildAnimatedValue(
            stage.Construction(archive::AnimatedBoolRecord({{0.0f, 1}, {0.5f, 0}}), AnimatedBoolTypeId),
            error));
    }

    void Build(bool headingRelative, bool withSwitch) {
        archive::Backmap stored;
        stored.visual = {0};
        stored.headingRelative = headingRelative;
        stored.farDistance = 90000.0f;
        stored.offset = {10.0f, 600.0f, 50.0f};
        stored.visibilitySwitch = {{1}, withSwitch};
        backmap = stage.Build<CBackmap>(archive::BackmapRecord(stored), 10401);
    }
    void Draw() { backmap->Receive(nullptr, ActorDrawMessage, 0, 0); }
    // The camera looking along the direction (its local -z), z up when it looks horizontally.
    void Look(const Vector3& view) {
        // The third column alone is replaced; the first two keep their identity values whatever
        // the view.
        Matrix33 rotation;
        rotation.SetIdentity();
        rotation.SetColumn(2, Vector3{-view.x, -view.y, -view.z});
        system.camera.SetRotationMatrix(rotation);
    }

    // Declared first, so it is constructed before and destroyed after the doubles whose addresses
    // the constructor registers.
    EngineResetScope reset;
    ActorManagerDouble actors;
    CameraSystem system;
    GraphicsComponent graphics{system};
    BackgroundVisual visual{system.camera};
    WorldObjectStage stage;
    CBackmap* backmap = nullptr;
};

TEST_F(BackmapTest, DrawsAtTheCameraWithItsOffset) {
    struct Case {
        const char* name;
        bool headingRelative;
        Vector3 view;
        Vector3 at;
    };
    // The camera is at (100, 200, 300) and the offset is (10, 600, 50). Unturned, they simply add
    // up. Turned, y counts along the view and x to its right: looking along x gives 100 + 600 and
    // 200 - 10, looking along -y gives 100 - 10 and 200 - 600. A vertical view has no heading, so
    // the world axes apply.
    const Case cases[] = {
        {"world axes whatever the view", false, {1, 0, 0}, {110, 800, 350}},
        {"turned with a view along x", true, {1, 0, 0}, {700, 190, 350}},
        {"turned with a view along -y", true, {0, -1, 0}, {90, -400, 350}},
        {"straight down keeps world axes", true, {0, 0, -1}, {110, 800, 350}},
    };
    for (const Case& c : cases) {
        Build(c.headingRelative, false);
        Look(c.view);
        visual.placements.clear();
        Draw();
        ASSERT_EQ(visual.placements.size(), 1u) << c.name;
        const ObjectTransform& placed = visual.placements[0];
        EXPECT_NEAR(placed.position.x, c.at.x, 1e-3f) << c.name;
        EXPECT_NEAR(placed.position.y, c.at.y, 1e-3f) << c.name;
        EXPECT_NEAR(placed.position.z, c.at.z, 1e-3f) << c.name;
        // The heading turns the offset but not the visual itself, whose placement keeps these
        // diagonal elements at 1 in the turned cases too.
        EXPECT_EQ(placed.rotation.m[0], 1.0f) << c.name;
        EXPECT_EQ(placed.rotation.m[4], 1.0f) << c.name;
        stage.Destroy(backmap);
    }
}

TEST_F(BackmapTest, FarDistanceHoldsOnlyWhileItDraws) {
    Build(false, false);
    EXPECT_EQ(actors.infos.at(0)->flags, kClientWantsDraw);
    Draw();
    ASSERT_EQ(visual.farDistances.size(), 1u);
    EXPECT_EQ(visual.farDistances[0], 90000.0f);
    // The camera has its own value back, so whatever is drawn after the backmap is not affected.
    EXPECT_EQ(system.camera.GetFarDistance(), 5000.0f);
}

TEST_F(BackmapTest, SwitchHidesItByTheTrackTime) {
    Build(false, true);
    Draw();
    // Past the switch's key at 0.5, where its value becomes 0; the two draw messages therefore
    // leave a single placement.
    actors.SetTrackTime(0.75f);
    Draw();
    EXPECT_EQ(visual.placements.size(), 1u);
}

} // namespace
