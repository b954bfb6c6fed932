#pragma once

#include "platform/Registry.h"

#include <cstdint>
#include <string>

// One open key of the process-wide registry. The destructor does nothing: a key still open when the object
// dies stays open, so users close it themselves. With no key open, the value operations give false, 0 or
// an empty string.
class CKNRegistryKey {
public:
    // The longest string GetString reads, as through a 256-byte buffer with its terminating zero.
    static constexpr std::size_t kMaxStringLength = 255;

    CKNRegistryKey() = default;
    ~CKNRegistryKey() = default;

    // False when a key is already open or root\subkey does not exist.
    bool Open(const char* subkey, platform::RegistryRoot root);
    // As Open, creating the key (and those above it) when it does not exist.
    bool Create(const char* subkey, platform::RegistryRoot root);
    void Close();
    // Deletes root\subkey only when it has neither subkeys nor values; this object's own key is untouched.
    bool DeleteKey(const char* subkey, platform::RegistryRoot root);

    bool HasDword(const char* name) const;
    bool HasString(const char* name) const;
    bool HasBinary(const char* name) const;

    // 0 when the value is missing, of another type or not 4 bytes long.
    std::int32_t GetDword(const char* name) const;
    // Empty when the value is missing, of another type or longer than kMaxStringLength.
    std::string GetString(const char* name) const;
    // Reads a value of at most size bytes; on success size is the number read.
    bool GetBinary(const char* name, void* buffer, std::uint32_t& size) const;

    bool SetDword(const char* name, std::int32_t value);
    // Stored with its terminating zero.
    bool SetString(const char* name, const char* text);
    bool SetBinary(const char* name, const void* data, std::uint32_t size);
    bool DeleteValue(const char* name);

    platform::RegistryKeyHandle GetHandle() const { return handle_; }

private:
    bool OpenKey(const char* subkey, platform::RegistryRoot root, bool create);
    const platform::RegistryValue* Query(const char* name) const;
    bool Store(const char* name, std::uint32_t type, const void* data, std::size_t size);

    platform::RegistryKeyHandle handle_ = 0;
};
