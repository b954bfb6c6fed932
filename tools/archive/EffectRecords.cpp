/*
 * Turns plain parameters into the stored form of environment effects, emitters and billboards.
 * Each builder reserves the fixed record as zeros and then sets fields by offset, so a field that
 * is not set stays 0. Only the environment record goes on past its fixed part, with room for a
 * particle pool and an index array.
 */
#include "tools/archive/EffectRecords.h"

#include <stdexcept>

namespace archive {

RecordBuilder EnviromentRecord(const EnviromentData& environment) {
    const size_t pool = kFXEnviromentRecordSize;
    const size_t index = pool + kFXEnviromentParticleSize * environment.poolSize;
    // The index array lies behind the pool, so checking its offset covers the pool's offset too.
    // Both must fit the low 16 bits of their words.
    if (index > 0xFFFF) {
        throw std::invalid_argument("environment pool past 16-bit offsets");
    }
    RecordBuilder record;
    record.Zeros(kFXEnviromentRecordSize);
    // The offset goes in the low half and the capacity in the high half: a pool of 10 adds
    // 0xA0000. Widening to size_t keeps the shift out of signed int, to which a uint16_t would be
    // promoted.
    record.SetU32(kFXEnviromentPoolWordOffset,
                  static_cast<uint32_t>(pool | size_t{environment.poolSize} << 16));
    record.SetU32(kFXEnviromentIndexWordOffset, static_cast<uint32_t>(index));
    record.SetI32(kFXEnviromentPoolSizeOffset, environment.poolSize);
    record.SetF32(kFXEnviromentDragOffset, environment.drag);
    record.SetF32(kFXEnviromentGravityOffset, environment.gravity);
    record.SetU32(kFXEnviromentMenuClockOffset, environment.menuClock ? 1 : 0);
    record.SetI32(kFXEnviromentActiveOffset, environment.active);
    // One run holds the particles and then the index entries, matching the two offsets computed
    // above. A pool of 0 adds nothing.
    record.Zeros((kFXEnviromentParticleSize + kFXEnviromentIndexEntrySize) * environment.poolSize);
    return record;
}

RecordBuilder EmitterRecord(const EmitterData& e) {
    RecordBuilder record;
    record.Zeros(kEmitterRecordSize);
    record.SetRef(kEmitterSpriteOffset, e.sprite).SetRef(kEmitterTargetOffset, e.target);
    for (size_t c = 0; c < 3; ++c) {
        record.SetU8(kEmitterStartColourOffset + c, e.startColour[c]);
        record.SetU8(kEmitterEndColourOffset + c, e.endColour[c]);
    }
    record.SetI32(kEmitterRateOffset, e.rate).SetF32(kEmitterAccumulatorOffset, e.accumulator);
    record.SetF32(kEmitterMinElevationOffset, e.minElevation)
        .SetF32(kEmitterMaxElevationOffset, e.maxElevation);
    record.SetF32(kEmitterRadiusOffset, e.radius);
    record.SetF32(kEmitterLifetimeBaseOffset, e.lifetimeBase)
        .SetF32(kEmitterLifetimeSpreadOffset, e.lifetimeSpread);
    record.SetF32(kEmitterSpeedBaseOffset, e.speedBase).SetF32(kEmitterSpeedSpreadOffset, e.speedSpread);
    record.SetF32(kEmitterSpinBaseOffset, e.spinBase).SetF32(kEmitterSpinSpreadOffset, e.spinSpread);
    record.SetI32(kEmitterEndSizeOffset, e.endSize).SetI32(kEmitterStartSizeOffset, e.startSize);
    record.SetU8(kEmitterBurstOffset, e.burst ? 1 : 0).SetF32(kEmitterValueOffset, e.value);
    return record;
}

RecordBuilder BillBoardRecord(Reference sprite, float angle, float widthFactor, float heightFactor) {
    RecordBuilder record;
    record.Zeros(kBillBoardRecordSize);
    record.SetRef(kBillBoardSpriteOffset, sprite).SetF32(kBillBoardAngleOffset, angle);
    record.SetF32(kBillBoardWidthFactorOffset, widthFactor)
        .SetF32(kBillBoardHeightFactorOffset, heightFactor);
    return record;
}

} // namespace archive
