#pragma once

#include "game/world/trigger/MessageLinkRecord.h"

#include <cstddef>
#include <cstdint>

// The stored records of the triggers. Offsets count from the record start, the base of its self-relative
// offsets; run-time fields need no stored value.

namespace trigger_box_record {
inline constexpr uint16_t kClassId = 10250;
inline constexpr size_t kPlacementOffset = 0x04; // reference to a transformation, required; taken at 0
inline constexpr size_t kExtentOffset = 0x08;    // BoundingBox relative to the placement
inline constexpr size_t kCategoryOffset = 0x20;
inline constexpr size_t kCollideMaskOffset = 0x24;
inline constexpr size_t kTargetListOffset = 0x58; // client references: u16 offset + u16 count (0: none)
inline constexpr size_t kOrientedOffset = 0x60;   // i32, nonzero: the box turns with the placement
inline constexpr size_t kSize = 0xb8;             // the placement, descriptors and their node are run time
} // namespace trigger_box_record

namespace trigger_controler_record {
inline constexpr uint16_t kClassId = 10251;
inline constexpr size_t kMessageOffset = 0x04; // the pad message id that fires it
inline constexpr size_t kTargetOffset = 0x08;  // reference to a client, required
inline constexpr size_t kSize = 0x0c;
} // namespace trigger_controler_record

namespace segment_trigger_record {
inline constexpr uint16_t kClassId = 10600;
inline constexpr size_t kGateOffset = 0x08; // reference to a transformation, required; taken at 0
inline constexpr size_t kClientInfoOffset = 0x3c;
inline constexpr size_t kSize = 0x64; // everything but the gate is run time
static_assert(kClientInfoOffset + 40 == kSize);
} // namespace segment_trigger_record

namespace actor_trigger_record {
inline constexpr uint16_t kClassId = 10270;
inline constexpr size_t kPathOffset = 0x04;      // reference to a transformation that places the trigger
inline constexpr size_t kBoxOffset = 0x08;       // BoundingBox in the trigger's own frame
inline constexpr size_t kEnterLinkOffset = 0x58; // message link sent when something enters
inline constexpr size_t kEmptyLinkOffset = 0x6c; // message link sent when it becomes empty
inline constexpr size_t kStayLinkOffset = 0x80;  // message link sent every frame while touched
inline constexpr size_t kCategoryOffset = 0x94;
inline constexpr size_t kCollideMaskOffset = 0x98;
inline constexpr size_t kSolidOffset = 0x9c;       // i32, nonzero: also an obstacle of the physics
inline constexpr size_t kAxisAlignedOffset = 0xa0; // i32, nonzero: the box ignores the path's rotation
inline constexpr size_t kPushDamageOffset = 0xa4;  // i32, nonzero: every contact deals this amount
inline constexpr size_t kRampOffset = 0xac;        // 20-byte phase ramp; its phase is taken as stored
inline constexpr size_t kDurationOffset = 0xc0;    // f32 seconds of the path
inline constexpr size_t kClientInfoOffset = 0xc4;
inline constexpr size_t kSize = 0x174; // the moving descriptor that follows is run time
static_assert(kEnterLinkOffset + message_link_record::kSize == kEmptyLinkOffset);
static_assert(kEmptyLinkOffset + message_link_record::kSize == kStayLinkOffset);
static_assert(kStayLinkOffset + message_link_record::kSize == kCategoryOffset);
} // namespace actor_trigger_record
