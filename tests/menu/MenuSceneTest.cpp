/*
 * Runs the pause page as a whole: key taps, language changes and clock steps go in, and the
 * recorded log, drawn text, glyph colours and sprites are compared after a frame. A test changes
 * the scene's fields first, then calls StartScene, which builds, loads and opens the page. Later
 * changes are made on the loaded objects and need another Frame before they can be seen in what is
 * drawn.
 */
#include "tests/menu/MenuScene.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace menu_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

class MenuSceneTest : public MenuEngine {
protected:
    // Draws one frame so that tests can look at the output at once, then empties the log so that
    // it holds just what the test itself causes. It returns void because ASSERT_NE needs that.
    void StartScene() {
        Start(scene.Build());
        pause = Entry<CMenuScreen>(PauseScene::kScreen);
        ASSERT_NE(pause, nullptr);
        manager->Open(pause);
        Frame();
        log.clear();
    }

    PauseScene scene;
    CMenuScreen* pause = nullptr;
};

TEST_F(MenuSceneTest, PadNavigatesBetweenItemsWithSoundsAndInput) {
    StartScene();
    auto* resume = Entry<CMenuText>(PauseScene::kResume);
    auto* quit = Entry<CMenuText>(PauseScene::kQuit);
    auto* sprite = Entry<CMenuSprite>(PauseScene::kSprite);
    ASSERT_TRUE(resume && quit && sprite);
    EXPECT_EQ(pause->GetItems().size(), 4u);
    EXPECT_EQ(resume->GetScreen(), pause);

    Tap(keys::kDown);
    // The sound comes first, then the focus moves, then the listener hears the input. The first
    // code, 56, is still reported for item 1, while the second, 96, arrives after the move and
    // goes to item 2.
    EXPECT_THAT(Take({"1:", "play"}),
                ElementsAre("play 12", "1: lost 1", "1: gained 2", "1: input 1 56", "1: input 2 96"));
    EXPECT_FALSE(resume->IsFocused());
    EXPECT_TRUE(quit->IsFocused());
    // The cast gives both pointers the same interface type, as the screen knows its items by that
    // interface.
    EXPECT_EQ(pause->GetFocusedItem(), static_cast<IMenuItem*>(quit));

    // No neighbour below: the sound and the input, the focus stays.
    Tap(keys::kDown);
    EXPECT_THAT(Take({"1:", "play"}), ElementsAre("play 12", "1: input 2 56", "1: input 2 96"));
    EXPECT_TRUE(quit->IsFocused());

    // The sprite has no sounds.
    Tap(keys::kRight);
    Tap(keys::kSpace);
    // Moving right from "Quit" is silent as well, because that item has sounds for up and down
    // only.
    EXPECT_THAT(Take({"1:", "play"}), ElementsAre("1: lost 2", "1: gained 3", "1: input 2 55",
                                                  "1: input 3 95", "1: input 3 5E", "1: input 3 9E"));
    Tap(keys::kLeft);
    Tap(keys::kUp);
    Tap(keys::kSpace);
    // Left comes from the sprite and makes no sound, up plays the sound of "Quit", and space plays
    // the cross sound of "Resume".
    EXPECT_THAT(Take({"play"}), ElementsAre("play 11", "play 15"));
    EXPECT_TRUE(resume->IsFocused());
}

TEST_F(MenuSceneTest, ThePromptLineShowsTheHintsOfTheMask) {
    StartScene();
    auto* resume = Entry<CMenuText>(PauseScene::kResume);
    ASSERT_NE(resume, nullptr);
    // The literals are split after each glyph because a hex escape takes in every hex digit that
    // follows: "\x17Accept" would read the "Acce" as part of the number.
    const struct {
        uint32_t mask;
        std::string shown;
    } cases[] = {
        {0x20, " \x17"
               "Accept"},
        {0x30, " \x17"
               "Accept\x19"
               "Back"},
        {0x10, "\x19"
               "Back"},
        {0x03, "Select \x15\x13"},
    };
    for (const auto& c : cases) {
        resume->SetPromptMask(c.mask);
        Frame();
        EXPECT_THAT(DrawnText(), HasSubstr(c.shown)) << std::hex << c.mask;
    }
    // Going back to a smaller mask shows that the line is rebuilt and keeps no hint from an
    // earlier frame.
    resume->SetPromptMask(0x20);
    Frame();
    EXPECT_THAT(DrawnText(), Not(HasSubstr("Back")));
}

