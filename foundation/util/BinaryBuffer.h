#pragma once

#include "foundation/util/RefCounted.h"

#include <cstdint>
#include <memory>
#include <string>

class CKNConfigValue;

// Growable byte storage shared by CKNBinaryBuffer handles. External storage belongs to the caller: it is
// never grown, written or freed.
class CKNBinaryBufferData : public CKNRefCounted {
public:
    static constexpr std::uint32_t kGrowStep = 1024;

    CKNBinaryBufferData();
    // n bytes of zeroed content with room for kGrowStep more.
    explicit CKNBinaryBufferData(std::uint32_t n);
    CKNBinaryBufferData(const std::uint8_t* bytes, std::uint32_t n, bool external);
    ~CKNBinaryBufferData() override;

    // Makes room for n more bytes: grows by max(kGrowStep, n) when size + n reaches the capacity. Raises
    // std::length_error when the capacity would pass 32 bits.
    void Reserve(std::uint32_t n);
    // Adds n bytes at the end; does nothing on external storage.
    void Append(const std::uint8_t* bytes, std::uint32_t n);
    // Copies n bytes from offset; raises CKNException when they pass the end of the content.
    void GetData(void* dest, std::uint32_t offset, std::uint32_t n) const;

    std::uint8_t* GetBytes() const { return bytes_; }
    std::uint32_t GetSize() const { return size_; }
    std::uint32_t GetCapacity() const { return capacity_; }
    bool IsExternal() const { return external_; }

private:
    std::unique_ptr<std::uint8_t[]> owned_;
    std::uint8_t* bytes_ = nullptr;
    bool external_ = false;
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = 0;
};

// A handle on shared buffer data with its own read position. Writes append at the end of the data;
// reads past the end raise CKNException and leave the position.
class CKNBinaryBuffer {
public:
    CKNBinaryBuffer();
    CKNBinaryBuffer(const std::uint8_t* bytes, std::uint32_t n, bool external);
    ~CKNBinaryBuffer();
    CKNBinaryBuffer(const CKNBinaryBuffer&) = delete;
    CKNBinaryBuffer& operator=(const CKNBinaryBuffer&) = delete;

    // Shares other's data; position 0.
    void Assign(const CKNBinaryBuffer& other);

    // Reads the whole file; false, with the handle unchanged, when it cannot be opened or read in full.
    bool LoadFromFile(const char* path);
    // Writes the whole content; false when the file cannot be opened or written in full.
    bool SaveToFile(const char* path) const;

    // Takes new empty data; position 0.
    void Clear();

    std::uint8_t* GetBytes() const;
    std::uint32_t GetSize() const;
    std::uint32_t GetRemaining() const;

    // False when the data is external.
    bool WriteBytes(const void* p, std::uint32_t n);
    bool WriteU8(std::uint8_t v);
    bool WriteU16(std::uint16_t v);
    bool WriteU32(std::uint32_t v);
    bool WriteI32(std::int32_t v);
    bool WriteFloat(float v);
    bool WriteU64(std::uint64_t v);
    // The text and its terminating zero.
    bool WriteString(const char* s);
    // The value's binary form, preceded by its length as a u32.
    bool WriteValue(const CKNConfigValue& v);

    bool ReadBytes(void* dest, std::uint32_t n);
    std::uint8_t ReadU8();
    std::uint16_t ReadU16();
    std::uint32_t ReadU32();
    std::int32_t ReadI32();
    float ReadFloat();
    std::uint64_t ReadU64();
    // The text up to the next zero, which is consumed; raises, keeping the position, when no zero follows.
    void ReadString(std::string& out);
    // Copies the next n bytes into new data that out then shares.
    bool ReadBuffer(CKNBinaryBuffer& out, std::uint32_t n);

    std::uint8_t PeekU8() const;
    std::uint16_t PeekU16() const;
    std::uint32_t PeekU32() const;
    std::int32_t PeekI32() const;
    float PeekFloat() const;

    // Offset of the first occurrence of text's bytes in the whole content, or -1.
    std::int32_t Find(const char* text) const;

private:
    template <typename T>
    T Peek() const;
    template <typename T>
    T Read();
    // Takes over one reference to data in place of the current one; position 0.
    void Adopt(CKNBinaryBufferData* data);

    CKNBinaryBufferData* data_;
    std::uint32_t position_ = 0;
};
