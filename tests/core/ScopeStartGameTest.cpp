/*
 * Tests StartGame, which creates the root scope on the data archive or gives the reason why it
 * could not. After a success the test runs frames until the root is active. A failure has to leave
 * no root behind, so one test can try several bad archives in a row.
 */
#include "core/app/StartGame.h"
#include "tests/core/ScopeArchive.h"

#include <gtest/gtest.h>

namespace scope_test {
namespace {

using StartGameTest = GameFixture;

TEST_F(StartGameTest, CreatesTheRootScopeOnTheDataArchive) {
    WriteArchive(game.Build());
    std::string failure;
    ASSERT_TRUE(StartGame(failure)) << failure;

    root = scopes->GetRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetId(), 0u);
    EXPECT_STREQ(root->GetLocation()->GetName(), "VARN5.CD");
    EXPECT_FALSE(root->QueryInterface(SceneScopeProxyId, nullptr)) << "a plain system scope";
    EXPECT_LE(RunUntil([&] { return root->GetState() == ScopeActive; }), 5);
}

TEST_F(StartGameTest, AMissingOrUnreadableArchiveIsAFailure) {
    std::string failure;
    EXPECT_FALSE(StartGame(failure));
    EXPECT_EQ(failure, "Could not read the data archive Varn5.cd: not found.");
    EXPECT_EQ(scopes->GetRoot(), nullptr);

    // 100 bytes are fewer than one sector of 2048, so the file is found but refused for its size.
    folder.Write("Varn5.cd", std::string(100, 'x'));
    EXPECT_FALSE(StartGame(failure)) << "shorter than one sector";
    EXPECT_EQ(failure, "Could not read the data archive Varn5.cd: it holds less than one sector.");
    EXPECT_EQ(scopes->GetRoot(), nullptr);

    // A file that is there but cannot be opened says so, not that it is missing.
    std::filesystem::remove(folder.Path() / "Varn5.cd");
    // A folder under the archive's name exists without being a regular file. The file written
    // above has to go first to free the name.
    folder.MakeFolder("Varn5.cd");
    EXPECT_FALSE(StartGame(failure));
    EXPECT_EQ(failure, "Could not read the data archive Varn5.cd: not a regular file.");
    EXPECT_EQ(scopes->GetRoot(), nullptr);
}

} // namespace
} // namespace scope_test
