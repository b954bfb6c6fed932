#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace archive {

using Bytes = std::vector<uint8_t>;

// A stored reference: the entry index in bits 0-15, the scope levels to climb toward the root in bits 16-23.
struct Reference {
    uint16_t index = 0;
    uint8_t levels = 0;

    constexpr uint32_t Encode() const { return index | static_cast<uint32_t>(levels) << 16; }
};

// Lays out one record: fixed-layout fields appended little-endian. Offsets inside the record count from its
// start: OffsetField reserves a u32 and PointHere later stores the current position in it.
class RecordBuilder {
public:
    RecordBuilder& U8(uint8_t value);
    RecordBuilder& U16(uint16_t value);
    RecordBuilder& I16(int16_t value);
    RecordBuilder& U32(uint32_t value);
    RecordBuilder& I32(int32_t value);
    RecordBuilder& F32(float value);
    RecordBuilder& Ref(Reference reference);
    RecordBuilder& Raw(std::span<const uint8_t> bytes);
    // The text's bytes, without a terminator.
    RecordBuilder& Text(std::string_view text);
    // The text and its terminating zero.
    RecordBuilder& CString(std::string_view text);
    RecordBuilder& Zeros(size_t count);
    // Zeros up to the next multiple of alignment.
    RecordBuilder& Align(size_t alignment);

    // Reserves a u32 offset field; gives its position for PointHere.
    size_t OffsetField();
    // Stores the current position (the offset from the record start) in the field.
    RecordBuilder& PointHere(size_t field);
    // Overwrite a field at a position already written.
    RecordBuilder& SetU8(size_t position, uint8_t value);
    RecordBuilder& SetU16(size_t position, uint16_t value);
    RecordBuilder& SetU32(size_t position, uint32_t value);
    RecordBuilder& SetI32(size_t position, int32_t value);
    RecordBuilder& SetF32(size_t position, float value);

    size_t GetSize() const { return bytes_.size(); }
    const std::vector<uint8_t>& GetBytes() const { return bytes_; }

private:
    RecordBuilder& SetBytes(size_t position, uint32_t value, size_t width);

    std::vector<uint8_t> bytes_;
};

} // namespace archive
