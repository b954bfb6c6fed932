#pragma once

#include <cstddef>
#include <cstdint>

// The stored records of the event clients. Offsets count from the record start, which is also the base of
// the records' self-relative offsets; every record starts with the behaviour word.

// A table of references: u16 self-relative offset (0 in the whole u32: no table), u16 count.
namespace event_table_field {
inline constexpr size_t kOffset = 0;
inline constexpr size_t kCount = 2;
} // namespace event_table_field

namespace event_sequence_record {
inline constexpr uint16_t kClassId = 10202;
inline constexpr size_t kTableOffset = 0x04; // entry table: u16 offset + u16 count
inline constexpr size_t kSize = 0x10;        // the run-time count and cursor follow
inline constexpr size_t kEntrySize = 8;      // {f32 time, reference to an event client}, ascending times
inline constexpr size_t kEntryTimeOffset = 0;
inline constexpr size_t kEntryClientOffset = 4;
} // namespace event_sequence_record

namespace event_create_decal_record {
inline constexpr uint16_t kClassId = 10205;
inline constexpr size_t kVisualOffset = 0x04;    // reference to a visual, 0 = none
inline constexpr size_t kCharacterOffset = 0x08; // u32 offset of an embedded character, 0 = none
inline constexpr size_t kDurationOffset = 0x0c;  // f32 seconds
inline constexpr size_t kPartOffset =
    0x10; // i32 part of the triggering actor's character, -1 = its transform
inline constexpr size_t kSize = 0x14;
} // namespace event_create_decal_record

namespace event_create_projectile_record {
inline constexpr uint16_t kClassId = 10206;
inline constexpr size_t kProjectileOffset = 0x04; // u32 offset of the embedded projectile character
inline constexpr size_t kShadowOffset = 0x08;     // u32 offset of an embedded shadow character, 0 = none
inline constexpr size_t kPartOffset = 0x0c; // i32 part of the firing actor's character, -1 = its position
inline constexpr size_t kTargetHeightOffset = 0x14; // f32 added to the target's height
inline constexpr size_t kCollideMaskOffset = 0x18;
inline constexpr size_t kSize = 0x28; // the target, speed, apex and damage at 0x10, 0x1c-0x24 are run time
} // namespace event_create_projectile_record

namespace event_damage_record {
inline constexpr uint16_t kClassId = 10213;
inline constexpr size_t kTargetOffset = 0x04;    // reference to a client, 0 = the client in p1 of the fire
inline constexpr size_t kAmountOffset = 0x08;    // i32
inline constexpr size_t kPushOffset = 0x0c;      // 3 x f32
inline constexpr size_t kCharacterOffset = 0x1c; // u32 offset of an embedded character, 0 = none
inline constexpr size_t kSequenceOffset = 0x20;  // reference to an event sequence, 0 = none
inline constexpr size_t kSize = 0x24;            // the serial at 0x18 is run time
} // namespace event_damage_record

namespace event_list_record {
inline constexpr uint16_t kClassId = 10208;
inline constexpr size_t kTableOffset = 0x04;  // references to clients: u16 offset + u16 count
inline constexpr size_t kRandomOffset = 0x0c; // i32, nonzero: one entry at random
inline constexpr size_t kSize = 0x10;
} // namespace event_list_record

namespace event_notify_record {
inline constexpr uint16_t kClassId = 10212;
inline constexpr size_t kTargetOffset = 0x04;    // reference to a client, 0 = the component below
inline constexpr size_t kComponentOffset = 0x08; // component id
inline constexpr size_t kMessageOffset = 0x0c;
inline constexpr size_t kP1Offset = 0x10;
inline constexpr size_t kP2Offset = 0x14;
inline constexpr size_t kSize = 0x18;
} // namespace event_notify_record

namespace event_play_sample_record {
inline constexpr uint16_t kClassId = 10207;
inline constexpr size_t kSampleOffset = 0x04;        // reference to a sample descriptor, 0 = pick by language
inline constexpr size_t kLanguageTableOffset = 0x08; // sample references per language: u16 offset + u16 count
inline constexpr size_t kSoundInstanceOffset = 0x0c; // 28 bytes, run time
inline constexpr size_t kSpreadOffset = 0x2c;        // f32 frequency spread, 0 = none
inline constexpr size_t kChanceOffset = 0x30;        // i32 percent
inline constexpr size_t kSize = 0x34;                // the base frequency at 0x28 is run time
} // namespace event_play_sample_record

namespace event_rumble_record {
inline constexpr uint16_t kClassId = 10210;
inline constexpr size_t kDurationOffset = 0x08; // f32 seconds
inline constexpr size_t kSize = 0x10; // the engine at 0x04 and the remaining time at 0x0c are run time
} // namespace event_rumble_record

namespace event_set_menu_screen_record {
inline constexpr uint16_t kClassId = 10211;
inline constexpr size_t kScreenOffset = 0x04; // reference to a menu screen
inline constexpr size_t kCloseOffset = 0x08;  // u8, nonzero: an open screen closes every screen
inline constexpr size_t kSize = 0x0c;
} // namespace event_set_menu_screen_record

namespace event_bounce_record {
inline constexpr uint16_t kClassId = 10209;
inline constexpr size_t kSize = 0x04;
} // namespace event_bounce_record
