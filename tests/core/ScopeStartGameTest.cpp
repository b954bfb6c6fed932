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
    EXPECT_NE(failure.find("Varn5.cd"), std::string::npos);
    EXPECT_EQ(scopes->GetRoot(), nullptr);

    folder.Write("Varn5.cd", std::string(100, 'x'));
    failure.clear();
    EXPECT_FALSE(StartGame(failure)) << "shorter than one sector";
    EXPECT_NE(failure.find("Varn5.cd"), std::string::npos);
    EXPECT_EQ(scopes->GetRoot(), nullptr);
}

} // namespace
} // namespace scope_test
