/*
 * Stores bytes in reference-counted blocks and reads them through handles that each keep their own
 * position. Typed writes end in WriteBytes and Append, which grows the block through Reserve;
 * typed reads and peeks end in GetData, which checks the bounds before copying. Numbers are copied
 * as raw memory, so they take the byte order of the machine. Handles that share a block see one
 * another's appended bytes, while Adopt swaps the block of one handle alone.
 */
#include "foundation/util/BinaryBuffer.h"

#include "foundation/util/ConfigValue.h"
#include "foundation/util/Exception.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace {

constexpr std::uint64_t kMaxCapacity = std::numeric_limits<std::uint32_t>::max();

// Room for n bytes of content and one growth step, refused when it passes 32 bits.
std::uint32_t InitialCapacity(std::uint32_t n) {
    // The sum is taken in 64 bits so that it cannot wrap: n = 4294967000 gives 4294968024, which
    // is refused.
    const std::uint64_t capacity = std::uint64_t{n} + CKNBinaryBufferData::kGrowStep;
    if (capacity > kMaxCapacity) {
        throw std::length_error("CKNBinaryBufferData: capacity exceeds 32 bits");
    }
    return static_cast<std::uint32_t>(capacity);
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

} // namespace

CKNBinaryBufferData::CKNBinaryBufferData() = default;

// owned_ is declared before capacity_ and so initialised first; InitialCapacity has thrown by the
// time n + kGrowStep could wrap.
CKNBinaryBufferData::CKNBinaryBufferData(std::uint32_t n)
    : owned_(new std::uint8_t[InitialCapacity(n)]()), bytes_(owned_.get()), size_(n),
      capacity_(n + kGrowStep) {}

CKNBinaryBufferData::CKNBinaryBufferData(const std::uint8_t* bytes, std::uint32_t n, bool external)
    : external_(external), size_(n), capacity_(InitialCapacity(n)) {
    if (external) {
        bytes_ = const_cast<std::uint8_t*>(bytes); // never written: writes to external data are refused
        return;
    }
    owned_.reset(new std::uint8_t[capacity_]());
    bytes_ = owned_.get();
    if (n > 0) {
        std::memcpy(bytes_, bytes, n);
    }
}

CKNBinaryBufferData::~CKNBinaryBufferData() = default;

void CKNBinaryBufferData::Reserve(std::uint32_t n) {
    // The test is strict, so growth also comes when the bytes would fill the block exactly: size
    // 1020, capacity 1024 and n 4 give a new capacity of 2048. Since size never passes capacity,
    // adding at least n makes enough room.
    if (external_ || std::uint64_t{size_} + n < capacity_) {
        return;
    }
    const std::uint64_t capacity = std::uint64_t{capacity_} + std::max(kGrowStep, n);
    if (capacity > kMaxCapacity) {
        throw std::length_error("CKNBinaryBufferData: capacity exceeds 32 bits");
    }
    // The new block is filled before owned_ lets go of the old one, which bytes_ still points
    // into. Pointers taken earlier from GetBytes are dead after the swap.
    auto grown = std::unique_ptr<std::uint8_t[]>(new std::uint8_t[capacity]());
    if (size_ > 0) {
        std::memcpy(grown.get(), bytes_, size_);
    }
    owned_ = std::move(grown);
    bytes_ = owned_.get();
    capacity_ = static_cast<std::uint32_t>(capacity);
}

void CKNBinaryBufferData::Append(const std::uint8_t* bytes, std::uint32_t n) {
    if (n == 0 || external_) {
        return;
    }
    Reserve(n);
    std::memcpy(bytes_ + size_, bytes, n);
    size_ += n;
}

void CKNBinaryBufferData::GetData(void* dest, std::uint32_t offset, std::uint32_t n) const {
    if (std::uint64_t{offset} + n > size_) {
        throw CKNException("CKNBinaryBufferData::GetData() : Requested size exceeds content");
    }
    // A block that never held content has a null bytes_, which memcpy must not be given even for
    // zero bytes.
    if (n > 0) {
        std::memcpy(dest, bytes_ + offset, n);
    }
}

