/*
 * Checks line reading from a temporary file into a fixed buffer: the line feed is kept, an
 * overlong line arrives in pieces, and end of file leaves the buffer alone.
 */
#include "graphics/ReadTextLine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::unique_ptr<std::FILE, FileCloser> FileWith(const std::string& text) {
    std::unique_ptr<std::FILE, FileCloser> file(std::tmpfile());
    std::fwrite(text.data(), 1, text.size(), file.get());
    // Writing left the position at the end, so reading must start over from the front.
    std::rewind(file.get());
    return file;
}

TEST(ReadTextLine, KeepsTheLineFeedAndSplitsLongLines) {
    const std::string longLine(600, 'x');
    auto file = FileWith("first\n" + longLine + "\nlast");
    char buffer[kTextLineBytes];
    ReadTextLine(file.get(), buffer);
    EXPECT_STREQ(buffer, "first\n");
    ReadTextLine(file.get(), buffer);
    // The buffer holds 519 characters plus the terminator, so 81 of the 600 remain for the next
    // call.
    EXPECT_EQ(std::strlen(buffer), kTextLineBytes - 1);
    ReadTextLine(file.get(), buffer);
    EXPECT_EQ(std::string(buffer), std::string(600 - 519, 'x') + "\n");
    ReadTextLine(file.get(), buffer);
    EXPECT_STREQ(buffer, "last");
}

TEST(ReadTextLine, EndOfFileKeepsTheBuffer) {
    auto file = FileWith("");
    char buffer[kTextLineBytes] = "kept";
    ReadTextLine(file.get(), buffer);
    EXPECT_STREQ(buffer, "kept");
}

} // namespace
