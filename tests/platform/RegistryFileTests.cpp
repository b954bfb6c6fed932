/*
 * Parses registry export text into an in-memory registry and reads keys and values back through
 * the open, query and close calls. The header line picks the version, a key line sets the current
 * key, and value lines go to that key until the next key line. A malformed line is reported by
 * number through the trace sink and parsing goes on, while a file without a usable header is
 * refused whole. The last tests load from disk; there Current keeps its registry until Reset, so a
 * change of file or environment needs a Reset to be seen.
 */
#include "platform/Registry.h"
#include "platform/TraceSink.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::Registry;
using platform::RegistryRoot;
using platform::RegistryValue;
using Bytes = std::vector<std::uint8_t>;

// The value under HKEY_LOCAL_MACHINE\subkey, copied; type 0 and no data when missing.
RegistryValue Lookup(Registry& registry, std::string_view subkey, std::string_view name) {
    const auto key = registry.OpenKey(RegistryRoot::LocalMachine, subkey);
    const RegistryValue* value = registry.QueryValue(key, name);
    // The copy is made before the key is closed, so the result does not depend on the pointer into
    // the registry.
    RegistryValue copy = value != nullptr ? *value : RegistryValue{};
    registry.CloseKey(key);
    return copy;
}

bool KeyExists(Registry& registry, std::string_view subkey) {
    const auto key = registry.OpenKey(RegistryRoot::LocalMachine, subkey);
    registry.CloseKey(key);
    return key != 0;
}

// String data is stored with its terminating zero, so "x" becomes two bytes, x and 0.
Bytes Text(std::string_view text) {
    Bytes bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

// UTF-16LE with its byte-order mark, as Windows writes version 5 files; the text holds only ASCII and é.
std::string Utf16File(std::string_view utf8) {
    // The é arrives as two UTF-8 bytes, C3 A9, but is the single unit 00E9, written low byte first
    // as E9 00; the extra step of i skips the second byte. The zeros are appended as characters,
    // because the string literal "\0" would add nothing.
    std::string out = "\xFF\xFE";
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8.substr(i, 2) == "\xC3\xA9") {
            out += "\xE9";
            out += '\0';
            ++i;
        } else {
            out += utf8[i];
            out += '\0';
        }
    }
    return out;
}

TEST(RegistryFile, ReadsEveryValueForm) {
    for (const char* header : {"REGEDIT4", "Windows Registry Editor Version 5.00"}) {
        SCOPED_TRACE(header);
        Registry registry = Registry::Parse(std::string(header) + R"(

; a comment line
[HKEY_LOCAL_MACHINE\Software\OLM\604]
@="default"
"Plain"="hello world"
"Escaped"="C:\\Games\\Varn5\\ says \"hi\""
"OtherBackslash"="a\b"
"Count"=dword:0000000a
"Short"=dword:ff
"Blob"=hex:01,ff,7F
"Empty"=hex:
"Qword"=hex(b):01,00,00,00,00,00,00,00
"Spaced" = "x"
)");
        EXPECT_EQ(Lookup(registry, "Software\\OLM\\604", "").data, Text("default"));
        EXPECT_EQ(Lookup(registry, "Software\\OLM\\604", "Plain").data, Text("hello world"));
        EXPECT_EQ(Lookup(registry, "Software\\OLM\\604", "Plain").type, platform::kRegistryString);
        EXPECT_EQ(Lookup(registry, "Software\\OLM\\604", "Escaped").data,
                  Text("C:\\Games\\Varn5\\ says \"hi\""));
        EXPECT_EQ(Lookup(registry, "Software\\OLM\\604", "OtherBackslash").data, Text("a\\b"));
        // Dwords are written as hex digits and stored low byte first: 0000000a becomes 10, 0, 0,
        // 0. Fewer than eight digits are allowed, so ff is 255.
        EXPECT_EQ(Lookup(registry, "Software\\OLM\\604", "Count").data, (Bytes{10, 0, 0, 0}));
        EXPECT_EQ(Lookup(registry, "Software\\OLM\\604", "Count").type, platform::kRegistryDword);
        EXPECT_EQ(Lookup(registry, "Software\\OLM\\604", "Short").data, (Bytes{0xFF, 0, 0, 0}));
        EXPECT_EQ(Lookup(registry, "Software\\OLM\\604", "Blob").data, (Bytes{1, 0xFF, 0x7F}));
        EXPECT_EQ(Lookup(registry, "Software\\OLM\\604", "Blob").type, platform::kRegistryBinary);
        EXPECT_EQ(Lookup(registry, "Software\\OLM\\604", "Empty").data, Bytes{});
        EXPECT_EQ(Lookup(registry, "Software\\OLM\\604", "Empty").type, platform::kRegistryBinary);
        // The number in parentheses is the type in hex: b is 11.
        EXPECT_EQ(Lookup(registry, "Software\\OLM\\604", "Qword").type, 11u);
        EXPECT_EQ(Lookup(registry, "Software\\OLM\\604", "Qword").data.size(), 8u);
        EXPECT_EQ(Lookup(registry, "Software\\OLM\\604", "Spaced").data, Text("x"));
        // Parent keys exist without being listed.
        EXPECT_TRUE(KeyExists(registry, "Software\\OLM"));
    }
}

