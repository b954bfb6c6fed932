/*
 * Gives the configuration tree one way to read and write its binary form, over a memory buffer or
 * a C file. Missing bytes come back as false from both kinds of source, so the reading code need
 * not know which it has.
 */
#include "foundation/util/ConfigBinary.h"

#include "foundation/util/BinaryBuffer.h"
#include "foundation/util/Exception.h"

#include <algorithm>

bool ConfigBinarySource::ReadText(std::string& out, std::uint32_t n) {
    constexpr std::size_t kStep = 4096;
    out.clear();
    while (out.size() < n) {
        const std::size_t at = out.size();
        // A length of 10000 is read as 4096, 4096 and 1808 bytes; a failed step ends the loop
        // before more is allocated.
        const std::size_t step = std::min<std::size_t>(kStep, n - at);
        out.resize(at + step);
        if (!Read(out.data() + at, static_cast<std::uint32_t>(step))) {
            return false;
        }
    }
    return true;
}

bool ConfigBufferSource::Read(void* dest, std::uint32_t n) {
    // The length is tested first because ReadBytes throws on short data, while a source must
    // return false.
    return n <= buffer_.GetRemaining() && buffer_.ReadBytes(dest, n);
}

bool ConfigBufferSource::ReadName(std::string& out) {
    try {
        buffer_.ReadString(out);
        return true;
    } catch (const CKNException&) {
        return false;
    }
}

bool ConfigFileSource::Read(void* dest, std::uint32_t n) {
    return n == 0 || std::fread(dest, 1, n, file_) == n;
}

bool ConfigFileSource::ReadName(std::string& out) {
    out.clear();
    for (;;) {
        const int c = std::fgetc(file_);
        if (c == EOF) {
            return false;
        }
        if (c == 0) {
            return true;
        }
        if (c == '\r') {
            std::fgetc(file_);
            return true;
        }
        // At most 4095 characters pass, which leaves room for the terminator in 4096.
        if (out.size() + 1 >= kNameArea) {
            return false;
        }
        out += static_cast<char>(c);
    }
}

bool ConfigBufferSink::Write(const void* p, std::uint32_t n) {
    return buffer_.WriteBytes(p, n);
}

bool ConfigFileSink::Write(const void* p, std::uint32_t n) {
    return n == 0 || std::fwrite(p, 1, n, file_) == n;
}
