/*
 * Checks the menu manager's screen stack: opening, closing, pausing the game, passing on pad input
 * and playing transitions. Fake screens, a fake character and the sound manager write to one
 * shared log, so the order of lines shows the order of the manager's calls; Take returns the log
 * and empties it for the next step. The manager works with plain pointers to these fakes. Tests
 * therefore empty the stack, and detach a transition character, before they end, because the base
 * destructor still runs frames after the fixture's screens are gone.
 */
#include "graphics/character/Character.h"
#include "tests/menu/MenuFixture.h"

#include <gmock/gmock.h>

namespace menu_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A screen that logs what the manager does with it: "<name> pushed", "<name> gained", "<name> lost",
// "<name> draw" and "<name> pad <code in hex>".
class FakeScreen final : public IMenuScreen {
public:
    FakeScreen(std::string name, Log& log) : name_(std::move(name)), log_(log) {}

    int32_t QueryInterface(uint32_t interfaceId, void** out) override {
        return AnswerInterface(interfaceId, out, static_cast<IMenuScreen*>(this),
                               {IRVUnknownId, IRVClientId, IMenuItemId, IMenuScreenId});
    }
    uintptr_t Receive(IRVUnknown*, uint32_t message, uintptr_t, uintptr_t) override {
        switch (message) {
        case ScreenPushedMessage:
            log_.push_back(name_ + " pushed");
            break;
        case ScreenFocusGainedMessage:
            log_.push_back(name_ + " gained");
            break;
        case ScreenFocusLostMessage:
            log_.push_back(name_ + " lost");
            break;
        // Any message other than the three above is logged as a pad code, so an unexpected message
        // shows up as an extra line.
        default:
            char code[16];
            std::snprintf(code, sizeof code, "%X", message);
            log_.push_back(name_ + " pad " + code);
            break;
        }
        return 0;
    }
    int32_t Draw() override {
        log_.push_back(name_ + " draw");
        return 0;
    }
    int32_t IsFocused() override { return 0; }
    void GetAnchor(uint8_t, int32_t* x, int32_t* y) override { *x = *y = 0; }
    void SetParent(IMenuItem*) override {}
    void SetScreen(IMenuScreen*) override {}
    IMenuScreen* GetScreen() override { return nullptr; }
    void SetId(int32_t) override {}
    int32_t GetId() override { return -1; }
    int32_t GetScreenValue1() override { return 0; }
    int32_t GetScreenValue2() override { return 0; }
    int32_t GetScreenValue3() override { return 0; }

private:
    std::string name_;
    Log& log_;
};

// A transition character with one duration for every animation; logs "animation <n>" and "pose".
class FakeCharacter final : public ICharacter {
public:
    FakeCharacter(float duration, Log& log) : duration_(duration), log_(log) {}

    ObjectTransform* GetPartPose(int32_t) override { return nullptr; }
    const BoundingBox* GetPartBox(int32_t) const override { return nullptr; }
    const BoundingBox* GetSetBox() const override { return nullptr; }
    float GetDuration() const override { return duration_; }
    const Vector3* GetSetVector() const override { return nullptr; }
    int32_t GetCurrentSet() const override { return set_; }
    int32_t GetPartCount() const override { return 0; }
    // The parameter hides the member of the same name, so this-> is needed for the value to reach
    // the test.
    void SetPhase(float phase) override { this->phase = phase; }
    IVisual* GetPartVisual(int32_t) const override { return nullptr; }
    int32_t SetPartVisual(int32_t, IVisual*) override { return 0; }
    void SetCurrentSet(int32_t index) override {
        set_ = index;
        log_.push_back("animation " + std::to_string(index));
    }
    int32_t IsLooping() const override { return 1; }
    void PoseAtOffset(const Vector3&) override {}
    void PoseAtPlacement(const ObjectTransform&) override {}
    // Counted rather than logged, so drawing a running transition adds no lines to the expected
    // logs.
    void DrawParts() override { ++draws; }