CKNBinaryBuffer::CKNBinaryBuffer() : data_(new CKNBinaryBufferData()) {}

CKNBinaryBuffer::CKNBinaryBuffer(const std::uint8_t* bytes, std::uint32_t n, bool external)
    : data_(new CKNBinaryBufferData(bytes, n, external)) {}

CKNBinaryBuffer::~CKNBinaryBuffer() {
    data_->Release();
}

// The caller hands over one reference, which the destructor or the next Adopt gives back. If data
// is the block already held, the caller must have added a reference first, or Release could free
// it.
void CKNBinaryBuffer::Adopt(CKNBinaryBufferData* data) {
    data_->Release();
    data_ = data;
    position_ = 0;
}

void CKNBinaryBuffer::Assign(const CKNBinaryBuffer& other) {
    // Taken before Adopt releases the old block, so assigning a handle to itself does not destroy
    // the data.
    other.data_->AddRef();
    Adopt(other.data_);
}

bool CKNBinaryBuffer::LoadFromFile(const char* path) {
    FilePtr file(std::fopen(path, "rb"));
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) {
        return false;
    }
    const long length = std::ftell(file.get());
    if (length < 0 || static_cast<std::uint64_t>(length) + CKNBinaryBufferData::kGrowStep > kMaxCapacity ||
        std::fseek(file.get(), 0, SEEK_SET) != 0) {
        return false;
    }
    const auto size = static_cast<std::uint32_t>(length);
    auto* data = new CKNBinaryBufferData(size);
    if (std::fread(data->GetBytes(), 1, size, file.get()) != size) {
        data->Release();
        return false;
    }
    Adopt(data);
    return true;
}

bool CKNBinaryBuffer::SaveToFile(const char* path) const {
    FilePtr file(std::fopen(path, "wb"));
    if (!file) {
        return false;
    }
    const std::uint32_t size = data_->GetSize();
    const bool written = size == 0 || std::fwrite(data_->GetBytes(), 1, size, file.get()) == size;
    // fclose flushes the remaining bytes and can fail, so its result counts too. It runs whether
    // or not fwrite succeeded, and release keeps FilePtr from closing the file a second time.
    return std::fclose(file.release()) == 0 && written;
}

void CKNBinaryBuffer::Clear() {
    // A new block rather than a shortened one: other handles on the old block keep their content.
    Adopt(new CKNBinaryBufferData());
}

std::uint8_t* CKNBinaryBuffer::GetBytes() const {
    return data_->GetBytes();
}

std::uint32_t CKNBinaryBuffer::GetSize() const {
    return data_->GetSize();
}

std::uint32_t CKNBinaryBuffer::GetRemaining() const {
    return data_->GetSize() - position_;
}

bool CKNBinaryBuffer::WriteBytes(const void* p, std::uint32_t n) {
    if (data_->IsExternal()) {
        return false;
    }
    data_->Append(static_cast<const std::uint8_t*>(p), n);
    return true;
}

bool CKNBinaryBuffer::WriteU8(std::uint8_t v) {
    return WriteBytes(&v, sizeof v);
}

bool CKNBinaryBuffer::WriteU16(std::uint16_t v) {
    return WriteBytes(&v, sizeof v);
}

bool CKNBinaryBuffer::WriteU32(std::uint32_t v) {
    return WriteBytes(&v, sizeof v);
}

bool CKNBinaryBuffer::WriteI32(std::int32_t v) {
    return WriteBytes(&v, sizeof v);
}

bool CKNBinaryBuffer::WriteFloat(float v) {
    return WriteBytes(&v, sizeof v);
}

bool CKNBinaryBuffer::WriteU64(std::uint64_t v) {
    return WriteBytes(&v, sizeof v);
}

bool CKNBinaryBuffer::WriteString(const char* s) {
    const std::size_t length = std::strlen(s) + 1;
    if (length > kMaxCapacity) {
        throw std::length_error("CKNBinaryBuffer: string exceeds 32 bits");
    }
    return WriteBytes(s, static_cast<std::uint32_t>(length));
}

