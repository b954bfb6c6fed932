/*
 * Builds the race level as one list of records that refer to each other by entry number. The
 * numbers are constants in the header, counted from kRaceTrackEntry, so the order of the push_back
 * calls in DemoRace is part of the data: a record put in, left out or moved must be matched there.
 * The helpers make the parts that repeat, a circular path and a sled with its five characters. The
 * end-of-level menu comes last, and its entry number is checked against the one the panel was
 * already given.
 */
#include "tools/demo/DemoRace.h"

#include "game/front/panel/RaceStarterRecord.h"
#include "game/front/panel/ScorePanelRaceRecord.h"
#include "game/world/camera/SplineCamRecord.h"
#include "game/world/ground/GroundSegmentRecord.h"
#include "game/world/race/SledRecord.h"
#include "tools/archive/AnimationRecords.h"
#include "tools/archive/CameraRecords.h"
#include "tools/archive/PanelRecords.h"
#include "tools/archive/RaceRecords.h"
#include "tools/archive/SceneryRecords.h"
#include "tools/demo/DemoEndOfLevel.h"
#include "tools/demo/DemoGround.h"

#include <cmath>
#include <stdexcept>

namespace demo {

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Each of a sled's characters gets this many part sets, all with the same content.
constexpr int kSledPartSets = 5;
// The lead's part 2 is the hitch that takes the trailer's pose: the lead draws only part 0.
constexpr int kLeadParts = 3;
// The track's ground surface: run sound A.
constexpr int16_t kTrackSurface = 1;

// Points run counter-clockwise from (radius, 0), 22.5 degrees apart with 16 points, so point 4
// lies at (0, radius). The first point is not repeated at the end; the closed flag joins the last
// one to it.
archive::PathData Circle(float radius, float height) {
    archive::PathData path;
    path.closed = true;
    for (int i = 0; i < kRaceTrackPoints; ++i) {
        const double angle = kTwoPi * i / kRaceTrackPoints;
        path.points.push_back({static_cast<float>(radius * std::cos(angle)),
                               static_cast<float>(radius * std::sin(angle)), height});
    }
    return path;
}

// A character of part sets of a second each, its part 0 the box (on the rider's raise when raised), the
// others without a visual.
archive::CharacterData SledCharacter(int parts, bool visible, bool raised) {
    // Needs at least one part when visible or raised is set, as both write to part 0.
    archive::CharacterData character;
    character.partCount = parts;
    for (int set = 0; set < kSledPartSets; ++set) {
        archive::PartSetData data;
        data.duration = 1.0f;
        data.parts.resize(static_cast<size_t>(parts));
        if (visible) {
            data.parts[0].visual = {kMeshEntry};
        }
        if (raised) {
            data.parts[0].transformation = {kRaceRiderEntry};
        }
        character.sets.push_back(data);
    }
    return character;
}

// The sled of one racer, 0 being the player. The racer number selects the start placement, so it
// must stay in 0 to 3; track and panel are the same for all. The characters go by position: the
// lead with its three parts, a visible one, the visible one on the rider's raise, and two that
// draw nothing.
archive::SledData Sled(int32_t racer) {
    archive::SledData sled;
    sled.characters = {SledCharacter(kLeadParts, true, false), SledCharacter(1, true, false),
                       SledCharacter(1, true, true), SledCharacter(1, false, false),
                       SledCharacter(1, false, false)};
    sled.startTransformation = {static_cast<uint16_t>(kRaceFirstStartEntry + racer)};
    sled.track = {kRaceTrackEntry};
    sled.racePanel = {kRacePanelEntry};
    sled.racerIndex = racer;
    sled.hitPoints = {3, 3, 3};
    return sled;
}

// The sleds' records must follow each other in racer order for this sum to hold.
uint16_t SledEntry(int32_t racer) {
    return static_cast<uint16_t>(kRaceFirstSledEntry + racer);
}

} // namespace

