#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

// A bounded, read-only view of bytes loaded from outside (archive images, records, files). Every read is
// checked against the view's size; values are little-endian and may be misaligned.
class ByteView {
public:
    ByteView() = default;
    ByteView(const uint8_t* data, size_t size) : data_(data), size_(data ? size : 0) {}

    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    // True when [offset, offset + count) lies inside the view.
    bool Has(size_t offset, size_t count) const { return offset <= size_ && count <= size_ - offset; }

    // The bytes from offset to the end, or an empty view when offset is past the end.
    ByteView From(size_t offset) const {
        return offset <= size_ ? ByteView(data_ + offset, size_ - offset) : ByteView();
    }

    // [offset, offset + count), or an empty view when it does not fit.
    ByteView Sub(size_t offset, size_t count) const {
        return Has(offset, count) ? ByteView(data_ + offset, count) : ByteView();
    }

    // Reads a trivially copyable value at offset; false (out untouched) when it does not fit.
    template <typename T>
    bool Read(size_t offset, T& out) const {
        static_assert(std::is_trivially_copyable_v<T>);
        if (!Has(offset, sizeof(T))) {
            return false;
        }
        std::memcpy(&out, data_ + offset, sizeof(T));
        return true;
    }

    // Reads a value at offset, or the fallback when it does not fit.
    template <typename T>
    T Get(size_t offset, T fallback = T{}) const {
        T value = fallback;
        Read(offset, value);
        return value;
    }

    uint8_t U8(size_t offset) const { return Get<uint8_t>(offset); }
    uint16_t U16(size_t offset) const { return Get<uint16_t>(offset); }
    int16_t I16(size_t offset) const { return Get<int16_t>(offset); }
    uint32_t U32(size_t offset) const { return Get<uint32_t>(offset); }
    int32_t I32(size_t offset) const { return Get<int32_t>(offset); }
    float F32(size_t offset) const { return Get<float>(offset); }

private:
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
};
