/*
 * Assembles the level as a flat list of records that name one another by entry number. A record's
 * place in the list decides its number, counted from the entry after kCharacterEntry, so the order
 * of the pushes has to match the chain of constants in the header one for one. DemoLevel adds the
 * path, camera, backmap, ground and props, seventeen records; AddPlayer adds eleven more, ending
 * with the player; the gun and the other groups follow. Since references are only numbers, a
 * record may name a later one, as the camera names the player.
 */
#include "tools/demo/DemoLevel.h"

#include "game/front/panel/ScorePanelRecord.h"
#include "game/world/camera/BackmapRecord.h"
#include "game/world/camera/SplineCamRecord.h"
#include "game/world/ground/GroundSegmentRecord.h"
#include "game/world/mechanics/MechanicConnectionRecord.h"
#include "game/world/platform/PlatformRecord.h"
#include "game/world/platform/SlideOutBridgeRecord.h"
#include "game/world/player/MainActorRecord.h"
#include "game/world/player/MainBehaviourRecord.h"
#include "game/world/scenery/OrnamentalRecord.h"
#include "game/world/sound/SoundPropRecord.h"
#include "graphics/mesh/SurfaceRecord.h"
#include "tools/archive/AnimationRecords.h"
#include "tools/archive/CameraRecords.h"
#include "tools/archive/MechanicsRecords.h"
#include "tools/archive/PanelRecords.h"
#include "tools/archive/PlayerBehaviourRecords.h"
#include "tools/archive/PlayerRecords.h"
#include "tools/archive/SceneryRecords.h"
#include "tools/archive/SoundPropRecords.h"
#include "tools/archive/SpriteRecords.h"
#include "tools/demo/DemoBoss.h"
#include "tools/demo/DemoEnemies.h"
#include "tools/demo/DemoGround.h"
#include "tools/demo/DemoGun.h"
#include "tools/demo/DemoPickUps.h"
#include "tools/demo/DemoTrigger.h"

#include <cmath>