TEST(RegistryFile, DecodesTextEncodings) {
    // The same text in three encodings must give one result, since string data is held as UTF-8.
    // The body also uses CR LF line ends.
    const std::string body = "\r\n[HKEY_LOCAL_MACHINE\\Software\\OLM]\r\n\"Name\"=\"Caf\xC3\xA9\"\r\n";
    const std::string v5 = "Windows Registry Editor Version 5.00" + body;
    const std::vector<std::pair<const char*, std::string>> files{
        {"UTF-8 without mark", v5},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + v5},
        {"UTF-16LE with mark", Utf16File(v5)},
    };
    for (const auto& [what, bytes] : files) {
        SCOPED_TRACE(what);
        Registry registry = Registry::Parse(bytes);
        EXPECT_EQ(Lookup(registry, "Software\\OLM", "Name").data, Text("Caf\xC3\xA9"));
    }
}

TEST(RegistryFile, HexStringTypesFollowTheFileVersion) {
    // Version 5 writes the string types as UTF-16LE; REGEDIT4 writes them as plain bytes.
    Registry v5 =
        Registry::Parse("Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\K]\n"
                        "\"Sz\"=hex(1):41,00,e9,00,00,00\n\"Expand\"=hex(2):25,00,41,00,25,00,00,00\n"
                        "\"Multi\"=hex(7):61,00,00,00,62,00,00,00,00,00\n");
    // The units 0041, 00E9 and 0000 are A, é and the terminator, which become the bytes 41 C3 A9
    // 00.
    EXPECT_EQ(Lookup(v5, "K", "Sz").data, Text("A\xC3\xA9"));
    EXPECT_EQ(Lookup(v5, "K", "Sz").type, platform::kRegistryString);
    EXPECT_EQ(Lookup(v5, "K", "Expand").data, Text("%A%"));
    EXPECT_EQ(Lookup(v5, "K", "Expand").type, platform::kRegistryExpandString);
    EXPECT_EQ(Lookup(v5, "K", "Multi").data, (Bytes{'a', 0, 'b', 0, 0}));

    Registry v4 = Registry::Parse("REGEDIT4\n[HKEY_LOCAL_MACHINE\\K]\n\"Sz\"=hex(1):41,42,00\n");
    EXPECT_EQ(Lookup(v4, "K", "Sz").data, Text("AB"));
}

TEST(RegistryFile, JoinsHexContinuationLines) {
    // A trailing backslash continues the hex list on the next line, whose leading blanks are
    // dropped. The text ends while the last value still waits for its next line, so that value is
    // not stored.
    Registry registry = Registry::Parse("REGEDIT4\n[HKEY_LOCAL_MACHINE\\K]\n"
                                        "\"Long\"=hex:01,02,\\\n  03,04,\\\r\n\t05\n"
                                        "\"After\"=dword:00000001\n"
                                        "\"Dangling\"=hex:01,\\\n");
    EXPECT_EQ(Lookup(registry, "K", "Long").data, (Bytes{1, 2, 3, 4, 5}));
    EXPECT_EQ(Lookup(registry, "K", "After").data, (Bytes{1, 0, 0, 0}));
    EXPECT_EQ(Lookup(registry, "K", "Dangling").type, 0u);
}

TEST(RegistryFile, AppliesDeletionsInFileOrder) {
    // The minus before a key removes it with its subkeys, here under a different case. After such
    // a line there is no current key, so "Ignored" must not land in A, the key named before it.
    Registry registry = Registry::Parse(R"(REGEDIT4
[HKEY_LOCAL_MACHINE\A\B\C]
"Deep"=dword:00000001
[HKEY_LOCAL_MACHINE\A]
"Keep"="1"
"Drop"="2"
"Drop"=-
[-HKEY_LOCAL_MACHINE\a\b]
"Ignored"="under a deleted key"
[HKEY_LOCAL_MACHINE\X]
"Back"="3"
)");
    EXPECT_FALSE(KeyExists(registry, "A\\B"));
    EXPECT_FALSE(KeyExists(registry, "A\\B\\C"));
    EXPECT_TRUE(KeyExists(registry, "A"));
    EXPECT_EQ(Lookup(registry, "A", "Keep").data, Text("1"));
    EXPECT_EQ(Lookup(registry, "A", "Drop").type, 0u);
    EXPECT_EQ(Lookup(registry, "A", "Ignored").type, 0u);
    EXPECT_EQ(Lookup(registry, "X", "Back").data, Text("3"));
}

