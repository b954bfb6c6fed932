#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace platform {

// A GUID's 16 bytes in the platform layout: u32, u16, u16 (each little-endian), then 8 bytes.
using GuidBytes = std::array<std::uint8_t, 16>;

// Fills out with a new random version-4 GUID; false when no random source is available.
bool CreateGuid(GuidBytes& out);

// The 36-character lower-case hyphenated text (8-4-4-4-12 hexadecimal digits).
std::string GuidToText(const GuidBytes& guid);

// Reads exactly 36 characters 8-4-4-4-12 of hexadecimal digits in either case. Anything else, an empty
// text included, gives false and leaves out unchanged.
bool GuidFromText(const std::string& text, GuidBytes& out);

} // namespace platform
