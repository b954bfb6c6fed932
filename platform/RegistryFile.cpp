// Reading registry export files into a Registry.
#include "platform/Registry.h"

#include "platform/AsciiCase.h"
#include "platform/Files.h"
#include "platform/TraceSink.h"
#include "platform/Utf16.h"

#include <array>
#include <string>

namespace platform {
namespace {

constexpr std::string_view kHeader4 = "REGEDIT4";
constexpr std::string_view kHeader5 = "Windows Registry Editor Version 5.00";
// No '\n' here: LineReader splits the text on it, so a line or a piece of one cannot contain it.
constexpr std::string_view kWhitespace = " \t\r";

// Returns a view into the same text, so it is valid only as long as that text. Text that is all
// whitespace gives an empty view; that case has to return early, since there is no first character
// to count from.
std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kWhitespace);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kWhitespace) - first + 1);
}

// The size test comes first so that a text shorter than the prefix is a plain mismatch.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

// The file's text as UTF-8: a UTF-16LE file (with its byte-order mark) is converted, a UTF-8 mark dropped.
std::optional<std::string> DecodeText(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE")) {
        return Utf16LeToUtf8(bytes.substr(2));
    }
    // Big-endian UTF-16 is refused. Files without any mark reach the end of the function and are
    // taken as they are, with no check that they are valid UTF-8.
    if (bytes.starts_with("\xFE\xFF")) {
        return std::nullopt;
    }
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
    }
    return std::string(bytes);
}

// Walks over a text it does not own, handing out views into it, so the text must outlive both the
// reader and its lines. FileParser shares one reader between its main loop and the joining of
// continued hex lines, which keeps the line count right for both.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}

    // The next line without its line end; false at the end of the text.
    bool Next(std::string_view& line) {
        // An empty text still gives one empty line, as number_ is 0 then. After a final '\n' the
        // position equals the size, and the second test stops an extra empty line: "a\n" is one
        // line, not two.
        if (position_ > text_.size() || (position_ == text_.size() && number_ > 0)) {
            return false;
        }
        const std::size_t end = text_.find('\n', position_);
        line = text_.substr(position_, end == std::string_view::npos ? end : end - position_);
        // A last line without '\n' moves the position one past the size, which the first test in
        // Next takes as the end.
        position_ = end == std::string_view::npos ? text_.size() + 1 : end + 1;
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        ++number_;
        return true;
    }

    // Counts from 1 and gives the line that Next returned last; 0 before the first call.
    std::size_t Number() const { return number_; }

private:
    std::string_view text_;
    std::size_t position_ = 0;
    std::size_t number_ = 0;
};

// Gives nothing for an empty text, too many digits or a character that is not a hex digit, so
// signs and inner spaces are refused. Callers pass at most 8 as maxDigits, which keeps the value
// within 32 bits. "1F" goes 1, then 1 << 4 | 15 = 31.
std::optional<std::uint32_t> ParseHexNumber(std::string_view digits, std::size_t maxDigits) {
    if (digits.empty() || digits.size() > maxDigits) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (const char c : digits) {
        const char upper = AsciiUpper(c);
        std::uint32_t digit = 0;
        if (upper >= '0' && upper <= '9') {
            digit = static_cast<std::uint32_t>(upper - '0');
        } else if (upper >= 'A' && upper <= 'F') {
            digit = static_cast<std::uint32_t>(upper - 'A' + 10);
        } else {
            return std::nullopt;
        }
        value = value << 4 | digit;
    }
    return value;
}

// Comma-separated bytes of one or two hex digits each; the empty list is no bytes.
std::optional<std::vector<std::uint8_t>> ParseHexBytes(std::string_view list) {
    std::vector<std::uint8_t> bytes;
    // Tested before the loop because the loop treats an empty item as an error: "" is an empty
    // list, but "01," fails on the missing byte after its comma.
    if (Trim(list).empty()) {
        return bytes;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t end = list.find(',', start);
        // Each item is trimmed by itself, so "01, 0a" gives the bytes 1 and 10.
        const auto byte =
            ParseHexNumber(Trim(list.substr(start, end == std::string_view::npos ? end : end - start)), 2);
        if (!byte) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<std::uint8_t>(*byte));
        if (end == std::string_view::npos) {
            return bytes;
        }
        start = end + 1;
    }
}