TEST(RegistryFile, MatchesNamesWithoutCase) {
    Registry registry =
        Registry::Parse("REGEDIT4\n[hkey_local_machine\\Software\\OLM]\n\"Video_Width\"=dword:280\n"
                        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\olm]\n\"VIDEO_width\"=dword:320\n");
    // The digits are hex, so 320 is 0x320, or 800, stored as 20 03 00 00. It replaces the 280
    // because the key and value names differ only in case.
    EXPECT_EQ(Lookup(registry, "software\\Olm", "video_WIDTH").data, (Bytes{0x20, 3, 0, 0}));
}

TEST(RegistryFile, SkipsMalformedLinesWithATrace) {
    // Faults in quoting come first, then dwords with too many, no or bad digits, broken hex lists
    // and types, and bad key lines. Deleting a whole root and repeating the header count as
    // malformed too.
    const char* badLines[] = {
        "garbage",
        "\"Name\" \"no equals\"",
        "\"Unterminated=\"x\"",
        "\"Name\"=\"unterminated",
        "\"Name\"=\"text\" trailing",
        "\"Name\"=dword:123456789",
        "\"Name\"=dword:",
        "\"Name\"=dword:12g4",
        "\"Name\"=hex:1,xyz",
        "\"Name\"=hex:01,,02",
        "\"Name\"=hex:123",
        "\"Name\"=hex(zz):00",
        "\"Name\"=hex():00",
        "\"Name\"=hexadecimal",
        "\"Name\"=unknown:00",
        "\"Name\"=",
        "[HKEY_NOWHERE\\Key]",
        "[HKEY_LOCAL_MACHINE\\A\\\\B]",
        "[HKEY_LOCAL_MACHINE\\]",
        "[HKEY_LOCAL_MACHINE\\Unclosed",
        "[-HKEY_LOCAL_MACHINE]",
        "Windows Registry Editor Version 5.00",
    };
    for (const char* bad : badLines) {
        SCOPED_TRACE(bad);
        platform::TraceCapture capture;
        Registry registry = Registry::Parse(std::string("REGEDIT4\n[HKEY_LOCAL_MACHINE\\K]\n") + bad +
                                            "\n[HKEY_LOCAL_MACHINE\\K]\n\"Good\"=dword:00000002\n");
        EXPECT_NE(capture.Text().find("line 3 skipped"), std::string::npos) << capture.Text();
        EXPECT_EQ(Lookup(registry, "K", "Good").data, (Bytes{2, 0, 0, 0}));
        EXPECT_EQ(Lookup(registry, "K", "Name").type, 0u);
    }
}

TEST(RegistryFile, ValuesNeedAKey) {
    platform::TraceCapture capture;
    Registry early = Registry::Parse("REGEDIT4\n\"Name\"=dword:00000001\n");
    EXPECT_NE(capture.Text().find("line 2 skipped"), std::string::npos);

    // Values under a key line that failed are dropped without a further trace.
    capture.Clear();
    Registry orphan =
        Registry::Parse("REGEDIT4\n[HKEY_NOWHERE]\n\"A\"=dword:00000001\n\"B\"=dword:00000001\n");
    EXPECT_NE(capture.Text().find("line 2 skipped"), std::string::npos);
    EXPECT_EQ(capture.Text().find("line 3"), std::string::npos);
}

TEST(RegistryFile, RefusesFilesWithoutHeader) {
    // The second and third files hold a valid key line, which must not take effect without a known
    // header. The last one is UTF-16 that stops halfway through a character.
    const std::vector<std::string> files{
        "",
        "[HKEY_LOCAL_MACHINE\\K]\n\"A\"=dword:00000001\n",
        "REGEDIT5\n[HKEY_LOCAL_MACHINE\\K]\n\"A\"=dword:00000001\n",
        "\xFE\xFF",
        std::string("\xFF\xFE", 2) + "R",
    };
    for (const std::string& file : files) {
        platform::TraceCapture capture;
        Registry registry = Registry::Parse(file);
        EXPECT_FALSE(KeyExists(registry, "K"));
        EXPECT_FALSE(capture.Text().empty());
    }
}

