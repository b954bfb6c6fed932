/*
 * Parses configuration text by recursive descent straight into a tree of groups and typed values,
 * without building a token list first. ParseBody reads a name and an operator, then hands over to
 * ParseGroup for "{", which calls ParseBody again, or to ParseValue for "=", which passes type and
 * text to StoreValue. They all share one cursor, and ReadToken expects it on the first character
 * of a token or at the end of the text, so SkipSpace has to run before the first token and after
 * each one. The first failure records its message and line, and the false result unwinds the whole
 * recursion.
 */
#include "foundation/util/ConfigParser.h"

#include "foundation/util/ConfigGroup.h"
#include "foundation/util/StringUtil.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A tab or line break ends a quoted token as the closing quote does, so a string cannot span
// lines. There is no escape character.
bool EndsQuotedToken(char c) {
    return c == '"' || c == '\t' || c == '\r' || c == '\n';
}

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The result 99 lies above both bases in use, so a comparison with the base rejects a non-digit,
// including the '\0' that stands for the end of the text.
int DigitValue(char c) {
    if (IsDigit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'Z') {
        return c - 'A' + 10;
    }
    return 99;
}

// The digits of the C library's strtol and strtoul on a 32-bit long: leading white space, an optional
// sign, digits of the base (base 16 also takes a "0x" prefix); the magnitude stops growing past 32 bits.
struct ScannedNumber {
    bool negative = false;
    bool overflow = false;
    std::uint64_t magnitude = 0;
};

ScannedNumber ScanNumber(const std::string& text, int base) {
    auto at = [&text](std::size_t i) { return i < text.size() ? text[i] : '\0'; };
    std::size_t i = 0;
    while (IsSpace(at(i)) || at(i) == '\v' || at(i) == '\f') {
        ++i;
    }
    ScannedNumber number;
    if (at(i) == '+' || at(i) == '-') {
        number.negative = at(i) == '-';
        ++i;
    }
    // The prefix is skipped only when a hex digit follows. Otherwise the scan reads just the "0"
    // and stops at the 'x', giving 0.
    if (base == 16 && at(i) == '0' && (at(i + 1) == 'x' || at(i + 1) == 'X') && DigitValue(at(i + 2)) < 16) {
        i += 2;
    }
    for (; DigitValue(at(i)) < base; ++i) {
        number.magnitude = number.magnitude * base + DigitValue(at(i));
        // Clamping at each digit keeps the 64-bit product from wrapping however long the text is.
        // The flag is needed too, since a clamped magnitude looks the same as a genuine
        // 4294967295.
        if (number.magnitude > UINT32_MAX) {
            number.overflow = true;
            number.magnitude = UINT32_MAX;
        }
    }
    return number;
}

// strtol(text, nullptr, 10) with a 32-bit long: saturates at its limits.
std::int32_t ToLong32(const std::string& text) {
    const ScannedNumber n = ScanNumber(text, 10);
    if (n.negative) {
        // The negative range reaches one further than the positive: 2147483648 is a valid
        // magnitude here. The negation is done in 64 bits because that magnitude does not fit a
        // 32-bit signed integer.
        return n.overflow || n.magnitude > std::uint64_t{INT32_MAX} + 1
                   ? INT32_MIN
                   : static_cast<std::int32_t>(-static_cast<std::int64_t>(n.magnitude));
    }
    return n.overflow || n.magnitude > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(n.magnitude);
}

// strtoul(text, nullptr, 16) with a 32-bit long: saturates at its limit, negates after a '-'.
std::uint32_t ToULong32Hex(const std::string& text) {
    const ScannedNumber n = ScanNumber(text, 16);
    if (n.overflow) {
        return UINT32_MAX;
    }
    const auto magnitude = static_cast<std::uint32_t>(n.magnitude);
    return n.negative ? 0u - magnitude : magnitude;
}

bool IsHexDWordText(const std::string& text) {
    return text.size() > 2 && text.compare(0, 2, "0x") == 0;
}