bool CKNBinaryBuffer::WriteValue(const CKNConfigValue& v) {
    // Written to a temporary first because the length must go out ahead of the bytes. If the value
    // cannot be written, nothing reaches this buffer.
    CKNBinaryBuffer temporary;
    return v.WriteBinary(temporary) && WriteU32(temporary.GetSize()) &&
           WriteBytes(temporary.GetBytes(), temporary.GetSize());
}

bool CKNBinaryBuffer::ReadBytes(void* dest, std::uint32_t n) {
    data_->GetData(dest, position_, n);
    position_ += n;
    return true;
}

template <typename T>
T CKNBinaryBuffer::Read() {
    T v{};
    ReadBytes(&v, sizeof v);
    return v;
}

template <typename T>
T CKNBinaryBuffer::Peek() const {
    T v{};
    data_->GetData(&v, position_, sizeof v);
    return v;
}

std::uint8_t CKNBinaryBuffer::ReadU8() {
    return Read<std::uint8_t>();
}

std::uint16_t CKNBinaryBuffer::ReadU16() {
    return Read<std::uint16_t>();
}

std::uint32_t CKNBinaryBuffer::ReadU32() {
    return Read<std::uint32_t>();
}

std::int32_t CKNBinaryBuffer::ReadI32() {
    return Read<std::int32_t>();
}

float CKNBinaryBuffer::ReadFloat() {
    return Read<float>();
}

std::uint64_t CKNBinaryBuffer::ReadU64() {
    return Read<std::uint64_t>();
}

void CKNBinaryBuffer::ReadString(std::string& out) {
    const std::uint8_t* begin = data_->GetBytes() + position_;
    // memchr is held to the unread bytes, so a text without a terminator is reported and not
    // followed past the content. At position 3, with the bytes a, b and 0 ahead, the text is "ab"
    // and the position becomes 6.
    const auto* zero = GetRemaining() > 0
                           ? static_cast<const std::uint8_t*>(std::memchr(begin, 0, GetRemaining()))
                           : nullptr;
    if (zero == nullptr) {
        throw CKNException("CKNBinaryBufferData::GetData() : Requested size exceeds content");
    }
    const auto length = static_cast<std::uint32_t>(zero - begin);
    out.assign(reinterpret_cast<const char*>(begin), length);
    position_ += length + 1;
}

bool CKNBinaryBuffer::ReadBuffer(CKNBinaryBuffer& out, std::uint32_t n) {
    if (std::uint64_t{position_} + n > data_->GetSize()) {
        throw CKNException("CKNBinaryBufferData::GetData() : Requested size exceeds content");
    }
    // Copied before out lets go of its block, so out may be this very buffer. Otherwise later
    // writes to one do not show in the other.
    auto* copy = new CKNBinaryBufferData(data_->GetBytes() + position_, n, false);
    position_ += n;
    out.Adopt(copy);
    return true;
}

std::uint8_t CKNBinaryBuffer::PeekU8() const {
    return Peek<std::uint8_t>();
}

std::uint16_t CKNBinaryBuffer::PeekU16() const {
    return Peek<std::uint16_t>();
}

std::uint32_t CKNBinaryBuffer::PeekU32() const {
    return Peek<std::uint32_t>();
}

std::int32_t CKNBinaryBuffer::PeekI32() const {
    return Peek<std::int32_t>();
}

float CKNBinaryBuffer::PeekFloat() const {
    return Peek<float>();
}

std::int32_t CKNBinaryBuffer::Find(const char* text) const {
    const std::uint64_t length = std::strlen(text);
    const std::uint64_t size = data_->GetSize();
    if (size < length) {
        return -1;
    }
    // Offsets are returned as 32-bit signed numbers, so the search stops at the largest one. An
    // empty text matches at 0, even in an empty buffer whose bytes_ is null, because the length
    // test comes before memcmp.
    const std::uint64_t last =
        std::min<std::uint64_t>(size - length, std::numeric_limits<std::int32_t>::max());
    const std::uint8_t* bytes = data_->GetBytes();
    for (std::uint64_t i = 0; i <= last; ++i) {
        if (length == 0 || std::memcmp(bytes + i, text, length) == 0) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}