TEST_F(MenuSceneTest, LongPromptsAndTextsAreCutToTheirBuffers) {
    // No other string on the page contains an x or a y, so counting the letters measures these two
    // texts alone.
    scene.language0[1] = std::string(300, 'x');
    scene.language0[0] = std::string(300, 'y');
    StartScene();
    Entry<CMenuText>(PauseScene::kResume)->SetPromptMask(0x3F);
    Frame();
    const std::string drawn = DrawnText();
    // The prompt line holds 100 characters, so 97 are left for the hint. The text of the item
    // loses just the terminator, which leaves 99.
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), 'x'), 100 - 3) << "blank, glyph and terminator";
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), 'y'), 99);
}

TEST_F(MenuSceneTest, TextsFollowTheLanguageOfTheirTable) {
    StartScene();
    auto* strings = Entry<CLocalizedStringTable>(PauseScene::kStrings);
    ASSERT_NE(strings, nullptr);
    EXPECT_THAT(DrawnText(), HasSubstr("Resume"));

    strings->SetLanguage(2);
    Frame();
    EXPECT_THAT(DrawnText(), HasSubstr("Weiter"));
    EXPECT_THAT(DrawnText(), HasSubstr("Ende"));
    EXPECT_THAT(DrawnText(), HasSubstr("PAUSED")) << "a literal stays";

    // Numbers outside the languages are ignored.
    for (int32_t language : {3, -1}) {
        strings->SetLanguage(language);
        EXPECT_EQ(strings->GetLanguage(), 2);
    }
    // A language without a table gives no text: the last one stays shown.
    strings->SetLanguage(1);
    Frame();
    EXPECT_THAT(DrawnText(), HasSubstr("Weiter"));
}

TEST_F(MenuSceneTest, AnOverrideLanguageShowsThatLanguageOnly) {
    // The table itself stays at language 0, so both languages are on the page at the same time.
    scene.quitText.language = 2;
    StartScene();
    EXPECT_THAT(DrawnText(), HasSubstr("Ende"));
    EXPECT_THAT(DrawnText(), HasSubstr("Resume"));
}

TEST_F(MenuSceneTest, OutOfRangeIndicesAndLanguagesShowNoText) {
    scene.quitText.language = 7;
    // Language 0 has five strings, so 40 is far past the end.
    scene.resumeText.stringIndex = 40;
    StartScene();
    // No string for the index, none for the language: the text taken when it was built stays.
    EXPECT_THAT(DrawnText(), Not(HasSubstr("Resume")));
    EXPECT_THAT(DrawnText(), Not(HasSubstr("Ende")));
    // The sprite between the two in the item list adds no characters, so the texts follow each
    // other directly.
    EXPECT_THAT(DrawnText(), HasSubstr("QuitPAUSED"));

    auto* quit = Entry<CMenuText>(PauseScene::kQuit);
    ASSERT_NE(quit, nullptr);
    // A negative index must not disturb the frame: the label after this item still has to be
    // drawn.
    quit->SetStringIndex(-3);
    Frame();
    EXPECT_THAT(DrawnText(), HasSubstr("PAUSED"));
}

TEST_F(MenuSceneTest, ColoursBrightenWhileFocusedAndSaturate) {
    scene.resumeText.colour1 = 192;
    scene.resumeText.colour2 = 64;
    scene.resumeText.colour3 = 0;
    scene.quitText.colour1 = 40;
    scene.quitText.colour2 = 20;
    scene.quitText.colour3 = 10;
    StartScene();
    Frame();
    // Focused: x 220 / 128, 192 saturating at 255 (not wrapping to 74).
    EXPECT_EQ(ColourOf('R'), GlyphColour(255, 110, 0));
    // Not focused, with listeners: as stored.
    EXPECT_EQ(ColourOf('Q'), GlyphColour(40, 20, 10));
    // A label without listeners.
    EXPECT_EQ(ColourOf('P'), GlyphColour(84, 100, 192));
}