TEST(RegistryFile, BoundsKeyNames) {
    const std::string longName(256, 'k');
    std::string deep = "K";
    // Starts from one component and adds kMaxKeyDepth more, so the path is one level too deep.
    for (std::size_t i = 0; i < Registry::kMaxKeyDepth; ++i) {
        deep += "\\K";
    }
    platform::TraceCapture capture;
    // A component may have 255 characters; 256 is one too many. The accepted name follows two
    // refused lines and is looked up in upper case.
    Registry registry =
        Registry::Parse("REGEDIT4\n[HKEY_LOCAL_MACHINE\\" + longName + "]\n[HKEY_LOCAL_MACHINE\\" + deep +
                        "]\n[HKEY_LOCAL_MACHINE\\" + std::string(255, 'k') + "]\n");
    EXPECT_NE(capture.Text().find("line 2 skipped"), std::string::npos);
    EXPECT_NE(capture.Text().find("line 3 skipped"), std::string::npos);
    EXPECT_TRUE(KeyExists(registry, std::string(255, 'K')));
    EXPECT_FALSE(KeyExists(registry, longName));
}

TEST(RegistryFile, LoadsTheFileNamedByTheEnvironment) {
    testing_support::TempFolder folder;
    const auto file =
        folder.Write("settings.reg", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\K]\n\"A\"=dword:00000007\n");
    {
        testing_support::ScopedEnvironment environment("VARN5_REGISTRY", file.string());
        Registry::Reset();
        EXPECT_EQ(Lookup(Registry::Current(), "K", "A").data, (Bytes{7, 0, 0, 0}));
    }
    {
        // Without the variable the file is registry.reg in the current folder.
        testing_support::ScopedCurrentFolder current(folder.Path());
        unsetenv("VARN5_REGISTRY");
        EXPECT_EQ(Registry::DefaultPath(), "registry.reg");
        // registry.reg does not exist yet, so this load gives an empty registry; the file written
        // next is seen only after another Reset.
        Registry::Reset();
        EXPECT_FALSE(KeyExists(Registry::Current(), "K"));
        folder.Write("registry.reg", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\K]\n");
        Registry::Reset();
        EXPECT_TRUE(KeyExists(Registry::Current(), "K"));
    }
    // Keeps the registry loaded here from reaching later tests.
    Registry::Reset();
}

TEST(RegistryFile, MissingOversizedOrRefusedFilesGiveAnEmptyRegistryAndSaySo) {
    testing_support::TempFolder folder;
    platform::TraceCapture capture;
    std::string problem;
    // A missing file is told only through problem; an oversized one is also traced.
    Registry missing = Registry::LoadFile(folder.Path() / "none.reg", problem);
    EXPECT_FALSE(KeyExists(missing, "K"));
    EXPECT_EQ(problem, "the settings file " + (folder.Path() / "none.reg").string() + " not found");
    EXPECT_TRUE(capture.Text().empty());

    const auto big = folder.Write("big.reg", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\K]\n");
    // Growing the file to one byte past the limit leaves the valid text at its start, so K is
    // missing because of the size alone.
    std::filesystem::resize_file(big, Registry::kMaxFileSize + 1);
    Registry oversized = Registry::LoadFile(big, problem);
    EXPECT_FALSE(KeyExists(oversized, "K"));
    EXPECT_NE(capture.Text().find("too large"), std::string::npos);
    EXPECT_EQ(problem, "the settings file " + big.string() + " is too large");

    // Explicit lengths keep the zero bytes in the literals. The last file ends after the low byte
    // of G, in the middle of a character.
    const struct {
        const char* name;
        std::string bytes;
        const char* problem; // empty: read
    } cases[] = {
        {"a registry export", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\K]\n", ""},
        {"no header", "[HKEY_LOCAL_MACHINE\\K]\n", " is not a registry export file"},
        {"UTF-16 big-endian", std::string("\xFE\xFF\0R", 4), " has an unsupported text encoding"},
        {"UTF-16 cut within the header", std::string("\xFF\xFER\0E\0G", 7), " is not a registry export file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = folder.Write("settings.reg", c.bytes);
        // Stale text shows that a successful load clears problem.
        problem = "left over";
        Registry registry = Registry::LoadFile(file, problem);
        EXPECT_EQ(KeyExists(registry, "K"), *c.problem == '\0');
        EXPECT_EQ(problem, *c.problem == '\0' ? "" : "the settings file " + file.string() + c.problem);
    }
}

} // namespace