// The type of a value given without one, or null when none can be inferred.
const char* InferType(const std::string& token, bool quoted) {
    if (quoted) {
        return "string";
    }
    if (token == "true" || token == "false") {
        return "bool";
    }
    if (IsHexDWordText(token)) {
        return "dword";
    }
    // Only bare digits count, so "-5" is not inferred as an int and has to be written with its
    // type, as in "int -5".
    if (std::all_of(token.begin(), token.end(), IsDigit)) {
        return "int";
    }
    const auto point = token.find('.');
    // Needs exactly one point with digits on both sides: "1.5" is a float, while ".5", "5." and
    // "1.2.3" yield no type.
    if (point != 0 && point != std::string::npos && point + 1 != token.size() &&
        token.find('.', point + 1) == std::string::npos &&
        std::all_of(token.begin(), token.end(), [](char c) { return IsDigit(c) || c == '.'; })) {
        return "float";
    }
    return nullptr;
}

} // namespace

// The text is not copied: the three pointers refer to the caller's zero-terminated string, which
// must stay alive and unchanged until parsing is done.
CKNConfigParser::CKNConfigParser(const char* text, CKNConfigGroup& root)
    : start_(text), pos_(text), end_(text + std::strlen(text)), error_("Unknown error"), root_(root),
      tokenStart_(text) {}

bool CKNConfigParser::Parse() {
    root_.Clear();
    return SkipSpace() && ParseBody(root_, true, 0);
}

bool CKNConfigParser::ParseBody(CKNConfigGroup& group, bool isRoot, int depth) {
    while (pos_ < end_) {
        std::string name;
        if (!ReadToken(name)) {
            return false;
        }
        // A closing brace stands where a name would, so it is tested before an operator is read.
        // It ends the innermost open group and is an error at the root.
        if (name == "}") {
            return isRoot ? Fail("Unexpected '}'") : true;
        }
        std::string op;
        if (!ReadToken(op)) {
            return false;
        }
        if (op == "{") {
            if (!ParseGroup(group, name, depth)) {
                return false;
            }
        } else if (op == "=") {
            if (!ParseValue(group, name)) {
                return false;
            }
        } else {
            std::string message;
            FormatString(message, "Invalid token '%s'", op.c_str());
            return Fail(message);
        }
    }
    return true;
}

bool CKNConfigParser::ParseGroup(CKNConfigGroup& group, const std::string& name, int depth) {
    // A group may be opened only once, but a path such as "a/b" can still add to an existing "a",
    // because the lookup is for the whole path.
    if (group.FindSubgroup(name.c_str()) != nullptr) {
        std::string message;
        FormatString(message, "Duplicate group '%s'", name.c_str());
        return Fail(message);
    }
    // Every component of a path is one more level.
    const int childDepth = depth + 1 +
                           static_cast<int>(std::min<std::ptrdiff_t>(
                               std::count_if(name.begin(), name.end(), IsSeparator), INT_MAX / 2));
    // Tested before anything is created, so a path that is too deep leaves no groups behind. For
    // "a/b" at depth 0 the result is 0 + 1 + 1 = 2. The limit also bounds the recursion, and the
    // cap on the separator count keeps the sum within int.
    if (childDepth > CKNConfigGroup::kMaxDepth) {
        return Fail("Groups nested too deeply");
    }
    return ParseBody(*group.GetOrCreateSubgroup(name.c_str()), false, childDepth);
}

bool CKNConfigParser::ParseValue(CKNConfigGroup& group, const std::string& name) {
    std::string token;
    if (!ReadToken(token)) {
        return false;
    }
    std::string type;
    std::string text;
    // quoted_ describes the latest token only, so the type must be inferred before the next
    // ReadToken. When nothing can be inferred, this token is itself the type name and the next one
    // is the content.
    if (const char* inferred = InferType(token, quoted_)) {
        type = inferred;
        text = std::move(token);
    } else {
        type = std::move(token);
        if (!ReadToken(text)) {
            return false;
        }
    }
    std::string terminator;
    if (!ReadToken(terminator)) {
        return false;
    }
    if (terminator != ";") {
        return Fail("Missing terminating ';'");
    }
    return StoreValue(group, name, type, text);
}

