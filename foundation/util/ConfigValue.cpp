/*
 * Implements a value that holds one of several kinds of data, with kind_ telling which member is
 * in use. Numbers and booleans lie as raw bytes in bits_, while strings, GUIDs, lists and groups
 * are separately owned objects. Constructors and assignments go through the setters, which replace
 * kind and payload together; getters never convert and fall back to a default when the kind
 * differs. In binary form a value is its kind byte followed by the payload, and lists and groups
 * recurse through WriteTo and ReadFrom, so these two must change together.
 */
#include "foundation/util/ConfigValue.h"

#include "foundation/util/BinaryBuffer.h"
#include "foundation/util/ConfigBinary.h"
#include "foundation/util/ConfigGroup.h"

#include <cstring>
#include <limits>
#include <utility>

namespace {

// Indexed by kind_, so the order has to follow the numeric values of the Kind constants.
constexpr const char* kTypeNames[] = {"<Invalid>", "String", "Int",  "DWord", "Short",
                                      "Word",      "Byte",   "Char", "Bool",  "DWordLong",
                                      "Float",     "Double", "GUID", "List",  "Group"};

// Payload bytes of the kinds that hold a number.
std::uint32_t ScalarSize(std::uint32_t kind) {
    switch (kind) {
    case CKNConfigValue::KindInt:
    case CKNConfigValue::KindDWord:
    case CKNConfigValue::KindFloat:
        return 4;
    case CKNConfigValue::KindShort:
    case CKNConfigValue::KindWord:
        return 2;
    case CKNConfigValue::KindByte:
    case CKNConfigValue::KindChar:
    case CKNConfigValue::KindBool:
        return 1;
    case CKNConfigValue::KindDWordLong:
    case CKNConfigValue::KindDouble:
        return 8;
    // Kinds without a number, including unknown ones, have no payload here. WriteTo and ReadFrom
    // both rely on these sizes, so changing one changes the binary form.
    default:
        return 0;
    }
}

} // namespace

CKNConfigValue::CKNConfigValue() = default;

CKNConfigValue::CKNConfigValue(const CKNConfigValue& other) {
    Assign(other);
}

// Swapping with the freshly initialised members takes over the payload without allocating and
// leaves other in the initial state.
CKNConfigValue::CKNConfigValue(CKNConfigValue&& other) noexcept {
    Swap(other);
}

// In these constructors the argument's type alone picks the kind: a std::uint16_t becomes a Word
// and a std::uint8_t a Byte, and only the getter of that kind returns the number.
CKNConfigValue::CKNConfigValue(const std::string& v) {
    SetString(v);
}
// Without this overload a string literal would select the bool constructor, because the built-in
// pointer conversion ranks above the one to std::string.
CKNConfigValue::CKNConfigValue(const char* v) {
    SetString(v);
}
CKNConfigValue::CKNConfigValue(std::int32_t v) {
    SetInt(v);
}
CKNConfigValue::CKNConfigValue(std::uint32_t v) {
    SetDWord(v);
}
CKNConfigValue::CKNConfigValue(std::int16_t v) {
    SetShort(v);
}
CKNConfigValue::CKNConfigValue(std::uint16_t v) {
    SetWord(v);
}
CKNConfigValue::CKNConfigValue(std::uint8_t v) {
    SetByte(v);
}
CKNConfigValue::CKNConfigValue(std::int8_t v) {
    SetChar(v);
}
CKNConfigValue::CKNConfigValue(bool v) {
    SetBool(v);
}
CKNConfigValue::CKNConfigValue(std::uint64_t v) {
    SetDWordLong(v);
}
CKNConfigValue::CKNConfigValue(float v) {
    SetFloat(v);
}
CKNConfigValue::CKNConfigValue(double v) {
    SetDouble(v);
}
CKNConfigValue::CKNConfigValue(const CKNGUID& v) {
    SetGUID(v);
}
CKNConfigValue::CKNConfigValue(const List& v) {
    SetList(v);
}
CKNConfigValue::CKNConfigValue(const CKNConfigGroup& v) {
    SetGroup(v);
}

// Defined here, where CKNConfigGroup is a complete type, as the owning pointer needs that to
// delete the group.
CKNConfigValue::~CKNConfigValue() = default;

CKNConfigValue& CKNConfigValue::operator=(const CKNConfigValue& other) {
    Assign(other);
    return *this;
}

// The old payload goes last: other may lie inside it.
CKNConfigValue& CKNConfigValue::operator=(CKNConfigValue&& other) noexcept {
    // The old payload ends up in taken and is freed on return, after the new one is in place.
    // Moving a value into itself works as well: the payload goes out to taken and comes back.
    CKNConfigValue taken;
    taken.Swap(other);
    Swap(taken);
    return *this;
}

