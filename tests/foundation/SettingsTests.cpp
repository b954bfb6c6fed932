/*
 * Each test installs a registry built from registry-file text, then constructs CKNAppSettings for
 * an application key and checks what its getters report. Line, Text and Dword turn values into the
 * lines that InstallRegistry parses, and a bracketed key line decides where the values after it
 * belong. So the order matters twice: a key line comes before its values, and the registry is
 * installed before the settings object is built. Most checks concern the edges: missing keys,
 * wrong value types, malformed GUIDs, bounded counts and numbering gaps.
 */
#include "foundation/util/AppSettings.h"
#include "platform/TraceSink.h"
#include "tests/foundation/SettingsFixture.h"

#include <cstdio>

namespace {

// Both GUIDs are written with braces and upper-case hex digits because the tests compare them with
// the exact text that ToString returns.
constexpr const char* kKeyboard = "{6F1D2B61-D5A0-11CF-BFC7-444553540000}";
constexpr const char* kPad = "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}";

// The data is inserted without quotes, so the caller chooses the value's type by wrapping it in
// Text or Dword. Line("Video_Width", Dword(640)) yields "Video_Width"=dword:00000280.
std::string Line(const std::string& name, const std::string& data) {
    return "\"" + name + "\"=" + data + "\n";
}
// Nothing is escaped here. A backslash must arrive already doubled for the registry-file syntax,
// which makes four in a C++ literal; the folder in ReadsEverySetting reads back with single ones.
std::string Text(const std::string& text) {
    return "\"" + text + "\"";
}
// The cast lets negative numbers through as their 32-bit pattern: -1 becomes dword:ffffffff. The
// text takes 14 characters and a terminator, which fits the 16-byte buffer.
std::string Dword(int value) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "dword:%08x", static_cast<unsigned>(value));
    return digits;
}

using SettingsTest = RegistryFixture;

TEST_F(SettingsTest, ReadsEverySetting) {
    // The second key line ends the first key's values: the four application values go under the
    // installation key, and everything from Video_Device on goes under the device key.
    InstallRegistry(
        std::string(kInstallKey) + Line("AppInstalled", Dword(1)) + Line("ApplicationName", Text("Varn5")) +
        Line("CurrentLanguage", Text("English")) + Line("InstalledFolder", Text("C:\\\\Games\\\\Varn5\\\\")) +
        kDeviceKey + Line("Video_Device", Text(kPad)) + Line("Video_Driver", Text(kKeyboard)) +
        Line("Video_Width", Dword(640)) + Line("Video_Height", Dword(480)) + Line("Video_Depth", Dword(16)) +
        Line("Video_Windowed", Dword(2)) + Line("Video_FSAA", Dword(0)) + Line("Input_Key1", Dword(0x1C)) +
        Line("Input_Device1", Dword(0)) + Line("Input_Key2", Dword(-1)) + Line("Input_Device2", Dword(1)) +
        Line("Input_GUIDCount", Dword(1)) + Line("Input_GUID1", Text(kKeyboard)) +
        Line("Input_GUID1Type", Dword(18)));
    const CKNAppSettings settings("604");
    EXPECT_TRUE(settings.IsAppInstalled());
    EXPECT_TRUE(settings.HasDeviceSettings());
    EXPECT_EQ(settings.GetApplicationName(), "Varn5");
    EXPECT_EQ(settings.GetCurrentLanguage(), "English");
    EXPECT_EQ(settings.GetInstalledFolder(), "C:\\Games\\Varn5\\");
    EXPECT_EQ(settings.GetVideoDevice().ToString(), kPad);
    EXPECT_EQ(settings.GetVideoDriver().ToString(), kKeyboard);

    std::int32_t width = 0, height = 0, depth = 0;
    settings.GetVideoMode(width, height, depth);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_EQ(depth, 16);
    // The flags start at the opposite of what is expected, so a getter that left one unwritten
    // would fail. Video_Windowed is 2 here, which must still read as true.
    bool fsaa = true, useDefault = true, windowed = false;
    settings.GetVideoFlags(fsaa, useDefault, windowed);
    EXPECT_FALSE(fsaa);
    EXPECT_FALSE(useDefault);
    EXPECT_TRUE(windowed);

    std::int32_t key = 0, device = 0;
    // Indexes count from 0 while the value names count from 1, so index 1 is the pair Input_Key2
    // and Input_Device2. The stored ffffffff comes back as -1, a valid key value and not a sign of
    // failure.
    ASSERT_TRUE(settings.GetInputKey(1, key, device));
    EXPECT_EQ(key, -1);
    EXPECT_EQ(device, 1);
    // With two pairs stored, 2 is the first index past the end.
    for (const std::int32_t outside : {-1, 2}) {
        EXPECT_FALSE(settings.GetInputKey(outside, key, device));
    }
    CKNGUID guid;
    std::int32_t type = 0;
    // The same shift applies to GUIDs: index 0 is Input_GUID1. The count is asserted first because
    // the checks after it make sense only with one entry.
    ASSERT_EQ(settings.GetInputGuidCount(), 1);
    ASSERT_TRUE(settings.GetInputGuid(0, guid, type));
    EXPECT_EQ(guid.ToString(), kKeyboard);
    EXPECT_EQ(type, 18);
    for (const std::int32_t outside : {-1, 1}) {
        EXPECT_FALSE(settings.GetInputGuid(outside, guid, type));
    }
}

