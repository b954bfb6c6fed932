/*
 * Converts between the 16 GUID bytes and their braced text, and creates new GUIDs through the
 * platform layer. The text constructor and text assignment go through FromString, which relies on
 * TryParse and raises when that returns false. Creation runs under the shared GuidLock.
 */
#include "foundation/util/GUID.h"

#include "foundation/util/CriticalSection.h"
#include "foundation/util/Exception.h"
#include "foundation/util/StringUtil.h"

namespace {

// Position 0 (normally "{") is skipped and characters from 37 on (normally "}") are dropped.
constexpr std::size_t kKeptLength = 37;

} // namespace

CKNGUID::CKNGUID() : bytes_{} {}

CKNGUID::CKNGUID(const platform::GuidBytes& raw) : bytes_(raw) {}

CKNGUID::CKNGUID(const std::string& text) : bytes_{} {
    FromString(text);
}

CKNGUID& CKNGUID::operator=(const platform::GuidBytes& raw) {
    bytes_ = raw;
    return *this;
}

CKNGUID& CKNGUID::operator=(const std::string& text) {
    FromString(text);
    return *this;
}

bool CKNGUID::operator==(const CKNGUID& other) const {
    return bytes_ == other.bytes_;
}

bool CKNGUID::operator!=(const CKNGUID& other) const {
    return !(*this == other);
}

std::uint8_t* CKNGUID::GetRaw() {
    return bytes_.data();
}

const std::uint8_t* CKNGUID::GetRaw() const {
    return bytes_.data();
}

void CKNGUID::Create() {
    CKNLock lock(GuidLock());
    if (!platform::CreateGuid(bytes_)) {
        throw CKNException("CKNGUID::CKNGUID(): Failed to create unique guid");
    }
}

std::string CKNGUID::ToString() const {
    std::string text = platform::GuidToText(bytes_);
    StringToUpper(text);
    return "{" + text + "}";
}

void CKNGUID::FromString(const std::string& text) {
    if (!TryParse(text, *this)) {
        throw CKNException("CKNGUID::CKNGUID(): Invalid GUID string");
    }
}

bool CKNGUID::TryParse(const std::string& text, CKNGUID& out) {
    std::string copy = text;
    StringToLower(copy);
    // A full text has 38 characters: cutting it to 37 drops the closing brace, and substr(1) then
    // drops the opening one, leaving the 36 characters the parser gets.
    if (copy.size() > kKeptLength) {
        copy.resize(kKeptLength);
    }
    // An empty text must not reach substr(1), which would throw std::out_of_range; it is parsed as
    // an empty inner text instead.
    const std::string inner = copy.size() > 1 ? copy.substr(1) : std::string();
    return platform::GuidFromText(inner, out.bytes_);
}
