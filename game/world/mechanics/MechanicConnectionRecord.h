#pragma once

#include <cstddef>
#include <cstdint>

// The stored record of a mechanic connection (class id 10271): two end actors and the rope's stiffness;
// the rest is run-time space (an unscheduled client node, the resolver, the rest length).
namespace mechanic_connection_record {
inline constexpr uint16_t kClassId = 10271;
inline constexpr size_t kEndpointAOffset = 0x04; // reference, required
inline constexpr size_t kEndpointBOffset = 0x08; // reference, required
inline constexpr size_t kStiffnessOffset = 0x0C; // f32, pull per unit of stretch
inline constexpr size_t kClientInfoOffset = 0x10;
inline constexpr size_t kResolverOffset = 0x38;
inline constexpr size_t kRestLengthOffset = 0x3C;
inline constexpr size_t kSize = 0x40;
static_assert(kRestLengthOffset + 4 == kSize);
} // namespace mechanic_connection_record