void CKNConfigValue::Swap(CKNConfigValue& other) noexcept {
    std::swap(kind_, other.kind_);
    std::swap(bits_, other.bits_);
    string_.swap(other.string_);
    guid_.swap(other.guid_);
    list_.swap(other.list_);
    group_.swap(other.group_);
}

// Assignment replaces the kind along with the content, so a value that held an Int becomes a
// String here.
CKNConfigValue& CKNConfigValue::operator=(const std::string& v) {
    SetString(v);
    return *this;
}
CKNConfigValue& CKNConfigValue::operator=(const char* v) {
    SetString(v);
    return *this;
}
CKNConfigValue& CKNConfigValue::operator=(std::int32_t v) {
    SetInt(v);
    return *this;
}
CKNConfigValue& CKNConfigValue::operator=(std::uint32_t v) {
    SetDWord(v);
    return *this;
}
CKNConfigValue& CKNConfigValue::operator=(std::int16_t v) {
    SetShort(v);
    return *this;
}
CKNConfigValue& CKNConfigValue::operator=(std::uint16_t v) {
    SetWord(v);
    return *this;
}
CKNConfigValue& CKNConfigValue::operator=(std::uint8_t v) {
    SetByte(v);
    return *this;
}
CKNConfigValue& CKNConfigValue::operator=(std::int8_t v) {
    SetChar(v);
    return *this;
}
CKNConfigValue& CKNConfigValue::operator=(bool v) {
    SetBool(v);
    return *this;
}
CKNConfigValue& CKNConfigValue::operator=(std::uint64_t v) {
    SetDWordLong(v);
    return *this;
}
CKNConfigValue& CKNConfigValue::operator=(float v) {
    SetFloat(v);
    return *this;
}
CKNConfigValue& CKNConfigValue::operator=(double v) {
    SetDouble(v);
    return *this;
}
CKNConfigValue& CKNConfigValue::operator=(const CKNGUID& v) {
    SetGUID(v);
    return *this;
}
CKNConfigValue& CKNConfigValue::operator=(const List& v) {
    SetList(v);
    return *this;
}
CKNConfigValue& CKNConfigValue::operator=(const CKNConfigGroup& v) {
    SetGroup(v);
    return *this;
}

// T must be trivially copyable, no larger than the 64-bit bits_, and as wide as ScalarSize reports
// for the kind, since the binary form writes that many bytes from the start of bits_. Clear has
// zeroed the rest, so no bytes of an earlier number remain.
template <typename T>
void CKNConfigValue::SetScalar(Kind kind, T v) {
    Clear();
    kind_ = kind;
    std::memcpy(&bits_, &v, sizeof v);
}

// Yields zero unless the kind matches exactly: a value set as Int 5 returns 0 from GetDWord.
// Copying bytes avoids reading bits_ through a pointer of another type.
template <typename T>
T CKNConfigValue::GetScalar(Kind kind) const {
    T v{};
    if (kind_ == kind) {
        std::memcpy(&v, &bits_, sizeof v);
    }
    return v;
}

// The owning setters make their copy before freeing the old payload, which may hold the source.
void CKNConfigValue::SetString(const std::string& v) {
    auto copy = std::make_unique<std::string>(v);
    Clear();
    kind_ = KindString;
    string_ = std::move(copy);
}

// Needs a non-null, zero-terminated string. The temporary is complete before the old payload goes,
// so v may point into this value's own string.
void CKNConfigValue::SetString(const char* v) {
    SetString(std::string(v));
}
void CKNConfigValue::SetInt(std::int32_t v) {
    SetScalar(KindInt, v);
}
void CKNConfigValue::SetDWord(std::uint32_t v) {
    SetScalar(KindDWord, v);
}
void CKNConfigValue::SetShort(std::int16_t v) {
    SetScalar(KindShort, v);
}
void CKNConfigValue::SetWord(std::uint16_t v) {
    SetScalar(KindWord, v);
}
void CKNConfigValue::SetByte(std::uint8_t v) {
    SetScalar(KindByte, v);
}
void CKNConfigValue::SetChar(std::int8_t v) {
    SetScalar(KindChar, v);
}
void CKNConfigValue::SetBool(bool v) {
    // Stored as a one-byte 0 or 1 rather than as a bool, whose size the language leaves open.
    // GetBool and the binary form count on one byte.
    SetScalar(KindBool, static_cast<std::uint8_t>(v ? 1 : 0));
}
void CKNConfigValue::SetDWordLong(std::uint64_t v) {
    SetScalar(KindDWordLong, v);
}
void CKNConfigValue::SetFloat(float v) {
    SetScalar(KindFloat, v);
}
void CKNConfigValue::SetDouble(double v) {
    SetScalar(KindDouble, v);
}