namespace demo {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Sixteen points 22.5 degrees apart, starting at (1000, 0, 0), so point 4 is (0, 1000, 0). The
// start is not repeated at the end, as closed joins the last point to it.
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

// A placement at a point of the circle of props, at an angle in turns, raised by height.
ExtraRecord Placement(double turns, float height) {
    // Half a turn gives x = -1500 and y = 0, three quarters give x = 0 and y = -1500. The rotation
    // keeps its default.
    archive::Pose pose;
    pose.position = {static_cast<float>(kPropRadius * std::cos(kTwoPi * turns)),
                     static_cast<float>(kPropRadius * std::sin(kTwoPi * turns)), height};
    return {TransformationTypeId, archive::TransformationRecord(pose)};
}

// The path field takes either a fixed placement or a moving path: the platform passes its slide
// and then sets pathSeconds, the other props pass the entry of a Placement.
archive::Scenery BoxScenery(uint16_t placement) {
    archive::Scenery scenery;
    scenery.path = {placement};
    scenery.visual = {kMeshEntry};
    return scenery;
}

archive::PlatformBoxData BoxOf(const DemoScene& scene) {
    const float h = scene.box.halfSize;
    archive::PlatformBoxData box;
    box.min = {-h, -h, -h};
    box.max = {h, h, h};
    box.surface.walkable = 1;
    box.surface.grip = 1.0f;
    return box;
}

// The player's clips, one part set each: the box, raised onto its feet.
enum PlayerClip : int16_t { kIdleClip, kWalkClip, kRunClip, kJumpClip, kFallClip };

archive::CharacterData PlayerCharacter(const DemoScene& scene) {
    const float h = scene.box.halfSize;
    // In the part's own space: kPlayerPartEntry lifts it by h, so it spans 0 to 2h above the feet,
    // inside the set's box from -h to 3h.
    const archive::Box body{{-h, -h, -h}, {h, h, h}};
    archive::CharacterData character;
    character.partCount = 2;
    // The behaviours pick a set by its clip number, so the sets have to be pushed in the order of
    // PlayerClip, and a new clip needs its value inside these bounds.
    for (int clip = kIdleClip; clip <= kFallClip; ++clip) {
        archive::PartSetData set;
        set.duration = 1.0f;
        set.box = {{-h, -h, -h}, {h, h, 3.0f * h}};
        set.parts.resize(2);
        set.parts[0].transformation = {kPlayerPartEntry};
        set.parts[0].visual = {kMeshEntry};
        set.parts[0].bitsLow = kPlayerCategory;
        set.parts[0].box = body;
        // The gun rides on the second part.
        set.parts[1].transformation = {kPlayerPartEntry};
        set.parts[1].visual = {kGunModelEntry};
        character.sets.push_back(set);
    }
    return character;
}

// The behaviours of the player: idle until the stick moves it; walking, running above the walking speed;
// cross jumps from the ground; the ground falling away falls; every landing goes back to the ground by speed.
// Dying stands still and asks for idle at once, which starts the death timer.
void AddPlayer(const DemoScene& scene, std::vector<ExtraRecord>& level) {
    // The player's origin is at its feet: it starts at (1000, 0, -130), on the path's circle and
    // on the ground, and the second transformation lifts the parts by half the box.
    archive::Pose start;
    start.position = {kLevelRadius, 0.0f, kGroundHeight};
    level.push_back({TransformationTypeId, archive::TransformationRecord(start)});
    archive::Pose raised;
    raised.position = {0.0f, 0.0f, static_cast<float>(scene.box.halfSize)};
    level.push_back({TransformationTypeId, archive::TransformationRecord(raised)});

    // Copied into idle, walk and run, so cross and circle work in those three. Jump, fall and
    // death start from a fresh PlayerBehaviour and name neither entry.
    archive::PlayerBehaviour onGround;
    onGround.cross = {kPlayerJumpEntry};
    onGround.circleEvent = {kGunEntry};
    archive::OnGroundBehaviour ground;
    ground.fall = {kPlayerFallEntry};
    ground.stepDownHeight = 50.0f;

    // Idle names only walk for the stick, so even a full push goes through walk and reaches run
    // once the speed passes 450.
    archive::PlayerBehaviour idleBase = onGround;
    idleBase.clip = kIdleClip;
    idleBase.stick = {kPlayerWalkEntry};
    archive::GrndMoveBehaviour idle;
    level.push_back({static_cast<int16_t>(grnd_move_behaviour_record::kClassId),
                     archive::GrndMoveBehaviourRecord(idleBase, ground, idle)});

    archive::PlayerBehaviour walkBase = onGround;
    walkBase.clip = kWalkClip;
    archive::GrndMoveBehaviour walk;
    walk.upperSpeed = kPlayerWalkSpeed;
    walk.faster = {kPlayerRunEntry};
    walk.release = {kPlayerIdleEntry};
    level.push_back({static_cast<int16_t>(grnd_move_behaviour_record::kClassId),
                     archive::GrndMoveBehaviourRecord(walkBase, ground, walk)});

    // Run's lower bound is walk's upper one, 450, so the two meet without a gap: at 600 walk hands
    // over to run, at 300 run hands back to walk.
    archive::PlayerBehaviour runBase = onGround;
    runBase.clip = kRunClip;
    archive::GrndMoveBehaviour run;
    run.lowerSpeed = kPlayerWalkSpeed;
    run.slower = {kPlayerWalkEntry};
    run.release = {kPlayerIdleEntry};
    level.push_back({static_cast<int16_t>(grnd_move_behaviour_record::kClassId),
                     archive::GrndMoveBehaviourRecord(runBase, ground, run)});

    // Shared by jump and fall, so both end in the same three ground behaviours, chosen by the
    // speed on landing.
    archive::FallBehaviour landing;
    landing.gravity = 6.0f;
    landing.acceleration = 0.1f;
    landing.landStill = {kPlayerIdleEntry};
    landing.landSlow = {kPlayerWalkEntry};
    landing.landFast = {kPlayerRunEntry};
    archive::PlayerBehaviour jumpBase;
    jumpBase.clip = kJumpClip;
    archive::JumpBehaviour jump;
    jump.heights = {kPlayerJumpHeight, kPlayerJumpHeight, kPlayerJumpHeight};
    jump.standingClip = kJumpClip;
    jump.movingClip = kJumpClip;
    level.push_back({static_cast<int16_t>(jump_behaviour_record::kClassId),
                     archive::JumpBehaviourRecord(jumpBase, landing, jump)});
    archive::PlayerBehaviour fallBase;
    fallBase.clip = kFallClip;
    level.push_back({static_cast<int16_t>(fall_behaviour_record::kClassId),
                     archive::FallBehaviourRecord(fallBase, landing)});

    archive::PlayerBehaviour deathBase;
    deathBase.clip = kIdleClip;
    deathBase.velocityScale = 0.0f;
    // With no faster or slower entry set, release to idle is the way out, besides the fall it
    // shares with the other ground behaviours.
    archive::GrndMoveBehaviour dying;
    dying.release = {kPlayerIdleEntry};
    level.push_back({static_cast<int16_t>(grnd_move_behaviour_record::kClassId),
                     archive::GrndMoveBehaviourRecord(deathBase, ground, dying)});

    // The health gauge's outline, fill and background, all of the sprite's texture.
    const auto gauge = static_cast<uint16_t>(scene.sprite.textureId);
    level.push_back(
        {SpriteTypeId, archive::SpriteRecord(0, {{gauge, 48, 12}, {gauge, 44, 8}, {gauge, 48, 12}})});
    archive::ScorePanel panel;
    panel.font = {kFontEntry};
    panel.livesIcon = {kSpriteEntry};
    panel.health = {kHealthSpriteEntry};
    panel.scoreIcon = {kSpriteEntry};
    panel.clockIcon = {kSpriteEntry};
    level.push_back({static_cast<int16_t>(score_panel_record::kClassId), archive::ScorePanelRecord(panel)});

    archive::MainActor player;
    player.startTransformation = {kPlayerStartEntry};
    player.startBehaviour = {kPlayerIdleEntry};
    player.hurtBehaviour = {kPlayerIdleEntry};
    player.deathBehaviour = {kPlayerDeathEntry};
    // 450 / 300 = 1.5, derived from the walking speed so that it moves along with the point where
    // walk turns into run.
    player.fastGaitThreshold = kPlayerWalkSpeed / 300.0f;
    player.maxGroundSpeed = kPlayerRunSpeed;
    player.character = PlayerCharacter(scene);
    player.bodyWidth = 2.0f * scene.box.halfSize;
    player.scorePanel = {kScorePanelEntry};
    level.push_back({static_cast<int16_t>(main_actor_record::kClassId), archive::MainActorRecord(player)});
}

} // namespace

