/*
 * Runs CMemoryCardPC against real files in a temporary folder that is made the current one. A save
 * goes to a temporary file beside save.sav and then takes its place, so a failed write leaves the
 * old save intact. A load either fills the buffer from a complete file and returns 1, or zeroes it
 * and returns 0.
 */
#include "core/io/MemoryCard.h"
#include "platform/TraceSink.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr uint32_t kImageSize = 1264;

std::vector<uint8_t> Pattern(uint8_t seed) {
    std::vector<uint8_t> image(kImageSize);
    for (size_t i = 0; i < image.size(); ++i) {
        // Keeps the low byte: with seed 3 the values run 3, 10, 17, and at index 37 the sum 262
        // becomes 6. Two different seeds differ in every byte.
        image[i] = static_cast<uint8_t>(i * 7 + seed);
    }
    return image;
}

std::vector<uint8_t> FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, which no image-sized expectation
    // matches.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class MemoryCardTest : public ::testing::Test {
protected:
    void WriteSave(const std::string& name, const std::vector<uint8_t>& bytes) {
        folder.Write(name, std::string(bytes.begin(), bytes.end()));
    }

    testing_support::TempFolder folder;
    // Declared after folder because it uses its path; members are destroyed in reverse, so this
    // one ends before the folder does.
    testing_support::ScopedCurrentFolder current{folder.Path()};
    CMemoryCardPC card;
};

TEST_F(MemoryCardTest, SavedImageReadsBackByteForByte) {
    const std::vector<uint8_t> image = Pattern(3);
    EXPECT_EQ(card.Write(image.data(), kImageSize), 1);
    EXPECT_EQ(FileBytes(folder.Path() / "save.sav"), image);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "save.sav.tmp"));
    // The filler makes bytes that Read leaves alone stand out.
    std::vector<uint8_t> read(kImageSize, 0xEE);
    EXPECT_EQ(card.Read(read.data(), kImageSize, nullptr), 1);
    EXPECT_EQ(read, image);

    // The second write has to replace an existing file, which the first did not.
    const std::vector<uint8_t> second = Pattern(90);
    EXPECT_EQ(card.Write(second.data(), kImageSize), 1);
    EXPECT_EQ(card.Read(read.data(), kImageSize, nullptr), 1);
    EXPECT_EQ(read, second);
}

TEST_F(MemoryCardTest, MissingOrShortFileReadsAsTheEmptyCard) {
    const struct {
        const char* name;
        std::optional<size_t> fileSize;
        const char* reason;
    } cases[] = {{"missing", std::nullopt, "No such file or directory"},
                 {"1000 bytes", 1000, "shorter than the image"},
                 {"empty", 0, "shorter than the image"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(folder.Path() / "save.sav");
        if (c.fileSize) {
            WriteSave("save.sav", std::vector<uint8_t>(*c.fileSize, 0x5A));
        }
        platform::TraceCapture trace;
        std::vector<uint8_t> read(kImageSize, 0xEE);
        EXPECT_EQ(card.Read(read.data(), kImageSize, nullptr), 0);
        // Even the 1000 bytes that are present must not come through: no 0x5A and no 0xEE may
        // remain.
        EXPECT_EQ(read, std::vector<uint8_t>(kImageSize, 0));
        EXPECT_NE(trace.Text().find(std::string("save.sav: ") + c.reason + ", the card reads as empty"),
                  std::string::npos)
            << trace.Text();
    }
}

TEST_F(MemoryCardTest, FailedSaveKeepsThePreviousOne) {
    const std::vector<uint8_t> old = Pattern(1);
    WriteSave("save.sav", old);
    // The temporary file cannot be made where a folder of its name is.
    folder.MakeFolder("save.sav.tmp");
    platform::TraceCapture trace;
    const std::vector<uint8_t> image = Pattern(2);
    EXPECT_EQ(card.Write(image.data(), kImageSize), 0);
    EXPECT_EQ(FileBytes(folder.Path() / "save.sav"), old);
    // Cleaning up after the failure has to spare a folder the card did not make.
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "save.sav.tmp"));
    EXPECT_NE(trace.Text().find("the previous save is kept"), std::string::npos);
}

TEST_F(MemoryCardTest, SaveOfAnotherCaseIsReadAndReplacedAndALeftoverTemporaryIsOverwritten) {
    const std::vector<uint8_t> old = Pattern(5);
    WriteSave("SAVE.SAV", old);
    WriteSave("SAVE.SAV.tmp", {1, 2, 3});
    std::vector<uint8_t> read(kImageSize);
    EXPECT_EQ(card.Read(read.data(), kImageSize, nullptr), 1);
    EXPECT_EQ(read, old);
    const std::vector<uint8_t> image = Pattern(6);
    EXPECT_EQ(card.Write(image.data(), kImageSize), 1);
    // The existing spelling is kept for the save and its temporary file, so no second save.sav
    // appears beside it. The checks need a file system that tells SAVE.SAV from save.sav.
    EXPECT_EQ(FileBytes(folder.Path() / "SAVE.SAV"), image);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "save.sav"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "SAVE.SAV.tmp"));
}

TEST_F(MemoryCardTest, SaveIsWrittenIntoAFreshFileNeverThroughALinkAtTheTemporaryName) {
    const std::vector<uint8_t> outside = Pattern(7);
    WriteSave("elsewhere.bin", outside);
    std::filesystem::create_symlink(folder.Path() / "elsewhere.bin", folder.Path() / "save.sav.tmp");
    const std::vector<uint8_t> image = Pattern(8);
    EXPECT_EQ(card.Write(image.data(), kImageSize), 1);
    EXPECT_EQ(FileBytes(folder.Path() / "save.sav"), image);
    // Reading through a link would also give the right bytes, so the link itself is tested for.
    EXPECT_FALSE(std::filesystem::is_symlink(folder.Path() / "save.sav"));
    EXPECT_EQ(FileBytes(folder.Path() / "elsewhere.bin"), outside);
    // symlink_status looks at the link itself; a plain exists on the path would follow it to its
    // target.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(folder.Path() / "save.sav.tmp")));
}

TEST_F(MemoryCardTest, ReservedOperationsDoNothing) {
    card.Reserved3();
    card.Reserved4();
    EXPECT_EQ(card.Reserved5(0), 0);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "save.sav"));
}

} // namespace