    float phase = 0.0f;
    int draws = 0;

private:
    float duration_;
    int32_t set_ = 0;
    Log& log_;
};

class MenuManagerTest : public MenuEngine {
protected:
    // Brings the engine to a known state: a root scope with a single listener, an activated window
    // so that the game clock runs, and a log without startup lines.
    void SetUp() override {
        archive::ScopeImageBuilder root(0);
        root.AddRecord(RecordingListener::kTypeCode, ListenerRecord(0));
        Start(root);
        engine.Window().Inject({platform::WindowEventType::Activated});
        Frame();
        log.clear();
    }

    bool GameRunning() { return gameClock->IsRunning() != 0; }

    // Takes lines from screens whose messages should stay out of the main log.
    Log otherLog;
    FakeScreen a{"A", log};
    FakeScreen b{"B", log};
    FakeScreen c{"C", log};
};

TEST_F(MenuManagerTest, OpenPausesFirstThenStacksWithFocusMessages) {
    ASSERT_TRUE(GameRunning());
    EXPECT_EQ(manager->Open(&a), 0);
    // The game is paused before the first screen hears anything. A second screen is pushed before
    // the one below loses focus, and gains focus last; it does not pause again.
    EXPECT_THAT(Take(), ElementsAre("scale 0 0.0", "A pushed", "A gained"));
    EXPECT_FALSE(GameRunning());

    manager->Open(&b);
    EXPECT_THAT(Take(), ElementsAre("B pushed", "A lost", "B gained"));
    EXPECT_EQ(manager->Open(&a), 0) << "already stacked";
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_TRUE(manager->IsTop(&b));
    EXPECT_TRUE(manager->IsOpen(&a));

    EXPECT_EQ(manager->Close(), &b);
    EXPECT_THAT(Take(), ElementsAre("B lost", "A gained"));
    EXPECT_FALSE(GameRunning());
    EXPECT_EQ(manager->Close(), &a);
    // The last screen loses focus before the game resumes. While another remains underneath, that
    // one gains focus and the pause stays.
    EXPECT_THAT(Take(), ElementsAre("A lost", "scale 0 1.0"));
    EXPECT_TRUE(GameRunning());
    EXPECT_EQ(manager->Close(), nullptr);
}

TEST_F(MenuManagerTest, GameTimeStandsStillWhileAScreenIsOpen) {
    engine.Run(10, 50);
    const uint32_t before = gameClock->GetTicks();
    ASSERT_GT(before, 0u);
    manager->Open(&a);
    engine.Run(10, 50);
    EXPECT_EQ(gameClock->GetTicks(), 0u) << "stopping resets the game clock";
    manager->CloseAll();
    engine.Run(10, 50);
    EXPECT_GT(gameClock->GetTicks(), 0u);
}

// The shell also pauses and resumes on window messages. An open menu must win, or returning to the
// window would restart the game behind it.
TEST_F(MenuManagerTest, ReactivationLeavesAPausedGamePaused) {
    manager->Open(&a);
    engine.Window().Inject({platform::WindowEventType::Deactivated});
    Frame();
    engine.Window().Inject({platform::WindowEventType::Activated});
    Frame();
    EXPECT_FALSE(GameRunning());
    EXPECT_EQ(sfx->GetGroupVolumeScale(0), 0.0f);

    manager->CloseAll();
    EXPECT_TRUE(GameRunning());
    EXPECT_EQ(sfx->GetGroupVolumeScale(0), 1.0f);
    // Without a menu the shell pauses and resumes the game itself.
    engine.Window().Inject({platform::WindowEventType::Deactivated});
    Frame();
    EXPECT_FALSE(GameRunning());
    engine.Window().Inject({platform::WindowEventType::Activated});
    Frame();
    EXPECT_TRUE(GameRunning());
    EXPECT_EQ(sfx->GetGroupVolumeScale(0), 1.0f);
}

