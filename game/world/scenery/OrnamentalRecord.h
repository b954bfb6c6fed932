#pragma once

#include <cstddef>
#include <cstdint>

// The stored records of the four ornamental scenery classes. A field offset of 0 marks a field the class
// does not have.
struct OrnamentalLayout {
    uint16_t classId;
    size_t pathOffset;          // reference to the path transformation, required
    size_t visibilityOffset;    // reference to an animated bool, 0 = always visible
    size_t visualOffset;        // reference to the visual, 0 = nothing is drawn
    size_t animationRampOffset; // 20-byte phase ramp of the visual's animation
    size_t pathRampOffset;      // 20-byte phase ramp along the path
    size_t clientInfoOffset;    // 40-byte client node; its stored activity window is read
    size_t size;
};

namespace ornamental_record {
inline constexpr OrnamentalLayout kLayout{10402, 0x14, 0x18, 0x1c, 0x24, 0x38, 0x7c, 0xcc};
inline constexpr size_t kPlacementOffset = 0x4c;
inline constexpr size_t kMassOffset = 0xc0;    // f32
inline constexpr size_t kDampingOffset = 0xc4; // f32, per second
inline constexpr size_t kDetachedOffset = 0xc8;
static_assert(kLayout.clientInfoOffset + 40 + 4 == 0xa8); // then the resolver word and the motion fields
static_assert(kDetachedOffset + 4 == kLayout.size);
} // namespace ornamental_record

namespace ornamental_fixed_record {
inline constexpr OrnamentalLayout kLayout{10404, 0x14, 0, 0x18, 0x20, 0, 0x68, 0x90};
static_assert(kLayout.clientInfoOffset + 40 == kLayout.size);
} // namespace ornamental_fixed_record

namespace ornamental_static_record {
inline constexpr OrnamentalLayout kLayout{10403, 0x14, 0, 0x18, 0, 0, 0x50, 0x7c};
static_assert(kLayout.clientInfoOffset + 40 + 4 == kLayout.size);
} // namespace ornamental_static_record

namespace ornamental_static_visual_record {
inline constexpr OrnamentalLayout kLayout{10405, 0x14, 0x18, 0x1c, 0, 0x24, 0x68, 0x94};
static_assert(kLayout.clientInfoOffset + 40 + 4 == kLayout.size);
} // namespace ornamental_static_visual_record
