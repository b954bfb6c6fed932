/*
 * Builds the records of the player's behaviours and gun, each as a fixed part followed by its
 * variable data. The move, aim, fall and jump records are layered: BaseRecord sizes the whole
 * record and writes the shared fields, SetOnGround or SetFall adds the middle layer, and the
 * public builder sets its own fields last. The random behaviour and the gun do not use that base.
 * Tables and characters go behind the fixed part, which refers to them by their position from the
 * record start.
 */
#include "tools/archive/PlayerBehaviourRecords.h"

#include "game/world/player/MainActorGunRecord.h"
#include "game/world/player/MainBehaviourRecord.h"
#include "tools/archive/GameActorRecords.h"

namespace archive {

namespace {

// The base part in a record of size bytes, with the footstep table after the fixed fields.
RecordBuilder BaseRecord(const PlayerBehaviour& base, size_t size) {
    namespace layout = main_behaviour_record;
    RecordBuilder record;
    // The size is that of the complete derived record, not of the base part. Callers can therefore
    // still set their own fields after the footstep table has been appended behind them.
    record.Zeros(size);
    record.SetF32(layout::kStepHeightOffset, base.stepHeight);
    record.SetF32(layout::kHeadHeightOffset, base.headHeight);
    record.SetI16(layout::kClipOffset, base.clip);
    record.SetI32(layout::kRestartOffset, base.restart);
    record.SetI32(layout::kLoopOffset, base.loop);
    record.SetF32(layout::kVelocityScaleOffset, base.velocityScale);
    record.SetI32(layout::kGuardOffset, base.guard);
    record.SetRef(layout::kCrossOffset, base.cross);
    record.SetRef(layout::kCircleOffset, base.circle);
    record.SetRef(layout::kTriangleOffset, base.triangle);
    record.SetRef(layout::kSquareOffset, base.square);
    record.SetRef(layout::kStickOffset, base.stick);
    record.SetRef(layout::kCircleEventOffset, base.circleEvent);
    // With no footsteps both table fields keep the 0 from the zero fill.
    if (!base.footsteps.empty()) {
        // The offset must be taken before the first Ref call moves the end. With a size of 100 and
        // three footsteps the fields hold 100 and 3, and the record grows to 112 bytes. Both
        // values are cut to 16 bits, so each must stay below 65536.
        record.SetU16(layout::kFootstepTableOffset, static_cast<uint16_t>(record.GetSize()));
        record.SetU16(layout::kFootstepCountOffset, static_cast<uint16_t>(base.footsteps.size()));
        for (const Reference& footstep : base.footsteps) {
            record.Ref(footstep);
        }
    }
    return record;
}

// Writes at the on-ground layout's offsets into a record sized for a derived behaviour, so the
// move and aim layouts must keep these fields at the same positions.
void SetOnGround(RecordBuilder& record, const OnGroundBehaviour& ground) {
    namespace layout = on_ground_behaviour_record;
    record.SetRef(layout::kFallOffset, ground.fall);
    record.SetF32(layout::kGripOffset, ground.grip);
    record.SetF32(layout::kStepDownHeightOffset, ground.stepDownHeight);
}

// Serves both the fall and the jump record, so the jump layout must keep the fall fields at these
// same offsets. Gravity and fall speed are stored per second, with no conversion to ticks here.
void SetFall(RecordBuilder& record, const FallBehaviour& fall) {
    namespace layout = fall_behaviour_record;
    record.SetF32(layout::kGripOffset, fall.grip);
    record.SetF32(layout::kGravityOffset, fall.gravity);
    record.SetF32(layout::kFallSpeedOffset, fall.fallSpeed);
    record.SetF32(layout::kTurnRateOffset, fall.turnRate);
    record.SetF32(layout::kAccelerationOffset, fall.acceleration);
    record.SetF32(layout::kDecelerationOffset, fall.deceleration);
    record.SetRef(layout::kLandingEventOffset, fall.landingEvent);
    record.SetRef(layout::kAfterAnimationOffset, fall.afterAnimation);
    record.SetRef(layout::kLandStillOffset, fall.landStill);
    record.SetRef(layout::kLandSlowOffset, fall.landSlow);
    record.SetRef(layout::kLandFastOffset, fall.landFast);
    record.SetRef(layout::kBounceOffset, fall.bounce);
}

} // namespace

RecordBuilder GrndMoveBehaviourRecord(const PlayerBehaviour& base, const OnGroundBehaviour& ground,
                                      const GrndMoveBehaviour& move) {
    namespace layout = grnd_move_behaviour_record;
    // BaseRecord has to run first, because it creates the bytes that SetOnGround and the calls
    // below overwrite.
    RecordBuilder record = BaseRecord(base, layout::kSize);
    SetOnGround(record, ground);
    record.SetF32(layout::kUpperSpeedOffset, move.upperSpeed);
    record.SetF32(layout::kLowerSpeedOffset, move.lowerSpeed);
    record.SetF32(layout::kTurnRateOffset, move.turnRate);
    record.SetF32(layout::kAccelerationOffset, move.acceleration);
    record.SetF32(layout::kDecelerationOffset, move.deceleration);
    record.SetRef(layout::kReleaseOffset, move.release);
    record.SetRef(layout::kFasterOffset, move.faster);
    record.SetRef(layout::kSlowerOffset, move.slower);
    record.SetRef(layout::kCycleIdleOffset, move.cycleIdle);
    record.SetRef(layout::kCycleSlowOffset, move.cycleSlow);
    record.SetRef(layout::kCycleFastOffset, move.cycleFast);
    return record;
}

RecordBuilder AimBehaviourRecord(const PlayerBehaviour& base, const OnGroundBehaviour& ground,
                                 const AimBehaviour& aim) {
    namespace layout = aim_behaviour_record;
    RecordBuilder record = BaseRecord(base, layout::kSize);
    SetOnGround(record, ground);
    record.SetF32(layout::kTurnRateOffset, aim.turnRate);
    record.SetRef(layout::kProjectileEventOffset, aim.projectileEvent);
    return record;
}

RecordBuilder FallBehaviourRecord(const PlayerBehaviour& base, const FallBehaviour& fall) {
    RecordBuilder record = BaseRecord(base, fall_behaviour_record::kSize);
    SetFall(record, fall);
    return record;
}

RecordBuilder JumpBehaviourRecord(const PlayerBehaviour& base, const FallBehaviour& fall,
                                  const JumpBehaviour& jump) {
    namespace layout = jump_behaviour_record;
    RecordBuilder record = BaseRecord(base, layout::kSize);
    SetFall(record, fall);
    // The count comes from the layout while the array holds three heights, so kHeightCount must
    // not exceed 3. The height for language index 2 lands 8 bytes after kHeightsOffset.
    for (size_t i = 0; i < layout::kHeightCount; ++i) {
        record.SetF32(layout::kHeightsOffset + 4 * i, jump.heights[i]);
    }
    record.SetI32(layout::kWindowStartOffset, jump.windowStart);
    record.SetI32(layout::kWindowEndOffset, jump.windowEnd);
    record.SetI16(layout::kStandingClipOffset, jump.standingClip);
    record.SetI16(layout::kMovingClipOffset, jump.movingClip);
    return record;
}

// Writes a fixed head and then one 8-byte entry per choice: the weight, then the reference.
// Weights are neither summed nor normalised, and an empty list still stores the table offset, with
// a count of 0.
RecordBuilder RandomBehaviourRecord(const std::vector<RandomBehaviourChoice>& choices) {
    namespace layout = random_behaviour_record;
    RecordBuilder record;
    record.Zeros(layout::kSize);
    // The table starts right behind the fixed part, so its offset equals kSize at this point. It
    // must be read before the loop appends entries.
    record.SetU16(layout::kTableOffset, static_cast<uint16_t>(record.GetSize()));
    record.SetU16(layout::kCountOffset, static_cast<uint16_t>(choices.size()));
    for (const RandomBehaviourChoice& choice : choices) {
        record.U32(choice.weight);
        record.Ref(choice.behaviour);
    }
    return record;
}

RecordBuilder MainActorGunRecord(const MainActorGun& gun) {
    namespace layout = main_actor_gun_record;
    RecordBuilder record;
    ActorHeader(record);
    // The actor header already takes up part of kSize, so only the remainder is filled. The
    // subtraction is unsigned, so the header must not be longer than kSize.
    record.Zeros(layout::kSize - record.GetSize());
    record.SetRef(layout::kVisualOffset, gun.visual);
    record.SetI32(layout::kBoneOffset, gun.bone);
    record.SetRef(layout::kSpriteOffset, gun.sprite);
    record.SetF32(layout::kAimHeightOffset, gun.aimHeight);
    record.SetU32(layout::kCollideMaskOffset, gun.collideMask);
    record.SetF32(layout::kShotSpeedOffset, gun.shotSpeed);
    record.SetF32(layout::kFiringDurationOffset, gun.firingSeconds);
    record.SetRef(layout::kFiringSequenceOffset, gun.firingSequence);
    // AppendCharacter runs before SetU32 because arguments are evaluated before the call. The
    // record has grown by then, but the field keeps its position since data is only added at the
    // end.
    record.SetU32(layout::kProjectileOffset, static_cast<uint32_t>(AppendCharacter(record, gun.projectile)));
    // Without a shadow the field stays 0, which cannot be mistaken for a character placed behind
    // the fixed part.
    if (gun.shadow) {
        record.SetU32(layout::kShadowOffset, static_cast<uint32_t>(AppendCharacter(record, *gun.shadow)));
    }
    return record;
}

} // namespace archive
