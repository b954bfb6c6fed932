/*
 * Checks the table of open locations, where a name in any letter case leads to one shared object.
 * OpenLocation needs a file in the location folder for a new entry, while FindOrCreateLocation can
 * make one without a file. Both add a holder, CloseLocation takes one away, and the entry goes
 * with the last.
 */
#include "core/io/Location.h"
#include "core/component/EngineReset.h"
#include "platform/TraceSink.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class LocationTest : public ::testing::Test {
protected:
    LocationTest() {
        ResetEngine();
        SetLocationFolder(folder.Path() / "game");
        folder.Write("game/Varn5.cd", std::string(5000, 'x'));
        folder.Write("game/Movie/Intro.bik", "bik");
        // Lies beside the game folder, so a name that climbed out would find a real file; a
        // refusal is then due to the name, not to a missing file.
        folder.Write("secret.txt", "outside");
        folder.MakeFolder("game/Folder");
    }
    ~LocationTest() override { ResetEngine(); }

    testing_support::TempFolder folder;
};

TEST_F(LocationTest, NamesAreComparedInUpperCase) {
    CPcLocation* mixed = OpenLocation("Varn5.Cd");
    ASSERT_NE(mixed, nullptr);
    EXPECT_STREQ(mixed->GetName(), "VARN5.CD");
    EXPECT_EQ(mixed->GetSize(), 5000u);
    EXPECT_EQ(mixed->GetFirstSector(), 0u);
    EXPECT_NE(mixed->GetFile(), nullptr);
    EXPECT_EQ(OpenLocation("varn5.cd"), mixed);
}

TEST_F(LocationTest, FilesAreFoundWithoutRegardToCaseInSubfolders) {
    CPcLocation* movie = OpenLocation("movie\\intro.BIK");
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->GetSize(), 3u);
}

TEST_F(LocationTest, FindOrCreateGivesTheOpenedLocationAndOpenGivesTheNamedOne) {
    CPcLocation* opened = OpenLocation("VARN5.CD");
    EXPECT_EQ(FindOrCreateLocation("varn5.cd"), opened);

    CPcLocation* named = FindOrCreateLocation("Movie\\Intro.bik");
    ASSERT_NE(named, nullptr);
    // No file is attached, although Movie/Intro.bik exists on disk.
    EXPECT_EQ(named->GetFile(), nullptr);
    EXPECT_EQ(named->GetSize(), 0u);
    EXPECT_EQ(OpenLocation("MOVIE\\INTRO.BIK"), named);

    CPcLocation* missing = FindOrCreateLocation("nothing.bik");
    ASSERT_NE(missing, nullptr);
    EXPECT_STREQ(missing->GetName(), "NOTHING.BIK");
    CloseLocation(missing);
}

TEST_F(LocationTest, NamesThatLeaveTheFolderOrDoNotFitAreRefused) {
    const std::string outside = (folder.Path() / "secret.txt").string();
    // The longest name that is accepted, leaving one character for a terminating zero; one
    // character more and the name is refused, not cut short.
    const std::string fits(kLocationNameSize - 1, 'a');
    const std::string tooLong(kLocationNameSize, 'a');
    folder.Write("game/" + fits, "a");
    const struct {
        std::string name;
        bool opens;
    } cases[] = {
        {outside, false},
        {"..\\secret.txt", false},
        {"Movie\\..\\..\\secret.txt", false},
        {"C:\\secret.txt", false},
        {"\\secret.txt", false},
        {"Folder", false},
        {"", false},
        {tooLong, false},
        {fits, true},
        {"missing.cd", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::TraceCapture trace;
        CPcLocation* location = OpenLocation(c.name.c_str());
        EXPECT_EQ(location != nullptr, c.opens);
        // Each refusal has to leave a trace message, and a successful open none.
        EXPECT_EQ(trace.Text().empty(), c.opens);
    }
    // No file is needed here, so the null comes from the length of the name.
    EXPECT_EQ(FindOrCreateLocation(tooLong.c_str()), nullptr);
    EXPECT_EQ(OpenLocation(nullptr), nullptr);
}

TEST_F(LocationTest, ALocationClosesWhenItsLastHolderClosesIt) {
    CPcLocation* first = OpenLocation("VARN5.CD");
    EXPECT_EQ(OpenLocation("Varn5.cd"), first);
    EXPECT_EQ(FindOrCreateLocation("VARN5.CD"), first);
    // With the file gone, a later open succeeds just as long as the table still has the entry.
    std::filesystem::remove(folder.Path() / "game" / "Varn5.cd");

    CloseLocation(first);
    CloseLocation(first);
    // Still held once: the name still gives the open location although the file is gone.
    EXPECT_EQ(OpenLocation("VARN5.CD"), first);
    // Three holds less two closes, plus the open above, makes two; these closes bring the count to
    // zero.
    CloseLocation(first);
    CloseLocation(first);
    EXPECT_EQ(OpenLocation("VARN5.CD"), nullptr);
}

TEST_F(LocationTest, ClosingWhatIsNotOpenChangesNothing) {
    CPcLocation* opened = OpenLocation("VARN5.CD");
    CPcLocation* named = FindOrCreateLocation("named.bik");
    CloseLocation(named);
    CloseLocation(nullptr);
    CPcLocation stranger(LocationName{}, nullptr);
    // This object is on the stack and not in the table, so closing it must neither delete it nor
    // disturb the real entries.
    CloseLocation(&stranger);
    EXPECT_EQ(OpenLocation("VARN5.CD"), opened);
}

TEST_F(LocationTest, LocationsAnswerNoInterface) {
    CPcLocation* location = OpenLocation("VARN5.CD");
    void* out = location;
    EXPECT_EQ(location->QueryInterface(0x1000100, &out), 0);
    // Unlike the device control, a location leaves the output pointer as it was.
    EXPECT_EQ(out, location);
}

} // namespace