// A quoted text with \\ and \" escapes (any other backslash stands for itself); rest is what follows it.
std::optional<std::string> ParseQuoted(std::string_view text, std::string_view& rest) {
    if (!text.starts_with('"')) {
        return std::nullopt;
    }
    std::string out;
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] == '"') {
            rest = text.substr(i + 1);
            return out;
        }
        // Skips the backslash so that the character after it is added as text and an escaped quote
        // does not end the string. The text "C:\\a" in the file becomes C:\a, and "C:\a" gives the
        // same.
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '\\' || text[i + 1] == '"')) {
            ++i;
        }
        out += text[i];
    }
    return std::nullopt;
}

// Stores the terminating zero as part of the data: "ab" becomes the three bytes 61 62 00.
std::vector<std::uint8_t> StringBytes(std::string_view text) {
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

struct RootName {
    std::string_view name;
    RegistryRoot root;
};

// Only these full names are known, compared without regard to case; a short form such as HKCU ends
// as an unknown root key.
constexpr std::array<RootName, 5> kRoots{{
    {"HKEY_CLASSES_ROOT", RegistryRoot::ClassesRoot},
    {"HKEY_CURRENT_USER", RegistryRoot::CurrentUser},
    {"HKEY_LOCAL_MACHINE", RegistryRoot::LocalMachine},
    {"HKEY_USERS", RegistryRoot::Users},
    {"HKEY_CURRENT_CONFIG", RegistryRoot::CurrentConfig},
}};

// Applies the lines after the header to the registry one by one. A key line chooses the key that
// the following value lines write to, so the order of the lines matters. KeyLine, ValueLine and
// ParseData return null when they are done or a fixed text naming the problem, which Run traces
// before it goes on with the next line.
class FileParser {
public:
    FileParser(Registry& registry, bool unicode) : registry_(registry), unicode_(unicode) {}
    // The last key of the file has no key line after it to close it, so it is closed here. The
    // registry must therefore outlive the parser.
    ~FileParser() { registry_.CloseKey(key_); }

    void Run(LineReader& lines) {
        std::string_view line;
        while (lines.Next(line)) {
            // Taken before the line is handled, because ValueLine may read further lines; a
            // problem in continued hex data is reported at the line where the value starts.
            const std::size_t number = lines.Number();
            line = Trim(line);
            if (line.empty() || line.starts_with(';')) {
                continue;
            }
            const char* problem = line.starts_with('[') ? KeyLine(line) : ValueLine(line, lines);
            if (problem != nullptr) {
                WriteTrace("Registry: line " + std::to_string(number) + " skipped: " + problem + "\n");
            }
        }
    }

private:
    // What happens to value lines: before any key line they are a problem, under an open key they
    // are stored, and under a deleted or refused key they are dropped without a trace, as the key
    // line has already been handled or reported.
    enum class Target { BeforeFirstKey, Open, Ignored };

    const char* KeyLine(std::string_view line) {
        registry_.CloseKey(key_);
        key_ = 0;
        // Set before any check, so every early return below leaves the values of this key ignored
        // instead of writing them to the previous key. Only a key that was really opened changes
        // it to Open.
        target_ = Target::Ignored;
        if (!line.ends_with(']')) {
            return "key line without ']'";
        }
        // Cuts off both brackets. The line is at least "[]" here, since it starts with '[' and
        // ends with ']', so the length cannot wrap around.
        std::string_view path = line.substr(1, line.size() - 2);
        const bool remove = path.starts_with('-');
        if (remove) {
            path.remove_prefix(1);
        }
        // Only the first backslash matters: "HKEY_CURRENT_USER\Software\X" gives the root and the
        // subkey "Software\X". Without one, the whole path is the root name and the subkey is
        // empty.
        const std::size_t split = path.find('\\');
        const std::string_view rootName = path.substr(0, split);
        const std::string_view subkey =
            split == std::string_view::npos ? std::string_view() : path.substr(split + 1);
        const RootName* root = nullptr;
        for (const RootName& candidate : kRoots) {
            if (EqualNoCase(candidate.name, rootName)) {
                root = &candidate;
            }
        }
        if (root == nullptr) {
            return "unknown root key";
        }
        if (remove) {
            // Stops a line such as "[-HKEY_USERS]" or "[-HKEY_USERS\]" from reaching DeleteTree
            // with an empty subkey.
            if (subkey.empty()) {
                return "a root key cannot be deleted";
            }
            registry_.DeleteTree(root->root, subkey);
            return nullptr;
        }
        // "[HKEY_USERS]" is accepted and opens the root itself, but "[HKEY_USERS\]" is not,
        // because a name is announced and then absent.
        if (split != std::string_view::npos && subkey.empty()) {
            return "bad key name";
        }
        key_ = registry_.CreateKey(root->root, subkey);
        if (key_ == 0) {
            return "bad key name";
        }
        target_ = Target::Open;
        return nullptr;
    }

    const char* ValueLine(std::string_view line, LineReader& lines) {
        std::string name;
        std::string_view rest;
        // '@' stands for the key's default value, which is kept under the empty name.
        if (line.starts_with('@')) {
            rest = line.substr(1);
        } else if (auto quoted = ParseQuoted(line, rest)) {
            name = std::move(*quoted);
        } else {
            return "not a key or value line";
        }
        rest = Trim(rest);
        if (!rest.starts_with('=')) {
            return "value without '='";
        }
        // Joined before the target is looked at, so that the continued lines are used up even when
        // the value is dropped. Otherwise Run would take each of them for a line of its own and
        // report it.
        const std::string data = JoinContinuations(Trim(rest.substr(1)), lines);
        if (target_ == Target::BeforeFirstKey) {
            return "value before the first key";
        }
        if (target_ == Target::Ignored) {
            return nullptr;
        }
        // A bare minus sign deletes the value; the quoted text "-" still has its quotes here and
        // is stored as a string.
        if (data == "-") {
            registry_.DeleteValue(key_, name);
            return nullptr;
        }
        RegistryValue value;
        if (const char* problem = ParseData(data, value)) {
            return problem;
        }
        if (!registry_.SetValue(key_, name, std::move(value))) {
            return "bad value name";
        }
        return nullptr;
    }

    // Hex data may go on over the next lines, each line but the last ending in '\'.
    static std::string JoinContinuations(std::string_view data, LineReader& lines) {
        std::string joined(data);
        // Other data is left alone, so a backslash at its end does not swallow the next line.
        if (!StartsWithNoCase(data, "hex")) {
            return joined;
        }
        std::string_view next;
        while (!joined.empty() && joined.back() == '\\') {
            // Both the first piece and the added ones are trimmed, so the backslash is the very
            // last character. "hex:01,\" followed by "  02" becomes "hex:01,02". When the text
            // ends after a backslash, the comma left before it makes ParseHexBytes refuse the
            // data.
            joined.pop_back();
            if (!lines.Next(next)) {
                break;
            }
            joined += Trim(next);
        }
        return joined;
    }

    // Expects an empty value and tells the forms apart by how the data starts: a quote, "dword:"
    // or "hex". What it stores is copied out of data, so the joined text may go away afterwards.
    const char* ParseData(std::string_view data, RegistryValue& value) const {
        std::string_view rest;
        if (auto text = ParseQuoted(data, rest)) {
            if (!Trim(rest).empty()) {
                return "text after the closing quote";
            }
            value = {kRegistryString, StringBytes(*text)};
            return nullptr;
        }
        if (StartsWithNoCase(data, "dword:")) {
            const auto number = ParseHexNumber(data.substr(6), 8);
            if (!number) {
                return "bad dword";
            }
            value.type = kRegistryDword;
            // Lowest byte first, whatever the byte order of the host: dword:00000102 is stored as
            // 02 01 00 00. Fewer than 8 digits are allowed, and the result is still 4 bytes.
            for (int shift = 0; shift < 32; shift += 8) {
                value.data.push_back(static_cast<std::uint8_t>(*number >> shift));
            }
            return nullptr;
        }
        if (!StartsWithNoCase(data, "hex")) {
            return "unknown value data";
        }
        std::uint32_t type = kRegistryBinary;
        const std::size_t colon = data.find(':');
        if (colon == std::string_view::npos) {
            return "bad hex data";
        }
        // Whatever stands between "hex" and the colon: nothing in "hex:", which keeps the binary
        // type, or "(b)" in "hex(b):", which gives type 11. The colon is at index 3 or later
        // because the data starts with "hex".
        const std::string_view typeText = data.substr(3, colon - 3);
        if (!typeText.empty()) {
            // At least one digit is needed between the brackets, so "()" is refused here.
            if (typeText.size() < 3 || !typeText.starts_with('(') || !typeText.ends_with(')')) {
                return "bad hex type";
            }
            const auto number = ParseHexNumber(typeText.substr(1, typeText.size() - 2), 8);
            if (!number) {
                return "bad hex type";
            }
            type = *number;
        }
        auto bytes = ParseHexBytes(data.substr(colon + 1));
        if (!bytes) {
            return "bad hex data";
        }
        const bool stringType =
            type == kRegistryString || type == kRegistryExpandString || type == kRegistryMultiString;
        if (unicode_ && stringType) {
            // Version 5 files write string types as UTF-16LE; the registry keeps UTF-8.
            if (bytes->size() % 2 != 0) {
                return "odd length of UTF-16 text";
            }
            const std::string text =
                Utf16LeToUtf8(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
            // Zero characters are converted like any others, so terminators and the separators
            // inside a multi-string survive: 41 00 00 00 becomes 41 00.
            bytes->assign(text.begin(), text.end());
        }
        value = {type, std::move(*bytes)};
        return nullptr;
    }

    Registry& registry_;
    const bool unicode_;
    RegistryKeyHandle key_ = 0;
    Target target_ = Target::BeforeFirstKey;
};

} // namespace

Registry Registry::Parse(std::string_view bytes) {
    std::string refusal;
    return Parse(bytes, refusal);
}

// A refused file gives an empty registry and a reason; refusal is not touched when the header is
// accepted. Bad lines after the header do not refuse the file, they are only traced.
Registry Registry::Parse(std::string_view bytes, std::string& refusal) {
    Registry registry;
    // Must stay alive until the parser is done, as the reader, the header and all lines are views
    // into it.
    const auto text = DecodeText(bytes);
    if (!text) {
        refusal = "has an unsupported text encoding";
        WriteTrace("Registry: unsupported text encoding\n");
        return registry;
    }
    LineReader lines(*text);
    std::string_view header;
    // Skips blank lines before the header. If there is nothing else, header ends up empty and is
    // refused below.
    while (lines.Next(header) && Trim(header).empty()) {
    }
    header = Trim(header);
    if (header != kHeader4 && header != kHeader5) {
        refusal = "is not a registry export file";
        WriteTrace("Registry: not a registry export file\n");
        return registry;
    }
    // The header also decides how string types in hex form are read. The temporary parser ends
    // with this statement, so its key is closed before the registry is returned.
    FileParser(registry, header == kHeader5).Run(lines);
    return registry;
}

Registry Registry::LoadFile(const std::filesystem::path& path, std::string& problem) {
    std::vector<std::uint8_t> bytes;
    std::string refusal;
    Registry registry;
    switch (ReadWholeFile(path, kMaxFileSize, bytes)) {
    case ReadStatus::Ok:
        registry =
            Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), refusal);
        break;
    case ReadStatus::NotFound:
        // A missing file is reported through problem but not traced, unlike the other failures.
        refusal = "not found";
        break;
    case ReadStatus::TooLarge:
        refusal = "is too large";
        WriteTrace("Registry: file too large: " + path.string() + "\n");
        break;
    case ReadStatus::Failed:
        refusal = "cannot be read";
        WriteTrace("Registry: cannot read " + path.string() + "\n");
        break;
    }
    // Assigned on every path, so a problem left from an earlier call is cleared on success.
    problem = refusal.empty() ? std::string() : "the settings file " + path.string() + " " + refusal;
    return registry;
}

} // namespace platform
