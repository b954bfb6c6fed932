#include "tools/archive/EffectRecords.h"

#include <stdexcept>

namespace archive {
namespace {

constexpr size_t kEnvironmentSize = 44;
constexpr size_t kParticleSize = 84;

} // namespace

RecordBuilder EnvironmentRecord(const EnvironmentData& environment) {
    const size_t pool = kEnvironmentSize;
    const size_t index = pool + kParticleSize * environment.poolSize;
    if (index > 0xFFFF) {
        throw std::invalid_argument("environment pool past 16-bit offsets");
    }
    RecordBuilder record;
    record.U32(0).U32(static_cast<uint32_t>(pool | size_t{environment.poolSize} << 16));
    record.U32(static_cast<uint32_t>(index)).I32(environment.poolSize).I32(0).U32(0).U32(0);
    record.F32(environment.drag)
        .F32(environment.gravity)
        .U32(environment.menuClock ? 1 : 0)
        .I32(environment.active);
    record.Zeros((kParticleSize + 4) * environment.poolSize);
    return record;
}

RecordBuilder EmitterRecord(const EmitterData& e) {
    RecordBuilder record;
    record.U32(0).Ref(e.sprite).Zeros(8).Ref(e.target).U32(0);
    for (uint8_t c : e.startColour) {
        record.U8(c);
    }
    for (uint8_t c : e.endColour) {
        record.U8(c);
    }
    record.Zeros(2).I32(e.rate).F32(e.accumulator).U32(0).F32(e.minElevation).F32(e.maxElevation).U32(0);
    record.F32(e.radius).F32(e.lifetimeBase).F32(e.lifetimeSpread).F32(e.speedBase).F32(e.speedSpread);
    record.F32(e.spinBase).F32(e.spinSpread).I32(e.endSize).U32(0).I32(e.startSize).Zeros(12);
    record.U8(e.burst ? 1 : 0).Zeros(3).F32(e.value);
    return record;
}

RecordBuilder BillBoardRecord(Reference sprite, float angle, float widthFactor, float heightFactor) {
    RecordBuilder record;
    record.U32(0).Ref(sprite).Zeros(8).F32(angle).F32(widthFactor).F32(heightFactor);
    return record;
}

} // namespace archive
