/*
 * Formats printf-style text into a std::string, and converts and compares text with case folding
 * for ASCII letters only, independent of the locale. Both comparison overloads end in
 * CompareNoCase. FormatString uses one static buffer, so its calls take turns under FormatLock.
 */
#include "foundation/util/StringUtil.h"

#include "foundation/util/CriticalSection.h"

#include <array>
#include <cstdarg>
#include <cstdio>

namespace {

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Bytes are compared as unsigned, so those above 127 sort after ASCII. A shorter text sorts first:
// "ab" against "ABC" reaches 0 - 99 and returns -99.
int CompareNoCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        const int ca = static_cast<unsigned char>(LowerAscii(*a));
        const int cb = static_cast<unsigned char>(LowerAscii(*b));
        if (ca != cb || ca == 0) {
            return ca - cb;
        }
    }
}

} // namespace

void FormatString(std::string& out, const char* format, ...) {
    static std::array<char, 32768> buffer;

    va_list args;
    va_start(args, format);
    va_list again;
    // The first vsnprintf uses up args, so a second pass needs its own copy.
    va_copy(again, args);
    {
        CKNLock lock(FormatLock());
        const int length = std::vsnprintf(buffer.data(), buffer.size(), format, args);
        if (length < 0) {
            out.clear();
        } else if (static_cast<std::size_t>(length) < buffer.size()) {
            out.assign(buffer.data(), static_cast<std::size_t>(length));
        } else {
            // length leaves out the terminating zero, so 32767 characters still fit the buffer and
            // 32768 do not. The longer text is formatted again straight into out, where size() + 1
            // covers the string's own terminator.
            out.resize(static_cast<std::size_t>(length));
            std::vsnprintf(out.data(), out.size() + 1, format, again);
        }
    }
    va_end(again);
    va_end(args);
}

void StringToUpper(std::string& s) {
    for (char& c : s) {
        c = UpperAscii(c);
    }
}

void StringToLower(std::string& s) {
    for (char& c : s) {
        c = LowerAscii(c);
    }
}

int StringCompareNoCase(const std::string& a, const char* b) {
    return CompareNoCase(a.c_str(), b);
}

int StringCompareNoCase(const std::string& a, const std::string& b) {
    // Going through c_str() means that the comparison stops at the first zero character inside
    // either string.
    return CompareNoCase(a.c_str(), b.c_str());
}

void GuardEnter() {}

void GuardLeave() {}
