#pragma once

#include "platform/GuidBytes.h"

#include <cstdint>
#include <string>

// A 128-bit globally unique identifier; the all-zero value means "none".
class CKNGUID {
public:
    CKNGUID();
    CKNGUID(const CKNGUID& other) = default;
    explicit CKNGUID(const platform::GuidBytes& raw);
    // Converts the braced text; raises CKNException when it is not a GUID.
    explicit CKNGUID(const std::string& text);
    ~CKNGUID() = default;

    CKNGUID& operator=(const CKNGUID& other) = default;
    CKNGUID& operator=(const platform::GuidBytes& raw);
    CKNGUID& operator=(const std::string& text);

    bool operator==(const CKNGUID& other) const;
    bool operator!=(const CKNGUID& other) const;

    // The 16 bytes, for platform calls.
    std::uint8_t* GetRaw();
    const std::uint8_t* GetRaw() const;

    // Replaces the value with a new unique GUID.
    void Create();

    // The 38-character braced upper-case text.
    std::string ToString() const;

    // Sets the value from its braced text, read case-insensitively; raises CKNException when it is not
    // a GUID and keeps the value then.
    void FromString(const std::string& text);

    // FromString without raising: false, and out unchanged, when the text is not a GUID.
    static bool TryParse(const std::string& text, CKNGUID& out);

private:
    platform::GuidBytes bytes_;
};
