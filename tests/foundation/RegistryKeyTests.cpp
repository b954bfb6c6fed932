/*
 * Drives CKNRegistryKey against a registry that is filled either from text in the .reg format or
 * through the wrapper itself. An object holds at most one open key, with handle 0 meaning none,
 * and must be closed before it can open or create another. Value calls work on that open key,
 * whereas DeleteKey takes its own root and path. Failed reads give 0, an empty string or false, so
 * callers who must tell a missing value from a stored zero need the Has calls.
 */
#include "foundation/util/RegistryKey.h"
#include "tests/foundation/SettingsFixture.h"

#include <cstring>

namespace {

using platform::RegistryRoot;
using RegistryKeyTest = RegistryFixture;

constexpr RegistryRoot kMachine = RegistryRoot::LocalMachine;

TEST_F(RegistryKeyTest, OpensOneKeyAtATime) {
    InstallRegistry("[HKEY_LOCAL_MACHINE\\Software\\OLM]\n[HKEY_CURRENT_USER\\Other]\n");
    CKNRegistryKey key;
    EXPECT_EQ(key.GetHandle(), 0u);
    // Failed attempts leave the object closed, so the later Open still works. \"Other\" exists,
    // but under the other root.
    EXPECT_FALSE(key.Open("Software\\Missing", kMachine));
    EXPECT_FALSE(key.Open("Other", kMachine));
    ASSERT_TRUE(key.Open("software\\olm", kMachine));
    EXPECT_NE(key.GetHandle(), 0u);
    // These are refused because a key is already open: \"Software\" does exist as the parent of
    // the open one.
    EXPECT_FALSE(key.Open("Software", kMachine));
    EXPECT_FALSE(key.Create("Software\\New", kMachine));
    key.Close();
    EXPECT_EQ(key.GetHandle(), 0u);
    // A second Close is allowed and leaves the object usable.
    key.Close();
    EXPECT_TRUE(key.Open("Other", RegistryRoot::CurrentUser));
    key.Close();

    // Neither \"New\" nor \"Deeper\" exists yet, so Create has to make the missing parent as well.
    EXPECT_TRUE(key.Create("Software\\New\\Deeper", kMachine));
    key.Close();
    EXPECT_TRUE(key.Open("Software\\New\\Deeper", kMachine));
    key.Close();
}

TEST_F(RegistryKeyTest, ValueOperationsNeedAnOpenKey) {
    InstallRegistry("[HKEY_LOCAL_MACHINE\\K]\n\"D\"=dword:00000005\n\"S\"=\"text\"\n");
    // The key and its values exist but are never opened, so the failures below come from the
    // missing handle and not from missing data.
    CKNRegistryKey key;
    std::uint8_t buffer[4];
    std::uint32_t size = sizeof buffer;
    EXPECT_FALSE(key.HasDword("D"));
    EXPECT_EQ(key.GetDword("D"), 0);
    EXPECT_EQ(key.GetString("S"), "");
    EXPECT_FALSE(key.GetBinary("D", buffer, size));
    EXPECT_FALSE(key.SetDword("D", 1));
    EXPECT_FALSE(key.SetString("S", "x"));
    EXPECT_FALSE(key.SetBinary("B", buffer, size));
    EXPECT_FALSE(key.DeleteValue("D"));
}

TEST_F(RegistryKeyTest, ReadsValuesOfTheirOwnTypeOnly) {
    // The number in hex(n) sets the stored type independently of the data. This allows a dword of
    // two bytes and a string without its terminating zero, neither of which the wrapper's setters
    // are used to write.
    InstallRegistry("[HKEY_LOCAL_MACHINE\\K]\n"
                    "\"Dword\"=dword:fffffffe\n"
                    "\"String\"=\"text\"\n"
                    "\"Binary\"=hex:01,02\n"
                    "\"Expand\"=hex(2):61,62,00\n"
                    "\"ShortDword\"=hex(4):01,02\n"
                    "\"Unterminated\"=hex(1):61,62\n");
    CKNRegistryKey key;
    ASSERT_TRUE(key.Open("K", kMachine));
    // The Has calls go by the stored type alone, so \"ShortDword\" counts as a dword although its
    // two bytes cannot be read as one. An expandable string counts as none of the three.
    const struct {
        const char* name;
        bool dword, string, binary;
    } types[] = {
        {"Dword", true, false, false},   {"String", false, true, false},     {"Binary", false, false, true},
        {"Expand", false, false, false}, {"ShortDword", true, false, false}, {"Missing", false, false, false},
    };
    for (const auto& t : types) {
        EXPECT_EQ(key.HasDword(t.name), t.dword) << t.name;
        EXPECT_EQ(key.HasString(t.name), t.string) << t.name;
        EXPECT_EQ(key.HasBinary(t.name), t.binary) << t.name;
    }
    // The stored 0xfffffffe is read as a signed 32-bit number, hence -2. Value names ignore case.
    EXPECT_EQ(key.GetDword("Dword"), -2);
    EXPECT_EQ(key.GetDword("dword"), -2);
    EXPECT_EQ(key.GetDword("String"), 0);
    EXPECT_EQ(key.GetDword("ShortDword"), 0);
    EXPECT_EQ(key.GetString("String"), "text");
    EXPECT_EQ(key.GetString("Expand"), "");
    EXPECT_EQ(key.GetString("Dword"), "");
    EXPECT_EQ(key.GetString("Unterminated"), "ab");
    key.Close();
}

TEST_F(RegistryKeyTest, StringsReadThroughA256ByteBuffer) {
    CKNRegistryKey key;
    ASSERT_TRUE(key.Create("K", kMachine));
    // The terminating zero takes part of the buffer: 255 characters fill it exactly, while 256
    // need 257 bytes. Too long a string is written in full but reads back empty, not cut short.
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {"", ""},
        {std::string(255, 'x'), std::string(255, 'x')},
        {std::string(256, 'x'), ""},
        {std::string(70000, 'x'), ""},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(key.SetString("S", c.text.c_str()));
        EXPECT_EQ(key.GetString("S"), c.expected) << c.text.size();
    }
    // Without a terminating zero 256 bytes are 256 characters, one too many.
    const std::string bare(256, 'y');
    // Written past the wrapper, because SetString stores a terminating zero and could not produce
    // this value.
    platform::Registry::Current().SetValue(key.GetHandle(), "Bare",
                                           {platform::kRegistryString, {bare.begin(), bare.end()}});
    EXPECT_EQ(key.GetString("Bare"), "");
    key.Close();
}

