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
    for (int i = 0; i < LevelPathPoints; ++i) {
        const double angle = kTwoPi * i / LevelPathPoints;
        path.points.push_back({static_cast<float>(LevelRadius * std::cos(angle)),
                               static_cast<float>(LevelRadius * std::sin(angle)), 0.0f});
    }
    return path;
}

} // namespace

std::vector<ExtraRecord> DemoLevel(const DemoScene& scene) {
    archive::OneSplineCam camera;
    camera.cameraVisual = {CameraEntry};
    camera.followedActor = {OrnamentalEntry};
    camera.path = {LevelPathEntry};
    camera.parameterOffset = LevelCameraOffset;
    camera.lookAheadDistance = 100.0f;

    archive::Backmap backmap;
    backmap.visual = {MeshEntry};
    backmap.headingRelative = true;
    backmap.farDistance = scene.farDistance;
    backmap.offset = {0.0f, BackmapDistance, BackmapHeight};

    archive::Scenery box;
    box.path = {LevelPathEntry};
    box.visual = {MeshEntry};
    box.pathSeconds = LevelLoopSeconds;

    std::vector<ExtraRecord> level;
    level.push_back({archive::TransformPosTypeId, archive::TransformPosRecord({}, LevelPath())});
    level.push_back({static_cast<int16_t>(loud_speaker_record::kClassId),
                     archive::LoudSpeakerRecord({LevelPathEntry}, LevelLoopSeconds)});
    level.push_back(
        {static_cast<int16_t>(one_spline_cam_record::kClassId), archive::OneSplineCamRecord(camera)});
    level.push_back({static_cast<int16_t>(backmap_record::kClassId), archive::BackmapRecord(backmap)});
    level.push_back(
        {static_cast<int16_t>(ornamental_record::kLayout.classId), archive::OrnamentalRecord(box)});
    return level;
}

} // namespace demo
