/*
 * Checks that LoadGammaTables fills the shared red, green and blue tables from a file in the
 * current folder, or with the identity when the file is missing or has the wrong size. The tables
 * are global, so the fixture overwrites them before each test and moves into an empty temporary
 * folder; what a test finds afterwards was put there by its own load.
 */
#include "graphics/GammaTables.h"
#include "platform/TraceSink.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_support::ScopedCurrentFolder;
using testing_support::TempFolder;

// A gamma file: 12 unused bytes before each table; table t maps i to (i + 1 + t) & 255.
std::string GammaFile() {
    std::string bytes;
    for (int table = 0; table < 3; ++table) {
        bytes.append(12, '\x7F');
        for (int i = 0; i < 256; ++i) {
            // The mask wraps the top entries: in table 0, i = 255 gives 256 & 255 = 0. The whole
            // file is 3 * (12 + 256) = 804 bytes.
            bytes.push_back(static_cast<char>((i + 1 + table) & 255));
        }
    }
    return bytes;
}

class Gamma : public ::testing::Test {
protected:
    Gamma() {
        // Tables that neither the identity nor the test file hold.
        GetGammaTables().red.fill(200);
        GetGammaTables().green.fill(200);
        GetGammaTables().blue.fill(200);
    }

    static bool IsIdentity() {
        const GammaTables& t = GetGammaTables();
        for (int i = 0; i < 256; ++i) {
            if (t.red[i] != i || t.green[i] != i || t.blue[i] != i) {
                return false;
            }
        }
        return true;
    }

    // Must be declared before current, whose initialiser reads its path; current is also destroyed
    // first.
    TempFolder folder;
    ScopedCurrentFolder current{folder.Path()};
};

TEST_F(Gamma, MissingFileGivesIdentityTables) {
    platform::TraceCapture trace;
    LoadGammaTables();
    EXPECT_TRUE(IsIdentity());
    EXPECT_EQ(trace.Text(), "");
}

TEST_F(Gamma, FileFillsRedGreenAndBlueInOrder) {
    folder.Write("gammasettings.BIN", GammaFile());
    LoadGammaTables();
    const GammaTables& t = GetGammaTables();
    EXPECT_EQ(t.red[0], 1);
    EXPECT_EQ(t.green[0], 2);
    EXPECT_EQ(t.blue[0], 3);
    EXPECT_EQ(t.red[255], 0);
    EXPECT_EQ(t.blue[254], 1);
}

TEST_F(Gamma, FilesOfAnyOtherSizeAreRefused) {
    const std::string whole = GammaFile();
    // One byte short (803), one byte long (805) and empty. Unlike a missing file, which loads
    // silently, these leave a trace message.
    for (const std::string& bytes : {whole.substr(0, 803), whole + '\0', std::string()}) {
        folder.Write("GammaSettings.bin", bytes);
        platform::TraceCapture trace;
        LoadGammaTables();
        EXPECT_TRUE(IsIdentity()) << bytes.size();
        EXPECT_NE(trace.Text().find("GammaSettings.bin refused"), std::string::npos) << bytes.size();
    }
}

} // namespace