TEST_F(MenuSceneTest, AFocusedBlinkingTextPulsesOnTheMenuClock) {
    scene.resumeText.blink = 1;
    scene.resumeText.colour1 = scene.resumeText.colour2 = 64;
    scene.resumeText.colour3 = 64;
    StartScene();
    auto* resume = Entry<CMenuText>(PauseScene::kResume);
    ASSERT_NE(resume, nullptr);
    // The phase grows by two per tick. Up to the middle the brightness is phase + 75, after it 250
    // - phase + 75. The 30 ticks take phase 126 to 186, which gives 139. The steps build on each
    // other, so their order matters.
    const struct {
        uint32_t ticks;
        uint32_t brightness;
    } steps[] = {
        {0, 199},  // phase 124
        {1, 199},  // phase 126: 250 - 126 + 75
        {30, 139}, // phase 186
        {33, 75},  // phase 252: starts again at 0
        {10, 95},  // phase 20
    };
    for (const auto& step : steps) {
        menuClock->ticks = step.ticks;
        Frame();
        // The stored 64 is scaled by brightness / 128 and cut to a whole number: 199 gives 99 and
        // 75 gives 37.
        const uint32_t c = 64 * step.brightness / 128;
        EXPECT_EQ(ColourOf('R'), GlyphColour(c, c, c)) << step.ticks;
    }
    // Losing the focus restarts the pulse near full brightness.
    menuClock->ticks = 0;
    // Both messages go straight to the item. The phase is back at 124 afterwards, so the
    // brightness is 199 and not a continuation from phase 20.
    resume->Receive(nullptr, ItemFocusLostMessage, 0, 0);
    resume->Receive(nullptr, ItemFocusGainedMessage, 0, 0);
    Frame();
    EXPECT_EQ(ColourOf('R'), GlyphColour(99, 99, 99));
}

// The texture of the item sprite drawn in the last frame, or -1.
int DrawnFrame(const RecordingRenderFrame& frame) {
    // Glyphs are drawn as sprites too, so anything outside the four item textures is skipped.
    for (const SpriteRect& sprite : frame.sprites) {
        if (sprite.textureId >= PauseScene::kSpriteTextureBase &&
            sprite.textureId < PauseScene::kSpriteTextureBase + 4) {
            return sprite.textureId - PauseScene::kSpriteTextureBase;
        }
    }
    return -1;
}

TEST_F(MenuSceneTest, AnAnimatedSpriteLoopsAtTwelveAndAHalfFramesASecond) {
    StartScene();
    // 0.08 seconds is one step at 12.5 frames a second. The frame moves on before it is drawn, so
    // the first one seen is 1, and after 3 it returns to 0.
    menuClock->delta = 0.08;
    std::vector<int> frames;
    for (int i = 0; i < 6; ++i) {
        Frame();
        frames.push_back(DrawnFrame(*frame));
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 0, 1, 2}));
}

TEST_F(MenuSceneTest, ALanguageFrameSpriteShowsTheLanguageAndTakesItsSize) {
    scene.spriteFields.animate = 0;
    scene.spriteFields.languageFrame = 1;
    // A stored frame that matches neither language, to show that the language decides.
    scene.spriteFields.frame = 3;
    StartScene();
    auto* sprite = Entry<CMenuSprite>(PauseScene::kSprite);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(DrawnFrame(*frame), 0);
    // The height follows the frame shown: 16 texels give 187 in whole numbers, while frame 3 with
    // its 40 texels would give 468.
    EXPECT_EQ(sprite->GetHeight(), 16 * 3000 / 256);

    Entry<CLocalizedStringTable>(PauseScene::kStrings)->SetLanguage(2);
    Frame();
    EXPECT_EQ(DrawnFrame(*frame), 2);
    // All frames are equally wide, so the width is 250 for each of them; the height of 375 is what
    // proves the change to frame 2.
    EXPECT_EQ(sprite->GetWidth(), 32 * 4000 / 512);
    EXPECT_EQ(sprite->GetHeight(), 32 * 3000 / 256);
}

TEST_F(MenuSceneTest, AStillSpriteDrawsFrameZeroWhateverItsRecordHolds) {
    scene.spriteFields.animate = 0;
    scene.spriteFields.frame = 3;
    StartScene();
    Frame();
    EXPECT_EQ(DrawnFrame(*frame), 0);
}

TEST_F(MenuSceneTest, AHiddenSpriteDrawsNothing) {
    scene.spriteFields.hidden = 1;
    StartScene();
    Frame();
    // No item texture was drawn at all, which differs from 0, the first frame.
    EXPECT_EQ(DrawnFrame(*frame), -1);
}

} // namespace
} // namespace menu_test