TEST_F(SettingsTest, MissingKeysLeaveEverythingEmpty) {
    // The registry is not empty: it holds a width under 605, which must not leak into the settings
    // for 604.
    InstallRegistry("[HKEY_LOCAL_MACHINE\\Software\\OLM\\605]\n" + Line("Video_Width", Dword(640)));
    const CKNAppSettings settings("604");
    EXPECT_FALSE(settings.IsAppInstalled());
    EXPECT_FALSE(settings.HasDeviceSettings());
    EXPECT_EQ(settings.GetApplicationName(), "");
    EXPECT_EQ(settings.GetInstalledFolder(), "");
    std::int32_t width = 1, height = 1, depth = 1;
    settings.GetVideoMode(width, height, depth);
    // All three start at 1, so a zero sum shows that the getter overwrites its outputs even when
    // there is nothing to read.
    EXPECT_EQ(width + height + depth, 0);
    bool fsaa = true, useDefault = false, windowed = true;
    settings.GetVideoFlags(fsaa, useDefault, windowed);
    EXPECT_FALSE(fsaa);
    // Without a device key both video GUIDs are zero, and that counts as asking for the default
    // device.
    EXPECT_TRUE(useDefault);
    EXPECT_FALSE(windowed);
    std::int32_t key = 0, device = 0;
    EXPECT_FALSE(settings.GetInputKey(0, key, device));
    EXPECT_EQ(settings.GetInputGuidCount(), 0);
}

// AppInstalled is present but 0, which must read the same as absent. HasDeviceSettings depends on
// the device key, so an installation key does not turn it on.
TEST_F(SettingsTest, InstallationKeyAloneGivesNoDeviceSettings) {
    InstallRegistry(std::string(kInstallKey) + Line("AppInstalled", Dword(0)) +
                    Line("ApplicationName", Dword(5)));
    const CKNAppSettings settings("604");
    EXPECT_FALSE(settings.IsAppInstalled());
    EXPECT_EQ(settings.GetApplicationName(), "") << "a DWORD is no string";
    EXPECT_FALSE(settings.HasDeviceSettings());
}

