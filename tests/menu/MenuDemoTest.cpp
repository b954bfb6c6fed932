/*
 * Runs the demo's pause page in a started engine, from the scene description to recorded sprites
 * and pad navigation. The scene read from disk feeds both the archive and the expected texture
 * ids.
 */
#include "tests/menu/MenuFixture.h"
#include "tools/demo/DemoArchive.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>

namespace menu_test {
namespace {

class MenuDemoTest : public MenuEngine {
protected:
    size_t SpritesOf(uint32_t textureId) const {
        return static_cast<size_t>(
            std::count_if(frame->sprites.begin(), frame->sprites.end(),
                          [&](const SpriteRect& s) { return s.textureId == textureId; }));
    }

    // Read while the fixture is constructed, so it is ready before Start writes the archive.
    demo::DemoScene scene = demo::ReadDemoScene(std::filesystem::path(VARN5_DEMO_SOURCE) / "scene.txt");
};

TEST_F(MenuDemoTest, ThePausePageOpensAndIsNavigableWithThePad) {
    Start(demo::DemoArchive(scene));
    auto* screen = Entry<CMenuScreen>(demo::kPauseScreenEntry);
    auto* text = Entry<CMenuText>(demo::kPauseTextEntry);
    auto* sprite = Entry<CMenuSprite>(demo::kPauseSpriteItemEntry);
    ASSERT_TRUE(screen && text && sprite);
    EXPECT_TRUE(manager->IsTop(screen));
    EXPECT_FALSE(gameClock->IsRunning());

    // Clears the sprites of earlier frames first, so the counts below are for one frame. Spaces
    // yield no sprite: "Next scene" counts 9.
    Frame();
    // "Resume", then its prompt line " Resume" and " Back" without the unprintable glyphs, and "Next scene".
    EXPECT_EQ(SpritesOf(scene.font.textureId), 6u + 6u + 4u + 9u);
    EXPECT_EQ(SpritesOf(scene.sprite.textureId), 1u);
    EXPECT_TRUE(text->IsFocused());

    Tap(keys::kDown);
    EXPECT_TRUE(sprite->IsFocused());
    EXPECT_FALSE(text->IsFocused());
    EXPECT_EQ(screen->GetFocusedItem(), static_cast<IMenuItem*>(sprite));
    Tap(keys::kUp);
    EXPECT_TRUE(text->IsFocused());
}

} // namespace
} // namespace menu_test
