/*
 * Assembles a record in one growing byte vector, either by appending at the end or by overwriting
 * bytes already there. Wider integers, floats and references are reduced to unsigned words and
 * written low byte first, whatever the host's byte order. Overwriting never grows the record, so
 * space has to be reserved first, for example with Zeros or OffsetField.
 */
#include "tools/archive/RecordBuilder.h"

#include <bit>
#include <stdexcept>

namespace archive {
namespace {

// Appends the lowest byte first: 0x12345678 with width 4 becomes 78 56 34 12. The width must not
// exceed 4, as a shift by 32 bits or more is undefined.
void AppendLittleEndian(std::vector<uint8_t>& bytes, uint32_t value, int width) {
    for (int i = 0; i < width; ++i) {
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

} // namespace

RecordBuilder& RecordBuilder::U8(uint8_t value) {
    bytes_.push_back(value);
    return *this;
}

RecordBuilder& RecordBuilder::U16(uint16_t value) {
    AppendLittleEndian(bytes_, value, 2);
    return *this;
}

RecordBuilder& RecordBuilder::I16(int16_t value) {
    return U16(static_cast<uint16_t>(value));
}

RecordBuilder& RecordBuilder::U32(uint32_t value) {
    AppendLittleEndian(bytes_, value, 4);
    return *this;
}

RecordBuilder& RecordBuilder::I32(int32_t value) {
    return U32(static_cast<uint32_t>(value));
}

// Keeps the float's bit pattern instead of converting its value: 1.0f is stored as 0x3F800000.
RecordBuilder& RecordBuilder::F32(float value) {
    return U32(std::bit_cast<uint32_t>(value));
}

RecordBuilder& RecordBuilder::Ref(Reference reference) {
    return U32(reference.Encode());
}

// The span must not view this builder's own bytes, since a vector cannot insert a range of itself.
RecordBuilder& RecordBuilder::Raw(std::span<const uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

RecordBuilder& RecordBuilder::Text(std::string_view text) {
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return *this;
}

RecordBuilder& RecordBuilder::CString(std::string_view text) {
    return Text(text).U8(0);
}

RecordBuilder& RecordBuilder::Zeros(size_t count) {
    bytes_.insert(bytes_.end(), count, 0);
    return *this;
}

RecordBuilder& RecordBuilder::Align(size_t alignment) {
    // A zero alignment would divide by zero in the remainder below.
    if (alignment == 0) {
        throw std::invalid_argument("alignment of 0");
    }
    // The outer remainder turns a full step into none: at size 10 with alignment 4 it adds 2
    // zeros, at size 12 it adds 0 instead of 4.
    return Zeros((alignment - bytes_.size() % alignment) % alignment);
}

size_t RecordBuilder::OffsetField() {
    const size_t position = bytes_.size();
    U32(0);
    return position;
}

// Call this just before appending the data the field should point to. Until then the field holds
// 0.
RecordBuilder& RecordBuilder::PointHere(size_t field) {
    return SetU32(field, static_cast<uint32_t>(bytes_.size()));
}

RecordBuilder& RecordBuilder::SetBytes(size_t position, uint32_t value, size_t width) {
    // Subtracting only after the first test avoids the wraparound that position + width could
    // have. In a 10-byte record, a 4-byte field at 8 throws because only 2 bytes remain.
    if (position > bytes_.size() || bytes_.size() - position < width) {
        throw std::invalid_argument("field outside the record");
    }
    for (size_t i = 0; i < width; ++i) {
        bytes_[position + i] = static_cast<uint8_t>(value >> (8 * i));
    }
    return *this;
}

RecordBuilder& RecordBuilder::SetU8(size_t position, uint8_t value) {
    return SetBytes(position, value, 1);
}

RecordBuilder& RecordBuilder::SetU16(size_t position, uint16_t value) {
    return SetBytes(position, value, 2);
}

RecordBuilder& RecordBuilder::SetU32(size_t position, uint32_t value) {
    return SetBytes(position, value, 4);
}

RecordBuilder& RecordBuilder::SetI32(size_t position, int32_t value) {
    return SetU32(position, static_cast<uint32_t>(value));
}

RecordBuilder& RecordBuilder::SetF32(size_t position, float value) {
    return SetU32(position, std::bit_cast<uint32_t>(value));
}

} // namespace archive
