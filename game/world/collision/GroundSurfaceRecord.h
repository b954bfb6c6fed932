#pragma once

#include <cstddef>
#include <cstdint>

// The 44-byte surface record of level data (20 per ground segment, one per platform and bridge). Its
// self-relative offsets count from the start of the level record that contains it, 0 meaning none.
struct GroundSurfaceRecord {
    static constexpr size_t kSize = 44;
    static constexpr size_t kConveyorVelocity = 0; // Vector3, units per second
    static constexpr size_t kDamage = 12;          // f32
    static constexpr size_t kGrip = 16;            // f32
    static constexpr size_t kWalkable = 20;        // i32, nonzero: a body may stand here
    static constexpr size_t kSlippery = 24;        // i32
    static constexpr size_t kCharacter = 28;       // u32 offset of an embedded character
    static constexpr size_t kKind = 32;            // u32
    static constexpr size_t kEventSequence = 36;   // u32 reference to an event sequence
    static constexpr size_t kSecondCharacter = 40; // u32 offset of a second embedded character
};

static_assert(GroundSurfaceRecord::kSecondCharacter + 4 == GroundSurfaceRecord::kSize);
