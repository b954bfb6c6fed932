#pragma once

#include <cstddef>
#include <cstdint>

// The string-table records. Offsets count from the record start, which is also the base of every
// self-relative offset in them.

// String table (resource type 6006, 12 bytes); its array holds count u32 self-relative offsets of
// NUL-terminated strings.
inline constexpr int16_t StringTableTypeId = 6006;
inline constexpr size_t kStringTableRecordSize = 12;
inline constexpr size_t kStringTableCountOffset = 0x04; // i32, taken when there is no array
inline constexpr size_t kStringTableArrayOffset = 0x08; // u16 self-relative offset (0 in the whole u32: none)
inline constexpr size_t kStringTableArrayCountOffset = 0x0A; // u16

// Localized string table (resource type 6007, 20 bytes); its array holds one u32 stored reference per
// language (0 = no table).
inline constexpr int16_t LocalizedStringTableTypeId = 6007;
inline constexpr size_t kLocalizedTableRecordSize = 20;
inline constexpr size_t kLocalizedLanguageOffset = 0x08; // i32 current language
inline constexpr size_t kLocalizedCountOffset = 0x0C;    // i32, taken when there is no array
inline constexpr size_t kLocalizedArrayOffset = 0x10; // u16 self-relative offset (0 in the whole u32: none)
inline constexpr size_t kLocalizedArrayCountOffset = 0x12; // i16

static_assert(kStringTableArrayCountOffset + 2 == kStringTableRecordSize);
static_assert(kLocalizedArrayCountOffset + 2 == kLocalizedTableRecordSize);
