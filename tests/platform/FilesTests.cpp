/*
 * Looks names up below a folder without regard to case, and reads whole files under a size limit.
 * The lookup tests search one temporary folder and use a second one as the target of links that
 * lead out of it; a hit is the real path on disk. The reading tests pin down the status for each
 * kind of failure and check that a failed read leaves the caller's buffer alone.
 */
#include "platform/Files.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using platform::FindInFolder;
using platform::ReadStatus;
using platform::ReadWholeFile;

class FindInFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write("Movie/Intro.BIK", "m");
        folder.Write("Movie/Deep/Sub/Clip.bik", "c");
        // Both spellings exist, so the fixture needs a file system that tells case apart.
        folder.Write("Data", "upper");
        folder.Write("data", "lower");
        outside.Write("secret.txt", "s");
    }

    testing_support::TempFolder folder;
    testing_support::TempFolder outside;
};

TEST_F(FindInFolderTest, MatchesComponentsWithoutCase) {
    // An exact name wins over a caseless one. DATA has no exact match, and D (0x44) sorts before d
    // (0x64), so it finds Data.
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"Movie\\Intro.BIK", "Movie/Intro.BIK"},
        {"movie\\intro.bik", "Movie/Intro.BIK"},
        {"MOVIE/INTRO.bik", "Movie/Intro.BIK"},
        {"movie\\deep/SUB\\clip.BIK", "Movie/Deep/Sub/Clip.bik"},
        {"movie", "Movie"},
        {"data", "data"},
        {"Data", "Data"},
        {"DATA", "Data"}, // no exact match: the first in byte order
    };
    for (const auto& c : cases) {
        const auto found = FindInFolder(folder.Path(), c.name);
        ASSERT_TRUE(found) << c.name;
        EXPECT_EQ(*found, folder.Path() / c.expected) << c.name;
    }
}

TEST_F(FindInFolderTest, RefusesNamesThatLeaveTheFolder) {
    // Besides rooted paths and dot steps, these hold empty components, a trailing separator, a
    // step below the plain file Data, and a colon inside a name.
    const char* refused[] = {
        "",        "\\Movie\\Intro.bik", "/Movie/Intro.bik", "C:\\Movie\\Intro.bik",    "C:Movie",
        "..",      "Movie\\..\\Data",    ".\\Data",          "Movie\\\\Intro.bik",      "Movie\\",
        "Missing", "Movie\\Missing.bik", "Data\\x",          "Movie\\Intro.bik:stream",
    };
    for (const char* name : refused) {
        EXPECT_FALSE(FindInFolder(folder.Path(), name)) << name;
    }
    // The length 6 keeps the zero byte and the x; cut at the zero, the name would be Data, which
    // exists.
    const std::string withZero("Data\0x", 6);
    EXPECT_FALSE(FindInFolder(folder.Path(), withZero));
    EXPECT_FALSE(FindInFolder(folder.Path() / "none", "Data"));
}

TEST_F(FindInFolderTest, FollowsLinksOnlyInsideTheFolder) {
    fs::create_symlink(outside.Path() / "secret.txt", folder.Path() / "Escape.txt");
    fs::create_directory_symlink(outside.Path(), folder.Path() / "Out");
    fs::create_symlink(folder.Path() / "Movie" / "Intro.BIK", folder.Path() / "Alias.bik");
    fs::create_symlink(folder.Path() / "nowhere", folder.Path() / "Dangling");
    EXPECT_FALSE(FindInFolder(folder.Path(), "escape.txt"));
    EXPECT_FALSE(FindInFolder(folder.Path(), "Out\\secret.txt"));
    EXPECT_FALSE(FindInFolder(folder.Path(), "Dangling"));
    const auto alias = FindInFolder(folder.Path(), "ALIAS.BIK");
    ASSERT_TRUE(alias);
    // A link that stays inside is followed, and the result names its target, not the link.
    EXPECT_EQ(*alias, folder.Path() / "Movie" / "Intro.BIK");
    // A folder reached through a link is itself the boundary.
    const auto inside = FindInFolder(folder.Path() / "Out", "SECRET.TXT");
    ASSERT_TRUE(inside);
    EXPECT_EQ(*inside, outside.Path() / "secret.txt");
}

TEST(ReadWholeFile, ReportsEveryOutcome) {
    testing_support::TempFolder folder;
    const auto file = folder.Write("file.bin", std::string("ab\0cd", 5));
    const auto empty = folder.Write("empty.bin", "");
    std::vector<std::uint8_t> bytes{9};

    // The limit is inclusive: five bytes fit a limit of 5, and an empty file fits 0 and clears the
    // old content.
    EXPECT_EQ(ReadWholeFile(file, 5, bytes), ReadStatus::Ok);
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{'a', 'b', 0, 'c', 'd'}));
    EXPECT_EQ(ReadWholeFile(empty, 0, bytes), ReadStatus::Ok);
    EXPECT_TRUE(bytes.empty());

    bytes = {9};
    EXPECT_EQ(ReadWholeFile(file, 4, bytes), ReadStatus::TooLarge);
    EXPECT_EQ(ReadWholeFile(folder.Path() / "missing", 100, bytes), ReadStatus::NotFound);
    EXPECT_EQ(ReadWholeFile(folder.Path(), 100, bytes), ReadStatus::Failed);
    EXPECT_EQ(bytes, std::vector<std::uint8_t>{9}) << "a failed read leaves the output alone";
}

TEST(ReadWholeFile, ReadsKernelTablesThatReportNoSize) {
    std::vector<std::uint8_t> bytes;
    // The reported size is 0, so the reader has to go on to the end of the data and hold the limit
    // against the bytes it gets.
    ASSERT_EQ(ReadWholeFile("/proc/self/mounts", 1 << 22, bytes), ReadStatus::Ok);
    EXPECT_FALSE(bytes.empty());
    EXPECT_EQ(ReadWholeFile("/proc/self/mounts", 1, bytes), ReadStatus::TooLarge);
}

TEST(ReadWholeFile, ReportsAShortRead) {
    // Attribute files of sysfs claim a size of a whole page but hold a few bytes.
    const fs::path attribute = "/sys/devices/system/cpu/online";
    std::error_code error;
    if (!fs::is_regular_file(attribute, error) || fs::file_size(attribute, error) < 64) {
        GTEST_SKIP() << "no sysfs attribute file here";
    }
    std::vector<std::uint8_t> bytes;
    // The limit of 1 MiB is well above a page, so the failure comes from the data ending before
    // the claimed size.
    EXPECT_EQ(ReadWholeFile(attribute, 1 << 20, bytes), ReadStatus::Failed);
}

} // namespace