TEST_F(RegistryKeyTest, WritesValuesBack) {
    CKNRegistryKey key;
    ASSERT_TRUE(key.Create("K", kMachine));
    EXPECT_TRUE(key.SetDword("D", -7));
    EXPECT_EQ(key.GetDword("D"), -7);
    EXPECT_TRUE(key.SetString("S", "abc"));
    const auto* stored = platform::Registry::Current().QueryValue(key.GetHandle(), "S");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->data, (std::vector<std::uint8_t>{'a', 'b', 'c', 0}))
        << "kept with its terminating zero";

    const std::uint8_t bytes[3] = {9, 8, 7};
    EXPECT_TRUE(key.SetBinary("B", bytes, sizeof bytes));
    std::uint8_t buffer[8] = {};
    // The size is capacity on the way in and byte count on the way out: 8 becomes 3.
    std::uint32_t size = sizeof buffer;
    ASSERT_TRUE(key.GetBinary("B", buffer, size));
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(std::memcmp(buffer, bytes, 3), 0);
    // Three bytes do not fit into two. The call fails and leaves the size at 2, so it cannot be
    // used to ask for the required length.
    size = 2;
    EXPECT_FALSE(key.GetBinary("B", buffer, size));
    EXPECT_EQ(size, 2u);
    EXPECT_FALSE(key.GetBinary("Missing", buffer, size));

    // The name matches without regard to case, so this removes \"B\" and the second attempt finds
    // nothing.
    EXPECT_TRUE(key.DeleteValue("b"));
    EXPECT_FALSE(key.DeleteValue("B"));
    EXPECT_FALSE(key.HasBinary("B"));
    key.Close();
}

TEST_F(RegistryKeyTest, DeletesOnlyEmptyKeys) {
    InstallRegistry(
        "[HKEY_LOCAL_MACHINE\\A\\WithValue]\n\"V\"=dword:00000001\n[HKEY_LOCAL_MACHINE\\A\\Empty]\n"
        "[HKEY_LOCAL_MACHINE\\A\\Parent\\Child]\n");
    CKNRegistryKey key;
    ASSERT_TRUE(key.Open("A", kMachine));
    // A value or a subkey is enough to block deletion; there is no recursive removal.
    EXPECT_FALSE(key.DeleteKey("A\\WithValue", kMachine));
    EXPECT_FALSE(key.DeleteKey("A\\Parent", kMachine));
    EXPECT_FALSE(key.DeleteKey("A\\Missing", kMachine));
    EXPECT_TRUE(key.DeleteKey("a\\empty", kMachine));
    EXPECT_FALSE(key.DeleteKey("A\\Empty", kMachine));
    // The object's own key stays open throughout.
    EXPECT_TRUE(key.SetDword("Still", 1));
    key.Close();

    // Opening the keys afresh confirms that the refused deletion left its key in place and that
    // the successful one took effect.
    CKNRegistryKey probe;
    EXPECT_TRUE(probe.Open("A\\WithValue", kMachine));
    probe.Close();
    EXPECT_FALSE(probe.Open("A\\Empty", kMachine));
}

} // namespace
