/*
 * Makes random GUIDs and converts between their 16 stored bytes and the hyphenated text. Both
 * conversions use kTextByteOrder, which gives the storage index of each byte in text order, so
 * they undo each other. CreateGuid and GuidFromText fill a local value and assign out only on
 * success.
 */
#include "platform/GuidBytes.h"
#include "platform/AsciiCase.h"

#include <exception>
#include <random>

namespace platform {

namespace {

constexpr std::size_t kTextLength = 36;

bool IsHyphenPosition(std::size_t i) {
    return i == 8 || i == 13 || i == 18 || i == 23;
}

// Text positions of the bytes as they appear in the text, most significant digit first. The first
// three fields are little-endian numbers, so their bytes appear in reverse.
constexpr std::size_t kTextByteOrder[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};

} // namespace

bool CreateGuid(GuidBytes& out) {
    GuidBytes bytes;
    try {
        // Both the constructor and the call can throw, so both stand inside the try.
        std::random_device device;
        for (std::size_t i = 0; i < bytes.size(); i += 4) {
            const unsigned int word = device();
            for (std::size_t k = 0; k < 4; ++k) {
                bytes[i + k] = static_cast<std::uint8_t>(word >> (8 * k));
            }
        }
    } catch (const std::exception&) {
        return false;
    }
    // Field 3 lies in bytes 6 and 7, low byte first, so its high digit is in byte 7: 0xAB becomes
    // 0x4B.
    bytes[7] = static_cast<std::uint8_t>((bytes[7] & 0x0F) | 0x40); // version 4: high digit of field 3
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80); // the standard variant
    out = bytes;
    return true;
}

std::string GuidToText(const GuidBytes& guid) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(kTextLength);
    for (std::size_t i = 0; i < guid.size(); ++i) {
        if (IsHyphenPosition(text.size())) {
            text += '-';
        }
        // Stored bytes 33 22 11 00 come out as "00112233".
        const std::uint8_t b = guid[kTextByteOrder[i]];
        text += kDigits[b >> 4];
        text += kDigits[b & 0x0F];
    }
    return text;
}

bool GuidFromText(const std::string& text, GuidBytes& out) {
    if (text.size() != kTextLength) {
        return false;
    }
    GuidBytes bytes;
    std::size_t pos = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (IsHyphenPosition(pos)) {
            if (text[pos] != '-') {
                return false;
            }
            ++pos;
        }
        // The exact length checked above keeps pos + 1 inside the text.
        const int high = HexDigit(text[pos]);
        const int low = HexDigit(text[pos + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        bytes[kTextByteOrder[i]] = static_cast<std::uint8_t>(high << 4 | low);
        pos += 2;
    }
    out = bytes;
    return true;
}

} // namespace platform