std::vector<ExtraRecord> DemoRace(const DemoScene& scene) {
    std::vector<ExtraRecord> race;
    // The track and the camera's path are the same circle at different heights, so a position
    // along one lies straight above or below the same position on the other.
    race.push_back({TransformPosTypeId, archive::TransformPosRecord({}, Circle(kRaceTrackRadius, 0.0f))});
    race.push_back(
        {TransformPosTypeId, archive::TransformPosRecord({}, Circle(kRaceTrackRadius, kRaceCameraHeight))});

    GroundGrid grid;
    // back() needs a non-empty list; ParseDemoScene refuses a box without texture ids.
    grid.textureId = scene.box.textureIds.back();
    grid.halfWidth = kRaceGroundHalfWidth;
    grid.cells = 12;
    grid.entryId = kTrackSurface;
    race.push_back({MeshVisualTypeId, archive::MeshVisualRecord(GroundGridMesh(grid))});
    // With centres 14000 out on both axes and the same half width, the four squares meet at the
    // origin and reach 28000 each way. The outermost sled starts at 25450, well inside.
    const float quadrants[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    for (const auto& quadrant : quadrants) {
        archive::Pose centre;
        centre.position = {quadrant[0] * kRaceGroundHalfWidth, quadrant[1] * kRaceGroundHalfWidth, 0.0f};
        race.push_back({TransformationTypeId, archive::TransformationRecord(centre)});
    }
    archive::GroundSurfaceData walkable;
    walkable.walkable = 1;
    // The four segments share one mesh and differ only in their placement, so the placements must
    // be pushed in one run before this loop's records.
    for (uint16_t segment = 0; segment < 4; ++segment) {
        archive::Scenery ground;
        ground.path = {static_cast<uint16_t>(kRaceFirstGroundPlacementEntry + segment)};
        ground.visual = {kRaceGroundMeshEntry};
        race.push_back({static_cast<int16_t>(ground_segment_record::kClassId),
                        archive::GroundSegmentRecord(ground, walkable)});
    }

    // Heading +y, counter-clockwise round the track: a half turn of yaw.
    for (int racer = 0; racer < 4; ++racer) {
        archive::Pose start;
        // The row is centred on the track: racers 0 to 3 stand at x = 24550, 24850, 25150 and
        // 25450.
        start.position = {kRaceTrackRadius + kRaceStartSpacing * (static_cast<float>(racer) - 1.5f), 0.0f,
                          0.0f};
        start.rotation = {-1, 0, 0, 0, -1, 0, 0, 0, 1};
        race.push_back({TransformationTypeId, archive::TransformationRecord(start)});
    }
    archive::Pose rider;
    // Lifts the rider's box by half its size, so that its lower face rests at the height of the
    // sled's origin.
    rider.position = {0.0f, 0.0f, static_cast<float>(scene.box.halfSize)};
    race.push_back({TransformationTypeId, archive::TransformationRecord(rider)});

    archive::ScorePanelRace panel;
    panel.font = {kFontEntry};
    panel.scoreIcon = {kSpriteEntry};
    panel.clockIcon = {kSpriteEntry};
    panel.portraits.fill({kSpriteEntry});
    panel.finishMarker = {kSpriteEntry};
    panel.lapIcon = {kSpriteEntry};
    // Points forward to a record that does not exist yet; the check at the end of this function
    // confirms the number.
    panel.resultTarget = {kRaceEndOfLevelEntry};
    panel.sceneController = {kSceneControllerEntry, 1};
    race.push_back(
        {static_cast<int16_t>(score_panel_race_record::kClassId), archive::ScorePanelRaceRecord(panel)});

    // Pushed before the computer sleds because SledEntry(0) is the player's, and they, the starter
    // and the camera all refer to it.
    race.push_back(
        {static_cast<int16_t>(main_actor_sled_record::kClassId), archive::MainActorSledRecord(Sled(0), {})});
    for (int32_t racer = 1; racer <= 3; ++racer) {
        race.push_back({static_cast<int16_t>(ai_sled_record::kClassId),
                        archive::AISledRecord(Sled(racer), {kRaceTrackEntry}, {SledEntry(0)})});
    }

    archive::RaceStarter starter;
    starter.font = {kFontEntry};
    // Every sled has to be listed here, as these are the targets the starter is given.
    for (int32_t racer = 0; racer < 4; ++racer) {
        starter.targets[static_cast<size_t>(racer)] = {SledEntry(racer)};
    }
    race.push_back(
        {static_cast<int16_t>(race_starter_record::kClassId), archive::RaceStarterRecord(starter)});

    archive::OneSplineCam camera;
    camera.cameraVisual = {kCameraEntry};
    // The camera follows the player's sled but moves on its own raised path, set off from the sled
    // by kRaceCameraOffset.
    camera.followedActor = {SledEntry(0)};
    camera.path = {kRaceCameraPathEntry};
    camera.parameterOffset = kRaceCameraOffset;
    camera.lookAheadDistance = 100.0f;
    race.push_back(
        {static_cast<int16_t>(one_spline_cam_record::kClassId), archive::OneSplineCamRecord(camera)});
    ExtraList list(race);
    // 23 records precede the menu, which puts it at kRaceTrackEntry + 23. A record added or
    // dropped above changes that and ends up here; two records swapped do not, so their order has
    // to be compared with the header by hand.
    if (AddEndOfLevel(list, {kRacePanelEntry}, kRacePickUps, kRaceLevelNumber).index !=
        kRaceEndOfLevelEntry) {
        throw std::logic_error("race: the end-of-level menu is not where the panel looks for it");
    }
    return race;
}

} // namespace demo