void CKNConfigValue::SetGUID(const CKNGUID& v) {
    auto copy = std::make_unique<CKNGUID>(v);
    Clear();
    kind_ = KindGUID;
    guid_ = std::move(copy);
}

void CKNConfigValue::SetList(const List& v) {
    auto copy = std::make_unique<List>(v);
    Clear();
    kind_ = KindList;
    list_ = std::move(copy);
}

void CKNConfigValue::SetGroup(const CKNConfigGroup& v) {
    auto copy = std::make_unique<CKNConfigGroup>(v);
    Clear();
    kind_ = KindGroup;
    group_ = std::move(copy);
}

// v may be part of this value, as when a list value is assigned one of its own elements. The
// owning kinds are covered by their setters, which copy before they clear.
void CKNConfigValue::Assign(const CKNConfigValue& v) {
    if (&v == this) {
        return;
    }
    switch (v.kind_) {
    case KindString:
        SetString(*v.string_);
        return;
    case KindGUID:
        SetGUID(*v.guid_);
        return;
    case KindList:
        SetList(*v.list_);
        return;
    case KindGroup:
        SetGroup(*v.group_);
        return;
    default: {
        // Both fields are read before Clear, which may destroy v along with the list or group that
        // holds it. Invalid and unknown kinds are copied this way too.
        const std::uint32_t kind = v.kind_;
        const std::uint64_t bits = v.bits_;
        Clear();
        kind_ = kind;
        bits_ = bits;
    }
    }
}

// Upholds the rule that an owning kind has its own pointer set and the others null; the setters
// depend on it by filling just one member afterwards.
void CKNConfigValue::Clear() {
    kind_ = KindInvalid;
    bits_ = 0;
    string_.reset();
    guid_.reset();
    list_.reset();
    group_.reset();
}

std::string CKNConfigValue::GetTypeName() const {
    // The range check matters because ReadFrom keeps kind bytes it does not know. Such a value is
    // named "<Invalid>".
    return kind_ < std::size(kTypeNames) ? kTypeNames[kind_] : kTypeNames[KindInvalid];
}

const std::string& CKNConfigValue::GetString() const {
    // The fallback is one shared object, which lets the getter return a reference for every kind.
    // A reference to the real string is good only until this value is changed or destroyed.
    static const std::string empty;
    return kind_ == KindString ? *string_ : empty;
}

std::int32_t CKNConfigValue::GetInt() const {
    return GetScalar<std::int32_t>(KindInt);
}
std::uint32_t CKNConfigValue::GetDWord() const {
    return GetScalar<std::uint32_t>(KindDWord);
}
std::int16_t CKNConfigValue::GetShort() const {
    return GetScalar<std::int16_t>(KindShort);
}
std::uint16_t CKNConfigValue::GetWord() const {
    return GetScalar<std::uint16_t>(KindWord);
}
std::uint8_t CKNConfigValue::GetByte() const {
    return GetScalar<std::uint8_t>(KindByte);
}
std::int8_t CKNConfigValue::GetChar() const {
    return GetScalar<std::int8_t>(KindChar);
}
bool CKNConfigValue::GetBool() const {
    return GetScalar<std::uint8_t>(KindBool) != 0;
}
std::uint64_t CKNConfigValue::GetDWordLong() const {
    return GetScalar<std::uint64_t>(KindDWordLong);
}
float CKNConfigValue::GetFloat() const {
    return GetScalar<float>(KindFloat);
}
double CKNConfigValue::GetDouble() const {
    return GetScalar<double>(KindDouble);
}

const CKNGUID& CKNConfigValue::GetGUID() const {
    static const CKNGUID zero;
    return kind_ == KindGUID ? *guid_ : zero;
}

const CKNConfigValue::List& CKNConfigValue::GetList() const {
    static const List empty;
    return kind_ == KindList ? *list_ : empty;
}

const CKNConfigGroup& CKNConfigValue::GetGroup() const {
    static const CKNConfigGroup empty;
    return kind_ == KindGroup ? *group_ : empty;
}

bool CKNConfigValue::WriteBinary(std::FILE* file) const {
    ConfigFileSink sink(file);
    return WriteTo(sink);
}

bool CKNConfigValue::WriteBinary(CKNBinaryBuffer& buffer) const {
    ConfigBufferSink sink(buffer);
    return WriteTo(sink);
}