TEST_F(MenuManagerTest, TheStackHoldsTenScreens) {
    std::vector<std::unique_ptr<FakeScreen>> screens;
    for (int i = 0; i < 11; ++i) {
        screens.push_back(std::make_unique<FakeScreen>("S" + std::to_string(i), otherLog));
    }
    for (int i = 0; i < 10; ++i) {
        manager->Open(screens[static_cast<size_t>(i)].get());
    }
    // Drops the messages of the ten accepted screens, so the empty log below proves that the
    // refused one received none.
    otherLog.clear();
    EXPECT_EQ(manager->Open(screens[10].get()), -1);
    EXPECT_EQ(manager->Push(screens[10].get()), -1);
    EXPECT_EQ(manager->GetCount(), 10);
    EXPECT_THAT(otherLog, IsEmpty());
    EXPECT_THAT(traces.Text(), HasSubstr("stack is full"));
    EXPECT_TRUE(manager->IsTop(screens[9].get()));
    // The screens belong to the local vector, so they must leave the stack before it is destroyed.
    manager->CloseAll();
}

TEST_F(MenuManagerTest, PadButtonsReachOnlyTheDrawnTopScreen) {
    manager->Open(&a);
    manager->Open(&b);
    // A second start message registers nothing twice.
    manager->Receive(nullptr, SystemStartMessage, 0, 0);
    log.clear();
    Tap(keys::kSpace);
    // Tap runs one frame for the press and one for the release. Within a frame the pad code
    // arrives before the draw, and screen A below gets neither. A double registration would show
    // up as repeated lines.
    EXPECT_THAT(Take({"A", "B"}), ElementsAre("B pad 5E", "B draw", "B pad 9E", "B draw"));

    // With an overlay only the overlay is drawn, the game clock is held, and no screen gets the pad.
    manager->SetOverlay(&c);
    // Started by hand, so that finding it stopped afterwards proves the overlay holds it.
    gameClock->Start();
    Tap(keys::kSpace);
    EXPECT_THAT(Take({"A", "B", "C"}), ElementsAre("C draw", "C draw"));
    EXPECT_FALSE(GameRunning());
    manager->SetOverlay(nullptr);
    manager->CloseAll();
}

TEST_F(MenuManagerTest, OpeningWithATransitionPushesWhenTheAnimationEnds) {
    // With 0.2 added per frame the phase is 0.2 / 0.5 = 0.4, then 0.8; the third frame passes the
    // end and pushes the screen.
    FakeCharacter character(0.5f, log);
    manager->SetTransition(&character);
    manager->Open(&a);
    EXPECT_THAT(Take(), ElementsAre("scale 0 0.0", "animation 0"));
    EXPECT_EQ(manager->GetPending(), &a);
    // A pending screen already counts as open, although it is not on the stack yet.
    EXPECT_TRUE(manager->IsOpen(&a));

    menuClock->delta = 0.2;
    // Pressed while the screen is pending, so this press never reaches it; only the release after
    // the push does.
    keyboard->Press(keys::kSpace);
    Frame();
    Frame();
    EXPECT_THAT(Take(), IsEmpty()) << "pending: neither drawn nor given the pad";
    EXPECT_FLOAT_EQ(character.phase, 0.8f);
    Frame();
    // Pushed on a stack that is still empty: the game is paused (again).
    EXPECT_THAT(Take(), ElementsAre("scale 0 0.0", "A pushed", "A gained", "animation 1"));
    EXPECT_EQ(manager->GetPending(), nullptr);
    EXPECT_FALSE(manager->IsTransitionRunning());
    keyboard->Release(keys::kSpace);
    Frame();
    EXPECT_THAT(Take(), ElementsAre("A pad 9E", "A draw"));

    // Closing the last screen resumes at once and plays the closing animation over nothing.
    EXPECT_EQ(manager->Close(), &a);
    EXPECT_THAT(Take(), ElementsAre("A lost", "animation 4", "scale 0 1.0"));
    EXPECT_TRUE(GameRunning());
    // The log cannot show this frame's drawing, so the counter proves that the closing animation
    // is still drawn with an empty stack.
    const int drawsBefore = character.draws;
    Frame();
    EXPECT_EQ(character.draws, drawsBefore + 1);
    manager->SetTransition(nullptr);
}