TEST_F(SettingsTest, KeyPairsStopAtTheFirstIncompletePair) {
    const struct {
        const char* what;
        std::string lines;
        std::int32_t pairs;
    } cases[] = {
        {"second device missing",
         Line("Input_Key1", Dword(1)) + Line("Input_Device1", Dword(0)) + Line("Input_Key2", Dword(2)) +
             Line("Input_Key3", Dword(3)) + Line("Input_Device3", Dword(0)),
         1},
        {"device of another type", Line("Input_Key1", Dword(1)) + Line("Input_Device1", Text("0")), 0},
        {"numbering starts at 1", Line("Input_Key0", Dword(1)) + Line("Input_Device0", Dword(0)), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InstallRegistry(kDeviceKey + c.lines);
        const CKNAppSettings settings("604");
        std::int32_t key = 0, device = 0;
        // For a case with no pairs this asks for index -1, which must fail too; hence the expected
        // value is c.pairs > 0 and not plain true.
        EXPECT_EQ(settings.GetInputKey(c.pairs - 1, key, device), c.pairs > 0);
        EXPECT_FALSE(settings.GetInputKey(c.pairs, key, device));
    }
}

// Of 300 complete pairs the first 256 are kept. Each key value equals its number, so index 255
// must return 256, and index 256 must fail although Input_Key257 exists.
TEST_F(SettingsTest, KeyTableHoldsAtMost256Pairs) {
    std::string lines = kDeviceKey;
    for (int i = 1; i <= 300; ++i) {
        lines += Line("Input_Key" + std::to_string(i), Dword(i)) +
                 Line("Input_Device" + std::to_string(i), Dword(0));
    }
    InstallRegistry(lines);
    const CKNAppSettings settings("604");
    std::int32_t key = 0, device = 0;
    ASSERT_TRUE(settings.GetInputKey(255, key, device));
    EXPECT_EQ(key, 256);
    EXPECT_FALSE(settings.GetInputKey(256, key, device));
}

// Entry 2 has no type and is dropped, so entry 3 moves up to index 1 with type 20. Entry 4 is
// complete but lies beyond the stored count of 3 and is not read. That leaves two.
TEST_F(SettingsTest, GuidEntriesWithoutTypeAreSkipped) {
    InstallRegistry(kDeviceKey + Line("Input_GUIDCount", Dword(3)) + Line("Input_GUID1", Text(kKeyboard)) +
                    Line("Input_GUID1Type", Dword(18)) + Line("Input_GUID2", Text(kPad)) +
                    Line("Input_GUID3", Text(kPad)) + Line("Input_GUID3Type", Dword(20)) +
                    Line("Input_GUID4", Text(kPad)) + Line("Input_GUID4Type", Dword(21)));
    const CKNAppSettings settings("604");
    ASSERT_EQ(settings.GetInputGuidCount(), 2);
    CKNGUID guid;
    std::int32_t type = 0;
    ASSERT_TRUE(settings.GetInputGuid(1, guid, type));
    EXPECT_EQ(guid.ToString(), kPad);
    EXPECT_EQ(type, 20);
}

// The stored count is an upper limit, not a promise: a negative one gives no entries, and
// 0x7FFFFFFF with two entries present gives two. The last case tests the cap only while
// kMaxInputGuids stays below the 300 entries it lists.
TEST_F(SettingsTest, GuidCountIsBounded) {
    const struct {
        const char* what;
        int count;
        int listed;
        std::int32_t expected;
    } cases[] = {
        {"all bits set reads as negative", -1, 2, 0},
        {"negative", -5, 2, 0},
        {"huge count, two listed", 0x7FFFFFFF, 2, 2},
        {"more listed than the bound", 300, 300, CKNAppSettings::kMaxInputGuids},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string lines = kDeviceKey + Line("Input_GUIDCount", Dword(c.count));
        for (int i = 1; i <= c.listed; ++i) {
            lines += Line("Input_GUID" + std::to_string(i), Text(kPad)) +
                     Line("Input_GUID" + std::to_string(i) + "Type", Dword(i));
        }
        InstallRegistry(lines);
        const CKNAppSettings settings("604");
        EXPECT_EQ(settings.GetInputGuidCount(), c.expected);
    }
}

TEST_F(SettingsTest, DefaultDeviceNeedsBothGuidsZero) {
    const std::string zero = "{00000000-0000-0000-0000-000000000000}";
    const struct {
        const char* what;
        std::string lines;
        bool useDefault;
    } cases[] = {
        {"both zero", Line("Video_Device", Text(zero)) + Line("Video_Driver", Text(zero)), true},
        {"both missing", "", true},
        {"device set", Line("Video_Device", Text(kPad)) + Line("Video_Driver", Text(zero)), false},
        {"driver set", Line("Video_Device", Text(zero)) + Line("Video_Driver", Text(kPad)), false},
        {"malformed device reads as zero", Line("Video_Device", Text("{not a guid}")), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InstallRegistry(kDeviceKey + c.lines);
        const CKNAppSettings settings("604");
        // Starting from the opposite of the expected answer makes an unwritten output fail in both
        // directions.
        bool fsaa = false, useDefault = !c.useDefault, windowed = false;
        settings.GetVideoFlags(fsaa, useDefault, windowed);
        EXPECT_EQ(useDefault, c.useDefault);
    }
}

TEST_F(SettingsTest, MalformedGuidsReadAsZero) {
    // The capture has to exist before the settings are built, or messages about malformed values
    // could pass unrecorded.
    platform::TraceCapture capture;
    InstallRegistry(kDeviceKey + Line("Video_Device", Text("6F1D2B61-D5A0-11CF-BFC7-444553540000")) +
                    Line("Video_Driver", Text("")) + Line("Input_GUIDCount", Dword(2)) +
                    Line("Input_GUID1", Text("{6F1D2B61-D5A0-11CF-BFC7-44455354000Z}")) +
                    Line("Input_GUID1Type", Dword(18)) + Line("Input_GUID2", Text(kPad)) +
                    Line("Input_GUID2Type", Dword(20)));
    const CKNAppSettings settings("604");
    EXPECT_EQ(settings.GetVideoDevice(), CKNGUID());
    EXPECT_EQ(settings.GetVideoDriver(), CKNGUID());
    ASSERT_EQ(settings.GetInputGuidCount(), 2);
    CKNGUID guid;
    std::int32_t type = 0;
    ASSERT_TRUE(settings.GetInputGuid(0, guid, type));
    // A malformed GUID keeps its entry, with a zero GUID and its own type, so the next one stays
    // at index 1. A missing type, in contrast, removes the entry and shifts the rest.
    EXPECT_EQ(guid, CKNGUID());
    EXPECT_EQ(type, 18);
    ASSERT_TRUE(settings.GetInputGuid(1, guid, type));
    EXPECT_EQ(guid.ToString(), kPad);
    EXPECT_NE(capture.Text().find("Video_Device"), std::string::npos);
    EXPECT_NE(capture.Text().find("Input_GUID1"), std::string::npos);
    EXPECT_EQ(capture.Text().find("Video_Driver"), std::string::npos) << "a missing value is no fault";
}

TEST_F(SettingsTest, LongStringsReadAsEmpty) {
    // 255 characters is the longest text accepted. One more, or 100000, gives an empty string and
    // not a shortened one.
    const std::string longest(255, 'a');
    InstallRegistry(std::string(kInstallKey) + Line("ApplicationName", Text(longest)) +
                    Line("CurrentLanguage", Text(std::string(256, 'b'))) +
                    Line("InstalledFolder", Text(std::string(100000, 'c'))));
    const CKNAppSettings settings("604");
    EXPECT_EQ(settings.GetApplicationName(), longest);
    EXPECT_EQ(settings.GetCurrentLanguage(), "");
    EXPECT_EQ(settings.GetInstalledFolder(), "");
}

// Both objects read the same registry; the constructor argument alone selects the key, so 700
// finds the value and 604 finds none.
TEST_F(SettingsTest, AppKeyNamesTheKeys) {
    InstallRegistry("[HKEY_LOCAL_MACHINE\\Software\\OLM\\Autorun\\700]\n" + Line("AppInstalled", Dword(1)));
    EXPECT_TRUE(CKNAppSettings("700").IsAppInstalled());
    EXPECT_FALSE(CKNAppSettings("604").IsAppInstalled());
}

} // namespace
