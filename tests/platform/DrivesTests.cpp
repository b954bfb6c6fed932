/*
 * Turns the text of a Unix mount table into lettered drives and resolves Windows paths against
 * them. The parser tests feed it hand-written tables, with a label folder built in a temporary
 * directory, and compare letters, types, labels and roots. The path tests install their own drive
 * table, so that lookups go to known folders and not to the host's mounts.
 */
#include "platform/Drives.h"
#include "platform/WindowsPath.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using platform::Drive;
using platform::DriveType;

// A by-label folder in the udev layout: each entry a link to a device node, named by its escaped label.
class MountTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write("dev/sr0", "");
        folder.Write("dev/sdb1", "");
        folder.Write("dev/vda", "");
        folder.MakeFolder("by-label");
        // The escaped \x20 must come back as a space. This link is relative and the next one
        // absolute, so a label has to be matched by the device its link leads to, not by the link
        // text.
        fs::create_symlink("../dev/sr0", folder.Path() / "by-label" / "Grey_Harbor\\x20Disc");
        fs::create_symlink(folder.Path() / "dev" / "sdb1", folder.Path() / "by-label" / "BACKUP");
    }

    std::string Device(const char* name) const { return (folder.Path() / "dev" / name).string(); }

    testing_support::TempFolder folder;
};

TEST_F(MountTableTest, AssignsLettersTypesAndLabels) {
    // The root / gets C although it comes late in the table; the rest take D onwards in table
    // order. The kernel file systems, tmpfs, the squashfs loop mount and the malformed line get no
    // letter. \040 is the octal escape for a space, and sr0 is mounted twice, so it shows up as
    // both D and H.
    const std::string mounts = "proc /proc proc rw 0 0\n"
                               "sysfs /sys sysfs rw 0 0\n"
                               "tmpfs /dev/shm tmpfs rw 0 0\n"
                               "cgroup /sys/fs/cgroup/cpu cgroup rw 0 0\n" +
                               Device("sr0") + " /media/cd\\040rom iso9660 ro 0 0\n" + Device("vda") +
                               " / ext4 rw 0 0\n"
                               "server:/export /mnt/nfs nfs4 rw 0 0\n"
                               "//host/share /mnt/smb cifs rw 0 0\n" +
                               Device("sdb1") +
                               " /mnt/backup ext4 rw 0 0\n"
                               "/dev/loop0 /snap/core/1 squashfs ro 0 0\n" +
                               Device("sr0") +
                               " /media/dvd udf ro 0 0\n"
                               "broken line\n";
    const std::vector<Drive> drives = platform::ParseMountTable(mounts, folder.Path() / "by-label");
    const struct {
        char letter;
        DriveType type;
        const char* label;
        const char* root;
    } expected[] = {
        {'C', DriveType::Fixed, "", "/"},
        {'D', DriveType::CdRom, "Grey_Harbor Disc", "/media/cd rom"},
        {'E', DriveType::Remote, "", "/mnt/nfs"},
        {'F', DriveType::Remote, "", "/mnt/smb"},
        {'G', DriveType::Fixed, "BACKUP", "/mnt/backup"},
        {'H', DriveType::CdRom, "Grey_Harbor Disc", "/media/dvd"},
    };
    ASSERT_EQ(drives.size(), std::size(expected));
    for (std::size_t i = 0; i < drives.size(); ++i) {
        SCOPED_TRACE(expected[i].letter);
        EXPECT_EQ(drives[i].letter, expected[i].letter);
        EXPECT_EQ(drives[i].type, expected[i].type);
        EXPECT_EQ(drives[i].label, expected[i].label);
        EXPECT_EQ(drives[i].root, expected[i].root);
    }
}

TEST_F(MountTableTest, RemountKeepsTheLetterAndStopsAtZ) {
    // /mnt/x is mounted twice; the later CD mount replaces the ext4 one but keeps its place, the
    // first after the root.
    std::string mounts = "/dev/a /mnt/x ext4 rw 0 0\n" + Device("sr0") + " /mnt/x iso9660 ro 0 0\n";
    for (int i = 0; i < 40; ++i) {
        mounts += "/dev/m" + std::to_string(i) + " /mnt/m" + std::to_string(i) + " ext4 rw 0 0\n";
    }
    mounts += "overlay / overlay rw 0 0\n";
    const std::vector<Drive> drives = platform::ParseMountTable(mounts, folder.Path() / "by-label");
    // With / and /mnt/x there are 42 mount points, but C to Z is only 24 letters: m0 to m21 get E
    // to Z and the other 18 are dropped.
    ASSERT_EQ(drives.size(), 24u);
    EXPECT_EQ(drives.front().root, "/");
    EXPECT_EQ(drives[1].root, "/mnt/x");
    EXPECT_EQ(drives[1].type, DriveType::CdRom);
    EXPECT_EQ(drives.back().letter, 'Z');
}

