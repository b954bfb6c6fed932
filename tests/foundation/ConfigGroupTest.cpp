/*
 * Exercises a configuration tree through slash-separated paths: storing, finding, renaming,
 * deleting and copying. Most checks compare the dump of the whole tree, which also catches entries
 * that should not be there. The tests start from an unnamed root and reach subgroups by pointers
 * that the tree hands out. Lookups ignore case, yet the dump shows the spelling that was stored.
 */
#include "ConfigDump.h"

#include "foundation/util/ConfigGroup.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Fixes the kind to Int, whatever integer type a literal would otherwise select.
CKNConfigValue Int(std::int32_t v) {
    return CKNConfigValue(v);
}

} // namespace

TEST(ConfigGroupTest, PathsFindNamesIgnoringCase) {
    CKNConfigGroup root;
    // Storing through a path creates the groups a and b on the way.
    ASSERT_TRUE(root.SetValue("a/b/C", Int(1)));
    EXPECT_EQ(DumpConfigGroup(root), "a{b{C=Int:1;}}");

    struct Case {
        const char* path;
        bool found;
    };
    // Both slashes separate names and may be mixed. The path a/b fails because it names a group
    // and not a value, and a/b/c/d fails because c is a value and cannot be walked through.
    const Case cases[] = {
        {"A/B/c", true},  {"a\\b\\c", true}, {"a/B\\C", true},   {"a/b", false},
        {"a/x/c", false}, {"c", false},      {"a/b/c/d", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(root.HasValue(c.path), c.found) << c.path;
        // The fallback -1 differs from the stored 1, so the result shows which of the two was
        // returned.
        EXPECT_EQ(root.GetValue(c.path, Int(-1)).GetInt(), c.found ? 1 : -1) << c.path;
    }
    EXPECT_EQ(root.GetValue("missing").GetKind(), CKNConfigValue::KindInvalid);

    ASSERT_NE(root.FindSubgroup("A/B"), nullptr);
    EXPECT_EQ(root.FindSubgroup("A/B")->GetName(), "b");
    EXPECT_EQ(root.FindSubgroup("A/B")->GetPath(), "a/b");
    EXPECT_EQ(root.FindSubgroup("a")->GetPath(), "a");
    EXPECT_EQ(root.GetPath(), "");
    EXPECT_EQ(root.FindSubgroup("a/c"), nullptr);
    EXPECT_FALSE(root.HasValue("x/y"));
    EXPECT_EQ(root.FindSubgroup("x"), nullptr); // read-only walks create nothing
}

TEST(ConfigGroupTest, SetValueAssignsAnExistingNameIgnoringCase) {
    CKNConfigGroup root;
    root.SetValue("Volume", Int(1));
    // The second call finds the first entry: the payload changes from Int to String, but the name
    // keeps its first spelling, Volume.
    root.SetValue("VOLUME", CKNConfigValue("loud"));
    EXPECT_EQ(DumpConfigGroup(root), "Volume=String:\"loud\";");
    root.SetValue("other", Int(2));
    root.RemoveValue("OTHER");
    // Removing a value below a group that does not exist changes nothing and creates no group.
    root.RemoveValue("absent/x");
    EXPECT_EQ(DumpConfigGroup(root), "Volume=String:\"loud\";");
    EXPECT_EQ(root.GetValueCount(), 1u);

    CKNConfigGroup* created = root.GetOrCreateSubgroup("One/Two");
    // The same pointer means that the second call found the group instead of adding a twin that
    // differs only in case.
    EXPECT_EQ(root.GetOrCreateSubgroup("one/two"), created);
    EXPECT_EQ(created->GetParent(), root.FindSubgroup("ONE"));
    EXPECT_EQ(root.GetSubgroupCount(), 1u);
}

TEST(ConfigGroupTest, SetNameReentersTheParent) {
    CKNConfigGroup root;
    CKNConfigGroup* group = root.GetOrCreateSubgroup("old");
    root.GetOrCreateSubgroup("other");
    ASSERT_TRUE(group->SetName("New"));
    EXPECT_EQ(root.FindSubgroup("new"), group);
    EXPECT_EQ(root.FindSubgroup("old"), nullptr);
    // The new name matches the group's own entry when case is ignored, so that entry must not
    // count as a sibling already holding the name.
    ASSERT_TRUE(group->SetName("NEW")); // a change of case only
    EXPECT_EQ(DumpConfigGroup(root), "NEW{}other{}");

    EXPECT_FALSE(group->SetName("Other")); // taken by a sibling
    EXPECT_EQ(group->GetName(), "NEW");
    EXPECT_EQ(root.GetSubgroupCount(), 2u);

    ASSERT_TRUE(root.SetName("root")); // a root has no parent to re-enter
    EXPECT_EQ(root.GetName(), "root");
}

TEST(ConfigGroupTest, DeletingGroups) {
    CKNConfigGroup root;
    root.SetValue("a/b/v", Int(1));
    root.SetValue("a/c/v", Int(2));
    root.SetValue("kept", Int(3));
    root.DeleteSubgroup("A/B");
    EXPECT_EQ(DumpConfigGroup(root), "a{c{v=Int:2;}}kept=Int:3;");
    root.DeleteSubgroup("a/missing");
    // Delete takes c out of its parent. The parent a stays in the tree although it is now empty.
    root.FindSubgroup("a/c")->Delete();
    EXPECT_EQ(DumpConfigGroup(root), "a{}kept=Int:3;");
    root.Delete(); // a root is left alone
    root.ClearSubgroups();
    EXPECT_EQ(DumpConfigGroup(root), "kept=Int:3;");
    EXPECT_FALSE(root.IsEmpty());
    root.Clear();
    EXPECT_TRUE(root.IsEmpty());
}

TEST(ConfigGroupTest, CopyIsDeepAndKeepsTheName) {
    CKNConfigGroup source;
    source.SetName("source");
    source.SetValue("a/v", Int(1));
    source.SetValue("list", CKNConfigValue(CKNConfigValue::List{Int(1), Int(2)}));

    CKNConfigGroup copy;
    copy.SetName("copy");
    // This value has no counterpart in the source; it must be gone after CopyFrom, which replaces
    // the content instead of merging.
    copy.SetValue("gone", Int(0));
    copy.CopyFrom(source);
    EXPECT_EQ(copy.GetName(), "copy");
    EXPECT_EQ(DumpConfigGroup(copy), DumpConfigGroup(source));
    // Copied subgroups must point to their new owner. A parent pointer left on the source would
    // lead renames and deletions into the wrong tree.
    EXPECT_EQ(copy.FindSubgroup("a")->GetParent(), &copy);
    source.SetValue("a/v", Int(9));
    EXPECT_EQ(copy.GetValue("a/v").GetInt(), 1);

    const CKNConfigGroup constructed(source);
    // The copy constructor takes over the content but not the name, as CopyFrom does.
    EXPECT_EQ(constructed.GetName(), "");
    EXPECT_EQ(DumpConfigGroup(constructed), DumpConfigGroup(source));

    // The source may be the group itself or lie inside it.
    copy.CopyFrom(copy);
    EXPECT_EQ(DumpConfigGroup(copy), "a{v=Int:1;}list=List:[Int:1,Int:2,];");
    // Here the source is part of the content being replaced, so it has to be read before the old
    // tree is released. The value v moves up from a to the top level.
    copy.CopyFrom(*copy.FindSubgroup("a"));
    EXPECT_EQ(DumpConfigGroup(copy), "v=Int:1;");
}
