/*
 * Builds the records of the spline cameras, the spectator camera and the backmap by writing fields
 * at layout offsets into a record of fixed size. The three cameras start from ActorRecord, which
 * puts an actor header in front of the zeroed rest, while the backmap starts from zeroes alone.
 * Both spline cameras pass their shared effect fields through SetEffects, and references are
 * stored as encoded 32-bit words.
 */
#include "tools/archive/CameraRecords.h"

#include "game/world/camera/BackmapRecord.h"
#include "game/world/camera/SpectatorCamRecord.h"
#include "game/world/camera/SplineCamRecord.h"
#include "tools/archive/GameActorRecords.h"

#include <bit>

namespace archive {

namespace {

// Stores the float's bit pattern, not its rounded value: 1.0f becomes 0x3F800000.
void SetF32(RecordBuilder& record, size_t offset, float value) {
    record.SetU32(offset, std::bit_cast<uint32_t>(value));
}

// Writes 48 bytes: three position floats, then nine rotation floats in the array's order, starting
// 12 bytes in.
void SetPose(RecordBuilder& record, size_t offset, const Pose& pose) {
    for (size_t i = 0; i < 3; ++i) {
        SetF32(record, offset + 4 * i, pose.position[i]);
    }
    for (size_t i = 0; i < 9; ++i) {
        SetF32(record, offset + 12 + 4 * i, pose.rotation[i]);
    }
}

// A zeroed record of the size with the actor header of a free actor.
RecordBuilder ActorRecord(size_t size) {
    RecordBuilder record;
    ActorHeader(record);
    // Only the remainder is zeroed, so the total is exactly size and layout offsets count from the
    // start of the header. The size must not be smaller than the header, or the unsigned
    // subtraction would wrap.
    record.Zeros(size - record.GetSize());
    return record;
}

// The offsets arrive as a table so that one function can serve both spline cameras, each handing
// in the kShared of its own layout.
void SetEffects(RecordBuilder& record, const SplineCamOffsets& offsets, const SplineCamEffects& effects) {
    record.SetU32(offsets.farDistance, effects.farDistance.Encode());
    record.SetU32(offsets.depthFadeSwitch, effects.depthFadeSwitch.Encode());
    record.SetU32(offsets.depthFadeStart, effects.depthFadeStart.Encode());
    record.SetU32(offsets.emitter, effects.emitter.Encode());
    record.SetU32(offsets.emissionSwitch, effects.emissionSwitch.Encode());
    // The pose fills 48 bytes from this offset, so the layout has to keep them free of other
    // fields.
    SetPose(record, offsets.emissionTransform, effects.emissionPose);
    SetF32(record, offsets.emissionHeight, effects.emissionHeight);
    SetF32(record, offsets.emissionDistance, effects.emissionDistance);
    SetF32(record, offsets.emissionRadius, effects.emissionRadius);
}

} // namespace

// The effects go in through this layout's kShared; the other fields use its individual offsets.
RecordBuilder OneSplineCamRecord(const OneSplineCam& camera) {
    namespace layout = one_spline_cam_record;
    RecordBuilder record = ActorRecord(layout::kSize);
    record.SetU32(layout::kCameraVisualOffset, camera.cameraVisual.Encode());
    SetF32(record, layout::kLookAtHeightOffset, camera.lookAtHeight);
    SetF32(record, layout::kCameraHeightOffset, camera.cameraHeight);
    SetF32(record, layout::kParameterOffsetOffset, camera.parameterOffset);
    SetF32(record, layout::kLookAheadOffset, camera.lookAheadDistance);
    record.SetU32(layout::kFollowedActorOffset, camera.followedActor.Encode());
    record.SetU32(layout::kPathOffset, camera.path.Encode());
    SetEffects(record, layout::kShared, camera.effects);
    return record;
}

// Takes two rail references and a free-look switch, but no camera height, parameter offset or
// look-ahead as the one-spline camera does.
RecordBuilder TwoSplineCamRecord(const TwoSplineCam& camera) {
    namespace layout = two_spline_cam_record;
    RecordBuilder record = ActorRecord(layout::kSize);
    record.SetU32(layout::kCameraVisualOffset, camera.cameraVisual.Encode());
    record.SetU32(layout::kRailStartOffset, camera.railStart.Encode());
    record.SetU32(layout::kRailEndOffset, camera.railEnd.Encode());
    SetF32(record, layout::kLookAtHeightOffset, camera.lookAtHeight);
    record.SetU32(layout::kFollowedActorOffset, camera.followedActor.Encode());
    record.SetU32(layout::kPathOffset, camera.path.Encode());
    record.SetU32(layout::kFreeLookSwitchOffset, camera.freeLookSwitch.Encode());
    SetEffects(record, layout::kShared, camera.effects);
    return record;
}

// Has no effect fields, so SetEffects is not used here.
RecordBuilder SpectatorCamRecord(const SpectatorCam& camera) {
    namespace layout = spectator_cam_record;
    RecordBuilder record = ActorRecord(layout::kSize);
    record.SetU32(layout::kStartPlacementOffset, camera.startPlacement.Encode());
    record.SetU32(layout::kCameraVisualOffset, camera.cameraVisual.Encode());
    SetF32(record, layout::kMoveGainOffset, camera.moveGain);
    SetF32(record, layout::kTurnGainOffset, camera.turnGain);
    record.SetU32(layout::kDampingOffset, static_cast<uint32_t>(camera.damping));
    // The flag takes a whole 32-bit word, 1 or 0.
    record.SetU32(layout::kInvertOffset, camera.invert ? 1 : 0);
    return record;
}

// Carries no actor header, so it must not start from ActorRecord: the header would occupy the
// front of the record, where this layout's own offsets begin counting.
RecordBuilder BackmapRecord(const Backmap& backmap) {
    namespace layout = backmap_record;
    RecordBuilder record;
    record.Zeros(layout::kSize);
    record.SetU32(layout::kVisualOffset, backmap.visual.Encode());
    record.SetU32(layout::kHeadingRelativeOffset, backmap.headingRelative ? 1 : 0);
    SetF32(record, layout::kFarDistanceOffset, backmap.farDistance);
    // Three floats, 12 bytes in a row.
    for (size_t i = 0; i < 3; ++i) {
        SetF32(record, layout::kOffsetOffset + 4 * i, backmap.offset[i]);
    }
    record.SetU32(layout::kVisibilitySwitchOffset, backmap.visibilitySwitch.Encode());
    return record;
}

} // namespace archive
