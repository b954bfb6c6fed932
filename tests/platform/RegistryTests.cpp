/*
 * Exercises the registry through its numeric handles: CreateKey and OpenKey give one for a root
 * and a path, the value calls take it, and 0 stands for failure. Key paths and value names match
 * without regard to case, which the tests check by mixing spellings. The first three tests work on
 * a Registry of their own; the last one swaps the shared instance behind Registry::Current and
 * ends with Reset.
 */
#include "platform/Registry.h"

#include <gtest/gtest.h>

namespace {

using platform::Registry;
using platform::RegistryRoot;
using platform::RegistryValue;

RegistryValue Dword(std::uint8_t low) {
    // Low byte first, so data[0] alone tells Dword(1) from Dword(2).
    return {platform::kRegistryDword, {low, 0, 0, 0}};
}

TEST(Registry, OpensOnlyExistingKeysAndCreatesWholePaths) {
    Registry registry;
    EXPECT_EQ(registry.OpenKey(RegistryRoot::LocalMachine, "Software\\OLM"), 0u);
    const auto created = registry.CreateKey(RegistryRoot::LocalMachine, "Software\\OLM\\604");
    ASSERT_NE(created, 0u);
    // Only the deeper path was asked for; its parent opens because CreateKey makes the missing
    // keys on the way.
    const auto parent = registry.OpenKey(RegistryRoot::LocalMachine, "SOFTWARE\\olm");
    EXPECT_NE(parent, 0u);
    EXPECT_NE(parent, created);
    // Roots are separate trees; the empty path is the root itself.
    EXPECT_EQ(registry.OpenKey(RegistryRoot::CurrentUser, "Software"), 0u);
    EXPECT_NE(registry.OpenKey(RegistryRoot::CurrentUser, ""), 0u);
    // Unusable paths.
    for (const char* bad : {"\\Software", "Software\\", "Software\\\\OLM"}) {
        EXPECT_EQ(registry.OpenKey(RegistryRoot::LocalMachine, bad), 0u) << bad;
        EXPECT_EQ(registry.CreateKey(RegistryRoot::LocalMachine, bad), 0u) << bad;
    }
}

TEST(Registry, SetsQueriesAndDeletesValues) {
    Registry registry;
    const auto key = registry.CreateKey(RegistryRoot::LocalMachine, "K");
    EXPECT_EQ(registry.QueryValue(key, "Width"), nullptr);
    EXPECT_TRUE(registry.SetValue(key, "Width", Dword(1)));
    // The same name in another case replaces the value: the data reads 2 and the count stays 1.
    EXPECT_TRUE(registry.SetValue(key, "WIDTH", Dword(2)));
    ASSERT_NE(registry.QueryValue(key, "width"), nullptr);
    EXPECT_EQ(registry.QueryValue(key, "width")->data[0], 2);
    EXPECT_EQ(registry.QueryKeyInfo(key)->valueCount, 1u);
    EXPECT_TRUE(registry.DeleteValue(key, "wIdTh"));
    EXPECT_FALSE(registry.DeleteValue(key, "Width"));
    EXPECT_FALSE(registry.SetValue(key, std::string(Registry::kMaxValueNameLength + 1, 'n'), Dword(1)));

    registry.CloseKey(key);
    // K itself still exists; it is the closed handle that is turned down.
    EXPECT_FALSE(registry.SetValue(key, "Width", Dword(1)));
    EXPECT_EQ(registry.QueryValue(key, "Width"), nullptr);
    EXPECT_FALSE(registry.QueryKeyInfo(key));
    EXPECT_FALSE(registry.SetValue(0, "Width", Dword(1)));
}

TEST(Registry, DeletesOnlyKeysWithoutSubkeys) {
    Registry registry;
    const auto leaf = registry.CreateKey(RegistryRoot::LocalMachine, "A\\B");
    registry.SetValue(leaf, "V", Dword(1));
    EXPECT_FALSE(registry.DeleteKey(RegistryRoot::LocalMachine, "A"));
    EXPECT_FALSE(registry.DeleteKey(RegistryRoot::LocalMachine, ""));
    EXPECT_FALSE(registry.DeleteTree(RegistryRoot::LocalMachine, ""));
    // B still holds the value V: subkeys block a deletion, values do not.
    EXPECT_TRUE(registry.DeleteKey(RegistryRoot::LocalMachine, "a\\b"));
    EXPECT_FALSE(registry.DeleteKey(RegistryRoot::LocalMachine, "A\\B"));
    // A handle to a deleted key stays harmless.
    EXPECT_EQ(registry.QueryValue(leaf, "V"), nullptr);
    EXPECT_FALSE(registry.SetValue(leaf, "V", Dword(1)));

    registry.CreateKey(RegistryRoot::LocalMachine, "A\\B\\C");
    EXPECT_TRUE(registry.DeleteTree(RegistryRoot::LocalMachine, "A"));
    EXPECT_EQ(registry.OpenKey(RegistryRoot::LocalMachine, "A\\B\\C"), 0u);
}

TEST(Registry, HandlesBelongToTheirRegistry) {
    Registry::Install(Registry());
    const auto key = Registry::Current().CreateKey(RegistryRoot::LocalMachine, "K");
    Registry::Current().SetValue(key, "V", Dword(1));

    Registry replacement;
    // The same path exists here, so a handle carried over could be mistaken for this K. V is
    // missing in any case; the refused SetValue is what shows that the old handle does not count.
    replacement.CreateKey(RegistryRoot::LocalMachine, "K");
    Registry::Install(std::move(replacement));
    EXPECT_EQ(Registry::Current().QueryValue(key, "V"), nullptr);
    EXPECT_FALSE(Registry::Current().SetValue(key, "V", Dword(1)));
    Registry::Reset();
}

} // namespace
