#include "tools/demo/DemoLevel.h"

#include "game/world/camera/BackmapRecord.h"
#include "game/world/camera/SplineCamRecord.h"
#include "game/world/scenery/OrnamentalRecord.h"
#include "game/world/sound/SoundPropRecord.h"
#include "tools/archive/AnimationRecords.h"
#include "tools/archive/CameraRecords.h"
#include "tools/archive/SceneryRecords.h"
#include "tools/archive/SoundPropRecords.h"

#include <cmath>

namespace demo {

namespace {

constexpr double kTwoPi = 6.283185307179586;

archive::PathData LevelPath() {
    archive::PathData path;
    path.closed = true;
    for (int i = 0; i < kLevelPathPoints; ++i) {
        const double angle = kTwoPi * i / kLevelPathPoints;
        path.points.push_back({static_cast<float>(kLevelRadius * std::cos(angle)),
                               static_cast<float>(kLevelRadius * std::sin(angle)), 0.0f});
    }
    return path;
}

} // namespace

std::vector<ExtraRecord> DemoLevel(const DemoScene& scene) {
    archive::OneSplineCam camera;
    camera.cameraVisual = {kCameraEntry};
    camera.followedActor = {kOrnamentalEntry};
    camera.path = {kLevelPathEntry};
    camera.parameterOffset = kLevelCameraOffset;
    camera.lookAheadDistance = 100.0f;

    archive::Backmap backmap;
    backmap.visual = {kMeshEntry};
    backmap.headingRelative = true;
    backmap.farDistance = scene.farDistance;
    backmap.offset = {0.0f, kBackmapDistance, kBackmapHeight};

    archive::Scenery box;
    box.path = {kLevelPathEntry};
    box.visual = {kMeshEntry};
    box.pathSeconds = kLevelLoopSeconds;

    std::vector<ExtraRecord> level;
    level.push_back({TransformPosTypeId, archive::TransformPosRecord({}, LevelPath())});
    level.push_back({static_cast<int16_t>(loud_speaker_record::kClassId),
                     archive::LoudSpeakerRecord({kLevelPathEntry}, kLevelLoopSeconds)});
    level.push_back(
        {static_cast<int16_t>(one_spline_cam_record::kClassId), archive::OneSplineCamRecord(camera)});
    level.push_back({static_cast<int16_t>(backmap_record::kClassId), archive::BackmapRecord(backmap)});
    level.push_back(
        {static_cast<int16_t>(ornamental_record::kLayout.classId), archive::OrnamentalRecord(box)});
    return level;
}

} // namespace demo