TEST(DriveTable, InstalledTableStandsInForTheHost) {
    platform::InstallDrives({{'Q', DriveType::CdRom, "Disc", "/nowhere"}});
    const auto drives = platform::CurrentDrives();
    ASSERT_EQ(drives.size(), 1u);
    EXPECT_EQ(drives[0].letter, 'Q');
    platform::ResetDrives();
    const auto host = platform::CurrentDrives();
    ASSERT_FALSE(host.empty());
    EXPECT_EQ(host[0].letter, 'C');
    EXPECT_EQ(host[0].root, "/");
}

// Installs three drives over a temporary folder; the root of E is a folder that is not created.
class WindowsPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write("c/Setup.txt", "c");
        folder.Write("cd/Movie/Intro.bik", "m");
        platform::InstallDrives({
            {'C', DriveType::Fixed, "", folder.Path() / "c"},
            {'D', DriveType::CdRom, "Grey_Harbor", folder.Path() / "cd"},
            {'E', DriveType::CdRom, "Gone", folder.Path() / "missing"},
        });
    }
    // The drive table is process-wide, so without this later tests would see the drives of this
    // fixture.
    void TearDown() override { platform::ResetDrives(); }

    testing_support::TempFolder folder;
};

TEST_F(WindowsPathTest, MapsDriveLetterPaths) {
    // Letters and names match without case and both separators work, yet the result has the
    // spelling found on disk. Refused are steps through .., drive-relative paths such as D:Movie,
    // doubled separators, share paths, unknown letters and a drive whose root is missing.
    const struct {
        const char* path;
        const char* expected; // below the temporary folder; null: not found
    } cases[] = {
        {"D:\\Movie\\Intro.bik", "cd/Movie/Intro.bik"},
        {"d:\\MOVIE\\intro.BIK", "cd/Movie/Intro.bik"},
        {"D:/Movie/Intro.bik", "cd/Movie/Intro.bik"},
        {"D:\\", "cd"},
        {"c:\\setup.txt", "c/Setup.txt"},
        {"D:\\Movie\\..\\..\\c\\Setup.txt", nullptr},
        {"D:Movie\\Intro.bik", nullptr},
        {"D:", nullptr},
        {"E:\\Intro.bik", nullptr},
        {"F:\\Intro.bik", nullptr},
        {"D:\\\\Movie\\Intro.bik", nullptr},
        {"\\\\server\\share\\Setup.txt", nullptr},
        {"Movie\\Intro.bik", nullptr},
        {"/Movie/Intro.bik", nullptr},
    };
    for (const auto& c : cases) {
        const auto found = platform::ResolveWindowsPath(c.path);
        if (c.expected == nullptr) {
            EXPECT_FALSE(found) << c.path;
        } else {
            ASSERT_TRUE(found) << c.path;
            EXPECT_EQ(*found, folder.Path() / c.expected) << c.path;
        }
    }
}

TEST_F(WindowsPathTest, RootedPathsUseTheDriveOfTheCurrentFolder) {
    folder.Write("cd/Movie/Deeper/x", "");
    // The current folder lies below the root of D, so a path with a leading backslash starts at
    // that root and not in Deeper.
    testing_support::ScopedCurrentFolder current(folder.Path() / "cd" / "Movie" / "Deeper");
    const auto found = platform::ResolveWindowsPath("\\movie\\intro.bik");
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, folder.Path() / "cd" / "Movie" / "Intro.bik");
    // Setup.txt exists only on C, and other drives are not tried.
    EXPECT_FALSE(platform::ResolveWindowsPath("\\Setup.txt"));
}

// The form alone decides: a letter with a colon, or a leading backslash. So c: passes here
// although a bare D: cannot be resolved.
TEST(WindowsPath, RecognisesWindowsForms) {
    for (const char* path : {"C:\\Games", "c:", "\\LanguageID.txt"}) {
        EXPECT_TRUE(platform::IsWindowsPath(path)) << path;
    }
    for (const char* path : {"", "Games\\Varn5", "1:\\x", "games", "/home/x\\LanguageID.txt"}) {
        EXPECT_FALSE(platform::IsWindowsPath(path)) << path;
    }
}

} // namespace
