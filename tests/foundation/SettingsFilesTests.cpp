/*
 * Tests two lookups of CKNAppSettings against a made-up registry and made-up drives backed by
 * temporary folders. The language lookup takes the installation folder from the registry, finds
 * the language file there without regard to case, and returns the number whose string matches, or
 * -1. The disc lookup goes through the installed drives and returns the root of a matching CD-ROM
 * drive, or an empty string. The registry text must be installed before a language lookup, as the
 * helper does.
 */
#include "foundation/util/AppSettings.h"
#include "tests/foundation/SettingsFixture.h"
#include "tests/support/TempFolder.h"

namespace {

using platform::DriveType;

// Keys are numbers read up to the first other character, so \"07\" gives 7 and \"12abc\" gives 12.
// English appears under two keys to show which one wins, and one value is not a string.
constexpr const char* kLanguages = "// language numbers\n"
                                   "2 = \"Deutsch\" ;\n"
                                   "9 = \"English\" ;\n"
                                   "07 = \"Espanol\" ;\n"
                                   "12abc = \"Francais\" ;\n"
                                   "3 = 4 ;\n"
                                   "10 = \"english\" ;\n";

// A drive C: standing in a temporary folder, holding the installation and the language file.
class LanguageTest : public RegistryFixture {
protected:
    void SetUp() override {
        RegistryFixture::SetUp();
        // The name on disk differs in case from the one requested, so a plain open on a
        // case-sensitive host would miss it.
        folder.Write("c/Games/Varn5/languageid.TXT", kLanguages);
        folder.Write("c/LanguageID.txt", "5 = \"Root\" ;\n");
        // The first entry lacks its closing semicolon, which makes the lookup fail even for the
        // well-formed second entry.
        folder.Write("c/Broken/LanguageID.txt", "1 = \"English\"\n2 = \"Deutsch\" ;\n");
        platform::InstallDrives({{'C', DriveType::Fixed, "", folder.Path() / "c"}});
    }

    static std::int32_t Lookup(const std::string& installedFolder, const char* language,
                               const char* file = "LanguageID.txt") {
        std::string escaped;
        // Backslashes are doubled because the registry text treats a single one as an escape.
        for (const char c : installedFolder) {
            escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
        }
        InstallRegistry(std::string(kInstallKey) + "\"InstalledFolder\"=\"" + escaped + "\"\n");
        return CKNAppSettings("604").LookupLanguageId(file, language);
    }

    testing_support::TempFolder folder;
};

TEST_F(LanguageTest, FindsTheNumberOfALanguage) {
    // One trailing backslash on the folder is optional, but two make the lookup fail. Subfolders
    // are not searched, so \"C:\\Games\\\" finds nothing, and D: is not among the installed
    // drives.
    const struct {
        const char* folder;
        const char* language;
        std::int32_t expected;
    } cases[] = {
        {"C:\\Games\\Varn5\\", "Deutsch", 2},
        {"C:\\Games\\Varn5", "Deutsch", 2},
        {"c:\\GAMES\\varn5\\", "deutsch", 2},
        {"C:\\Games\\Varn5\\", "ENGLISH", 10}, // "10" comes before "9" in name order
        {"C:\\Games\\Varn5\\", "Espanol", 7},
        {"C:\\Games\\Varn5\\", "Francais", 12},
        {"C:\\Games\\Varn5\\", "Klingon", -1},
        {"C:\\Games\\Varn5\\", "4", -1}, // values other than strings are passed over
        {"C:\\Games\\Varn5\\\\", "Deutsch", -1},
        {"C:\\Games\\", "Deutsch", -1},
        {"C:\\Broken\\", "Deutsch", -1},
        {"D:\\Games\\Varn5\\", "Deutsch", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Lookup(c.folder, c.language), c.expected) << c.folder << " " << c.language;
    }
    EXPECT_EQ(Lookup("C:\\Games\\Varn5\\", "Deutsch", "Missing.txt"), -1);
    EXPECT_EQ(Lookup("C:\\Games\\Varn5\\", "Deutsch", "..\\LanguageID.txt"), -1);
}

TEST_F(LanguageTest, EmptyFolderMeansTheRootOfTheCurrentDrive) {
    // The current folder has a language file of its own without a \"Root\" entry, so the result 5
    // proves that the file in the drive's root was read.
    testing_support::ScopedCurrentFolder current(folder.Path() / "c" / "Games" / "Varn5");
    EXPECT_EQ(Lookup("", "root"), 5);
}

TEST_F(LanguageTest, HostFoldersAreSearchedWithoutCase) {
    EXPECT_EQ(Lookup((folder.Path() / "c" / "Games" / "Varn5").string(), "Deutsch"), 2);
    EXPECT_EQ(Lookup((folder.Path() / "c" / "Games" / "Varn5").string() + "/", "Deutsch"), 2);
    EXPECT_EQ(Lookup((folder.Path() / "c" / "Games").string(), "Deutsch"), -1);
    // A relative folder is resolved against the current folder, here the one that stands for the
    // drive.
    testing_support::ScopedCurrentFolder current(folder.Path() / "c");
    EXPECT_EQ(Lookup("Games/Varn5", "Deutsch"), 2);
}

TEST_F(LanguageTest, WithoutInstallationKeyTheFolderIsEmpty) {
    // No registry text is installed here, and the lookup still reaches the file in the root.
    testing_support::ScopedCurrentFolder current(folder.Path() / "c" / "Games");
    EXPECT_EQ(CKNAppSettings("604").LookupLanguageId("LanguageID.txt", "Root"), 5);
}

class DiscTest : public RegistryFixture {
protected:
    testing_support::TempFolder folder;
};

TEST_F(DiscTest, FindsOnlyCdRomDrivesWithTheLabel) {
    const auto root = folder.MakeFolder("root");
    platform::InstallDrives({
        {'J', DriveType::CdRom, "Grey_Harbor", root},
        {'C', DriveType::Fixed, "Grey_Harbor", root},
        {'E', DriveType::Remote, "Grey_Harbor", root},
        {'F', DriveType::Removable, "GREY_HARBOR", root},
        {'G', DriveType::CdRom, "Grey_Harbor2", root},
        {'H', DriveType::CdRom, "grey_harbor", folder.Path() / "missing"},
        {'I', DriveType::CdRom, "GREY_harbor", root},
    });
    const CKNAppSettings settings("604");
    EXPECT_EQ(settings.FindCDDriveByLabel("Grey_Harbor"), "I:\\");
    EXPECT_EQ(settings.FindCDDriveByLabel("Other"), "");
}

TEST_F(DiscTest, NoDiscGivesAnEmptyRoot) {
    const auto root = folder.MakeFolder("root");
    // Built before the drives are installed and used across both sets, so the drives have to be
    // looked up at each call.
    const CKNAppSettings settings("604");
    platform::InstallDrives({
        {'C', DriveType::Fixed, "Grey_Harbor", root},
        {'D', DriveType::Remote, "Grey_Harbor", root},
        {'E', DriveType::CdRom, "", root},
    });
    EXPECT_EQ(settings.FindCDDriveByLabel("Grey_Harbor"), "");
    platform::InstallDrives({});
    EXPECT_EQ(settings.FindCDDriveByLabel("Grey_Harbor"), "");
}

} // namespace