bool CKNConfigValue::ReadBinary(std::FILE* file) {
    ConfigFileSource source(file);
    // A value read on its own counts as one level below a root, hence the depth of 1.
    return ReadFrom(source, 1);
}

bool CKNConfigValue::ReadBinary(CKNBinaryBuffer& buffer) {
    ConfigBufferSource source(buffer);
    return ReadFrom(source, 1);
}

// Numbers go out in the byte order of the machine. After a failure the sink may already hold the
// first part of the value.
bool CKNConfigValue::WriteTo(ConfigBinarySink& sink) const {
    const auto kind = static_cast<std::uint8_t>(kind_);
    if (!sink.Write(&kind, sizeof kind)) {
        return false;
    }
    switch (kind_) {
    case KindString: {
        // The length is stored as a signed 32-bit number, so a longer string is refused rather
        // than cut. No terminator is written: "ab" takes 1 + 4 + 2 = 7 bytes.
        if (string_->size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
            return false;
        }
        const auto length = static_cast<std::int32_t>(string_->size());
        return sink.Write(&length, sizeof length) &&
               sink.Write(string_->data(), static_cast<std::uint32_t>(length));
    }
    case KindGUID:
        return sink.Write(guid_->GetRaw(), sizeof(platform::GuidBytes));
    case KindList: {
        if (list_->size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
            return false;
        }
        // Each element follows with its own kind byte, so a list may mix kinds. Two Ints take 1 +
        // 4 + 2 * (1 + 4) = 15 bytes.
        const auto count = static_cast<std::int32_t>(list_->size());
        if (!sink.Write(&count, sizeof count)) {
            return false;
        }
        for (const CKNConfigValue& element : *list_) {
            if (!element.WriteTo(sink)) {
                return false;
            }
        }
        return true;
    }
    case KindGroup:
        return group_->WriteTo(sink);
    default:
        return sink.Write(&bits_, ScalarSize(kind_));
    }
}

// depth is the nesting depth a list or group held by this value has.
bool CKNConfigValue::ReadFrom(ConfigBinarySource& source, int depth) {
    // The value is emptied first and kind_ is set only at the very end, so a failed read leaves an
    // invalid value with no payload.
    Clear();
    std::uint8_t kind = 0;
    if (!source.Read(&kind, sizeof kind)) {
        return false;
    }
    switch (kind) {
    case KindString: {
        std::int32_t length = 0;
        std::string text;
        // The sign is tested before the cast, as a length of -1 would otherwise turn into
        // 4294967295.
        if (!source.Read(&length, sizeof length) || length < 0 ||
            !source.ReadText(text, static_cast<std::uint32_t>(length))) {
            return false;
        }
        string_ = std::make_unique<std::string>(std::move(text));
        break;
    }
    case KindGUID: {
        platform::GuidBytes raw{};
        if (!source.Read(raw.data(), sizeof raw)) {
            return false;
        }
        guid_ = std::make_unique<CKNGUID>(raw);
        break;
    }
    case KindList: {
        std::int32_t count = 0;
        // Limits the recursion: with kMaxDepth at 64, a list at depth 64 is read and one at depth
        // 65 is refused.
        if (depth > CKNConfigGroup::kMaxDepth || !source.Read(&count, sizeof count) || count < 0) {
            return false;
        }
        auto list = std::make_unique<List>();
        for (std::int32_t i = 0; i < count; ++i) {
            // Elements are added one at a time instead of reserving count of them. Each needs at
            // least its kind byte, so a count larger than the data fails when the source runs out.
            list->emplace_back();
            if (!list->back().ReadFrom(source, depth + 1)) {
                return false;
            }
        }
        list_ = std::move(list);
        break;
    }
    case KindGroup: {
        auto group = std::make_unique<CKNConfigGroup>();
        // The group gets the depth unchanged, because it sits at this value's level and not one
        // below.
        if (!group->ReadFrom(source, depth)) {
            return false;
        }
        group_ = std::move(group);
        break;
    }
    default: {
        // Starts at zero because fewer than eight bytes may be read; the remaining ones have to
        // match what SetScalar leaves.
        std::uint64_t bits = 0;
        if (!source.Read(&bits, ScalarSize(kind))) {
            return false;
        }
        // Any nonzero byte becomes 1, so a Bool read as 7 has the same bits as one set by SetBool
        // and is written back as 1.
        bits_ = kind == KindBool ? (bits != 0 ? 1 : 0) : bits;
    }
    }
    kind_ = kind;
    return true;
}