std::vector<ExtraRecord> DemoLevel(const DemoScene& scene) {
    archive::OneSplineCam camera;
    camera.cameraVisual = {kCameraEntry};
    camera.followedActor = {kPlayerEntry};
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

    // Cells of 2 * 2400 / 12 = 400 units, in the last of the box's textures, so the box must have
    // at least one. The entry id is left at 0.
    level.push_back({MeshVisualTypeId,
                     archive::MeshVisualRecord(GroundGridMesh(
                         {scene.box.textureIds.back(), kGroundHalfWidth, kGroundCells, kGroundHeight}))});
    // The mesh already carries the height of -130 in its vertices, so the ground is placed at the
    // origin; a raised or lowered placement would add to that height.
    level.push_back({TransformationTypeId, archive::TransformationRecord({})});
    archive::Scenery ground;
    ground.path = {kOriginEntry};
    ground.visual = {kGroundMeshEntry};
    archive::GroundSurfaceData walkable;
    walkable.walkable = 1;
    walkable.grip = 1.0f;
    level.push_back({static_cast<int16_t>(ground_segment_record::kClassId),
                     archive::GroundSegmentRecord(ground, walkable)});

    // The platform slides out from the circle of props and back.
    const float platformZ = kGroundHeight + scene.box.halfSize;
    // The box is centred on its own origin, so its centre is half a size above the ground: with a
    // half size of 100 it is at -30 and the underside at -130.
    const archive::Float3 platformStart{kPropRadius, 0.0f, platformZ};
    // The start is repeated as the last point, so the way back is part of the path and the loop
    // ends where it began: x from 1500 to 2100 and back, 1200 units in 6 seconds.
    archive::PathData slide{{platformStart, {kPropRadius + kPlatformTravel, 0.0f, platformZ}, platformStart}};
    level.push_back({TransformPosTypeId, archive::TransformPosRecord({}, slide)});
    archive::Scenery platform = BoxScenery(kPlatformPathEntry);
    platform.pathSeconds = kPlatformSeconds;
    level.push_back({static_cast<int16_t>(platform_record::kLayout.classId),
                     archive::PlatformRecord(platform, BoxOf(scene))});

    level.push_back(Placement(0.5, platformZ));
    archive::Bridge bridge;
    bridge.segments = 3;
    level.push_back({static_cast<int16_t>(slide_out_bridge_record::kLayout.classId),
                     archive::SlideOutBridgeRecord(BoxScenery(kBridgePlacementEntry), BoxOf(scene), bridge)});

    level.push_back(Placement(0.75, kAnchorHeight));
    level.push_back({static_cast<int16_t>(ornamental_fixed_record::kLayout.classId),
                     archive::OrnamentalFixedRecord(BoxScenery(kAnchorPlacementEntry))});
    // At the anchor's angle and 900 - 400 = 500 high, the box starts straight below the anchor, a
    // full rope's length down.
    level.push_back(Placement(0.75, kAnchorHeight - kRopeLength));
    archive::Scenery hanging = BoxScenery(kHangingPlacementEntry);
    hanging.damping = 2.0f;
    level.push_back(
        {static_cast<int16_t>(ornamental_record::kLayout.classId), archive::OrnamentalRecord(hanging)});
    level.push_back({static_cast<int16_t>(mechanic_connection_record::kClassId),
                     archive::MechanicConnectionRecord({kAnchorEntry}, {kHangingEntry}, 40.0f)});
    // These calls follow the entry order too: AddPlayer's last record is kPlayerEntry and the
    // gun's entries start right after it, so adding or dropping a record in AddPlayer shifts those
    // behind it unless the header changes along.
    AddPlayer(scene, level);
    AddGun(scene, level);
    AddPickUps(scene, level);
    AddBridgeTrigger(scene, level);
    AddEnemies(scene, level);
    AddBoss(scene, level);
    return level;
}

} // namespace demo