// A duration of 0 leaves no length to divide the elapsed time by; the first frame must end the
// animation and push the screen.
TEST_F(MenuManagerTest, AnAnimationWithoutLengthEndsAtItsFirstFrame) {
    FakeCharacter character(0.0f, log);
    manager->SetTransition(&character);
    manager->Open(&a);
    Frame();
    EXPECT_TRUE(manager->IsTop(&a));
    EXPECT_FALSE(manager->IsTransitionRunning());
    manager->CloseAll();
    manager->SetTransition(nullptr);
}

// CloseAll resumes the game although a screen is still waiting, so the later push has to pause it
// again. Otherwise the game would run behind an open menu.
TEST_F(MenuManagerTest, APendingScreenPushedAfterCloseAllPausesTheGame) {
    FakeCharacter character(0.5f, log);
    manager->SetTransition(&character);
    manager->Open(&a);
    manager->CloseAll();
    EXPECT_TRUE(GameRunning());
    EXPECT_EQ(manager->GetPending(), &a) << "CloseAll leaves the pending screen";

    // The stack is empty here, and this call does not cancel the pending screen either. Two frames
    // of 0.3 then make 0.6, past the duration of 0.5.
    manager->Close();
    menuClock->delta = 0.3;
    Frame();
    Frame();
    EXPECT_TRUE(manager->IsTop(&a));
    EXPECT_FALSE(GameRunning());
    EXPECT_EQ(sfx->GetGroupVolumeScale(0), 0.0f);
    manager->CloseAll();
    manager->SetTransition(nullptr);
}

TEST_F(MenuManagerTest, DismissAndReplace) {
    manager->Open(&a);
    manager->Open(&b);
    manager->Open(&c);
    log.clear();
    manager->Dismiss(&b);
    EXPECT_THAT(Take(), IsEmpty()) << "from the middle: no focus message";
    EXPECT_EQ(manager->GetCount(), 2);

    // Lives only for this test, unlike the fixture's screens, and is dismissed before the end.
    FakeScreen d("D", log);
    // Replace swaps a screen in place, without focus messages, and returns 1. It returns 0 for B,
    // which was dismissed above and is no longer on the stack.
    EXPECT_EQ(manager->Replace(&c, &d), 1);
    EXPECT_EQ(manager->Replace(&b, &d), 0);
    EXPECT_TRUE(manager->IsTop(&d));
    EXPECT_THAT(Take(), IsEmpty());

    manager->SetOverlay(&d);
    // D is both top screen and overlay here. Dismissing it must clear both roles, or the manager
    // would go on drawing a screen that has left.
    manager->Dismiss(&d);
    EXPECT_THAT(Take(), ElementsAre("D lost", "A gained"));
    EXPECT_EQ(manager->GetOverlay(), nullptr) << "a dismissed screen is no overlay";
    manager->Dismiss(&a);
    EXPECT_THAT(Take(), ElementsAre("A lost", "scale 0 1.0"));
    EXPECT_TRUE(GameRunning());
}

// Replace also finds a screen that is still waiting for its transition. One frame of 0.2 passes
// the duration of 0.1, and B is pushed in place of A.
TEST_F(MenuManagerTest, ReplacingThePendingScreenPushesTheNewOne) {
    FakeCharacter character(0.1f, log);
    manager->SetTransition(&character);
    manager->Open(&a);
    EXPECT_EQ(manager->Replace(&a, &b), 1);
    menuClock->delta = 0.2;
    Frame();
    EXPECT_TRUE(manager->IsTop(&b));
    EXPECT_FALSE(manager->IsOpen(&a));
    manager->CloseAll();
    manager->SetTransition(nullptr);
}

} // namespace
} // namespace menu_test