bool CKNConfigParser::StoreValue(CKNConfigGroup& group, const std::string& name, const std::string& type,
                                 const std::string& text) {
    std::string message;
    if (group.HasValue(name.c_str())) {
        FormatString(message, "Duplicate value '%s'", name.c_str());
        return Fail(message);
    }
    if (std::any_of(name.begin(), name.end(), IsSeparator)) {
        FormatString(message, "Illegal character(s) in value '%s'", name.c_str());
        return Fail(message);
    }
    CKNConfigValue value;
    if (type == "string") {
        value.SetString(text);
    } else if (type == "int") {
        value.SetInt(ToLong32(text));
    } else if (type == "short") {
        // The narrower types keep the low bits of the 32-bit result: 70000 as a word becomes 70000
        // - 65536 = 4464, and 300 as a byte becomes 44.
        value.SetShort(static_cast<std::int16_t>(ToLong32(text)));
    } else if (type == "word") {
        value.SetWord(static_cast<std::uint16_t>(ToLong32(text)));
    } else if (type == "byte") {
        value.SetByte(static_cast<std::uint8_t>(ToLong32(text)));
    } else if (type == "char") {
        value.SetChar(static_cast<std::int8_t>(ToLong32(text)));
    } else if (type == "dword") {
        // Decimal text takes the signed conversion, so "-1" gives 4294967295 and anything above
        // 2147483647 is held at that limit. Hex text covers the full 32 bits.
        value.SetDWord(IsHexDWordText(text) ? ToULong32Hex(text.substr(2))
                                            : static_cast<std::uint32_t>(ToLong32(text)));
    } else if (type == "bool") {
        if (text != "true" && text != "false") {
            FormatString(message, "Invalid content for value '%s'", name.c_str());
            return Fail(message);
        }
        value.SetBool(text == "true");
    } else if (type == "float") {
        value.SetFloat(static_cast<float>(std::strtod(text.c_str(), nullptr)));
    } else if (type == "double") {
        value.SetDouble(std::strtod(text.c_str(), nullptr));
    } else {
        // An unknown type name is not an error: the entry is dropped and parsing goes on.
        return true;
    }
    return group.SetValue(name.c_str(), value);
}

bool CKNConfigParser::ReadToken(std::string& token) {
    tokenStart_ = pos_;
    if (pos_ == end_) {
        return Fail("Premature end of file");
    }
    quoted_ = *pos_ == '"';
    if (quoted_) {
        const char* begin = ++pos_;
        while (pos_ < end_ && !EndsQuotedToken(*pos_)) {
            ++pos_;
        }
        token.assign(begin, pos_);
        if (pos_ < end_ && *pos_ == '"') {
            ++pos_;
        }
    } else if (*pos_ == ';' || *pos_ == '}') {
        token.assign(1, *pos_);
        ++pos_;
    } else {
        const char* begin = pos_;
        // Only white space, ';' and '}' end a bare token. '=' and '{' therefore need space around
        // them: "a = 5;" gives four tokens, whereas "a=5;" gives "a=5" and ";".
        while (pos_ < end_ && !IsSpace(*pos_) && *pos_ != ';' && *pos_ != '}') {
            ++pos_;
        }
        token.assign(begin, pos_);
    }
    return SkipSpace();
}

bool CKNConfigParser::SkipSpace() {
    tokenStart_ = pos_;
    while (pos_ < end_) {
        if (IsSpace(*pos_)) {
            ++pos_;
        } else if (*pos_ != '/') {
            break;
        } else if (pos_ + 1 < end_ && pos_[1] == '/') {
            // Stops on the line feed itself, which the next round skips as white space. Comments
            // are recognised only between tokens; "//" inside a token belongs to it.
            while (pos_ < end_ && *pos_ != '\n') {
                ++pos_;
            }
        } else {
            return Fail("Unexpected '/'");
        }
    }
    return true;
}

bool CKNConfigParser::Fail(const std::string& message) {
    // A token start at the end of the text counts as its last character.
    const char* at = tokenStart_ < end_ || tokenStart_ == start_ ? tokenStart_ : end_ - 1;
    const auto lineFeeds = std::min<std::ptrdiff_t>(std::count(start_, at, '\n'), INT_MAX - 1);
    FormatString(error_, "%s at line %i", message.c_str(), static_cast<int>(lineFeeds) + 1);
    return false;
}
