/*
 * Wraps one handle of the process-wide registry and converts between its raw byte values and
 * numbers, strings and buffers. Open or Create has to succeed before values can be used, and Close
 * has to come before the same object can open another key. Reads go through Query and writes
 * through Store, which check for an open key and a null name. DeleteKey works by root and path,
 * apart from the held handle.
 */
#include "foundation/util/RegistryKey.h"

#include <algorithm>
#include <cstring>

namespace {

platform::Registry& Registry() {
    return platform::Registry::Current();
}

} // namespace

bool CKNRegistryKey::OpenKey(const char* subkey, platform::RegistryRoot root, bool create) {
    // Overwriting an open handle would lose the means to close it, so a second open is refused.
    // After a failed open handle_ is 0, and the object can be used to try again.
    if (handle_ != 0 || subkey == nullptr) {
        return false;
    }
    handle_ = create ? Registry().CreateKey(root, subkey) : Registry().OpenKey(root, subkey);
    return handle_ != 0;
}

bool CKNRegistryKey::Open(const char* subkey, platform::RegistryRoot root) {
    return OpenKey(subkey, root, false);
}

bool CKNRegistryKey::Create(const char* subkey, platform::RegistryRoot root) {
    return OpenKey(subkey, root, true);
}

void CKNRegistryKey::Close() {
    if (handle_ != 0) {
        Registry().CloseKey(handle_);
        handle_ = 0;
    }
}

bool CKNRegistryKey::DeleteKey(const char* subkey, platform::RegistryRoot root) {
    if (subkey == nullptr) {
        return false;
    }
    const platform::RegistryKeyHandle key = Registry().OpenKey(root, subkey);
    const auto info = Registry().QueryKeyInfo(key);
    // The order of the tests matters: info is checked before it is dereferenced, and the delete
    // call comes last, so it is reached only for an empty key.
    const bool deleted =
        info && info->subkeyCount == 0 && info->valueCount == 0 && Registry().DeleteKey(root, subkey);
    // This handle is local to the call, so it is closed whether or not the key was deleted.
    Registry().CloseKey(key);
    return deleted;
}

// Returns a pointer to the registry's value, not a copy. The callers here read it at once and do
// not keep it; null covers a closed key and a null name too.
const platform::RegistryValue* CKNRegistryKey::Query(const char* name) const {
    return handle_ != 0 && name != nullptr ? Registry().QueryValue(handle_, name) : nullptr;
}

bool CKNRegistryKey::HasDword(const char* name) const {
    const auto* value = Query(name);
    return value != nullptr && value->type == platform::kRegistryDword;
}

bool CKNRegistryKey::HasString(const char* name) const {
    const auto* value = Query(name);
    return value != nullptr && value->type == platform::kRegistryString;
}

bool CKNRegistryKey::HasBinary(const char* name) const {
    const auto* value = Query(name);
    return value != nullptr && value->type == platform::kRegistryBinary;
}

std::int32_t CKNRegistryKey::GetDword(const char* name) const {
    const auto* value = Query(name);
    if (value == nullptr || value->type != platform::kRegistryDword || value->data.size() != 4) {
        return 0;
    }
    std::uint32_t number = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // The bytes are stored lowest first: 2C 01 00 00 gives 44 + 1 * 256 = 300.
        number |= static_cast<std::uint32_t>(value->data[i]) << (8 * i);
    }
    return static_cast<std::int32_t>(number);
}

std::string CKNRegistryKey::GetString(const char* name) const {
    const auto* value = Query(name);
    // The extra byte is for the terminating zero: 255 characters and their zero take 256 bytes.
    if (value == nullptr || value->type != platform::kRegistryString ||
        value->data.size() > kMaxStringLength + 1) {
        return std::string();
    }
    const auto end = std::find(value->data.begin(), value->data.end(), std::uint8_t{0});
    // Catches 256 bytes without any zero, which pass the size test above but hold one character
    // too many.
    if (end - value->data.begin() > static_cast<std::ptrdiff_t>(kMaxStringLength)) {
        return std::string();
    }
    return std::string(value->data.begin(), end);
}

bool CKNRegistryKey::GetBinary(const char* name, void* buffer, std::uint32_t& size) const {
    const auto* value = Query(name);
    // size is the buffer's capacity on entry and is left unchanged on failure. A null buffer is
    // accepted only for an empty value, and the value's type is not considered.
    if (value == nullptr || value->data.size() > size || (buffer == nullptr && !value->data.empty())) {
        return false;
    }
    // memcpy must not be given a null pointer, even for zero bytes.
    if (!value->data.empty()) {
        std::memcpy(buffer, value->data.data(), value->data.size());
    }
    size = static_cast<std::uint32_t>(value->data.size());
    return true;
}

bool CKNRegistryKey::Store(const char* name, std::uint32_t type, const void* data, std::size_t size) {
    // Null data is accepted with size 0 and stores an empty value.
    if (handle_ == 0 || name == nullptr || (data == nullptr && size != 0)) {
        return false;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    return Registry().SetValue(handle_, name, {type, std::vector<std::uint8_t>(bytes, bytes + size)});
}

bool CKNRegistryKey::SetDword(const char* name, std::int32_t value) {
    const auto number = static_cast<std::uint32_t>(value);
    // Shifting fixes the order to lowest byte first on any machine, matching GetDword: 300 becomes
    // 2C 01 00 00.
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(number >> 8),
                                   static_cast<std::uint8_t>(number >> 16),
                                   static_cast<std::uint8_t>(number >> 24)};
    return Store(name, platform::kRegistryDword, bytes, sizeof bytes);
}

bool CKNRegistryKey::SetString(const char* name, const char* text) {
    // The null test has to come before strlen. An empty text is stored as a single zero byte.
    return text != nullptr && Store(name, platform::kRegistryString, text, std::strlen(text) + 1);
}

bool CKNRegistryKey::SetBinary(const char* name, const void* data, std::uint32_t size) {
    return Store(name, platform::kRegistryBinary, data, size);
}

bool CKNRegistryKey::DeleteValue(const char* name) {
    return handle_ != 0 && name != nullptr && Registry().DeleteValue(handle_, name);
}
