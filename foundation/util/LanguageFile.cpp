/*
 * Loads a requested number of text lines from a file in the current folder. ReadLanguageLines
 * calls ReadLine repeatedly on one stream, with one byte budget shared by all the calls.
 */
#include "foundation/util/LanguageFile.h"

#include "platform/Files.h"

#include <filesystem>
#include <fstream>

namespace {

constexpr size_t kReadLimit = 64 * 1024;

std::string ReadLine(std::istream& in, size_t& budget) {
    std::string line;
    char c = 0;
    while (budget > 0 && in.get(c)) {
        --budget;
        if (c == '\n') {
            break;
        }
        // Characters beyond the limit are still consumed, so the next call starts on the next line
        // and not in the rest of this one.
        if (line.size() < kLanguageLineLength) {
            line.push_back(c);
        }
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return line;
}

} // namespace

std::optional<std::vector<std::string>> ReadLanguageLines(const char* name, size_t count) {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    if (error) {
        return std::nullopt;
    }
    const std::optional<std::filesystem::path> path = platform::FindInFolder(folder, name);
    if (!path || !std::filesystem::is_regular_file(*path, error)) {
        return std::nullopt;
    }
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::vector<std::string> lines;
    size_t budget = kReadLimit;
    // After the end of the file or the budget, ReadLine returns empty strings, so the result has
    // exactly count entries and can be indexed without a size check.
    while (lines.size() < count) {
        lines.push_back(ReadLine(in, budget));
    }
    return lines;
}
