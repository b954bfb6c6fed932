// The main menu and the in-game menu in scene 0 of a small game; their items are stood in for by messages
// sent straight to them.
#include "game/front/menus/IngameMenu.h"
#include "game/front/menus/MainMenu.h"
#include "game/front/menus/MemoryCardMenu.h"
#include "tests/game/FrontRecorders.h"
#include "tests/game/SceneGameFixture.h"

#include <vector>

namespace {

// Key codes that Press puts behind a MenuInputMessage. The case table also sends 0x5D, a code that
// matches neither constant, to show that an unknown key leaves the menu alone.
constexpr uint32_t kAccept = 0x5E;
// Used in two roles: StartButton sends this value as the message itself, while Press passes it as
// the key code inside a MenuInputMessage.
constexpr uint32_t kStart = 0x53;

// Scene 0: entry 0 the fixture's, then two screens, the events of tags 1 and 2, the memory-card menu (its
// slot screen the second screen), and the menu under test.
constexpr uint16_t kFirstScreen = 1;
constexpr uint16_t kSecondScreen = 2;
constexpr uint16_t kFirstEvent = 3;
constexpr uint16_t kSecondEvent = 4;
constexpr uint16_t kMemoryCardEntry = 5;
constexpr uint16_t kMenuEntry = 6;
constexpr uint32_t kLeaveScene = 2;

// C++ destroys bases in reverse order, so MenuLogHolder has to be named first: the log and the
// factories then still exist while SceneGameFixture takes the engine down.
class FrontMenusTest : public MenuLogHolder, public SceneGameFixture {
protected:
    // Runs before any scene starts, so the event records of StartWith already have a factory when
    // the scene is built. The sprite factory stays unregistered, because no scene here holds a
    // sprite record.
    FrontMenusTest() {
        AddResourceFactory(&events);
        folder.Write("save.sav", std::string(memory_card_image::kSize, '\0'));
    }

    // Builds the scene common to both menus; just the last record differs. A failed ASSERT leaves
    // this helper but not the test, which is why the tests wrap the start in
    // ASSERT_NO_FATAL_FAILURE.
    void StartWith(int16_t typeCode, const archive::RecordBuilder& menu) {
        std::vector<SceneRecord> records;
        // The push order fixes the entry numbers. With the fixture's record at entry 0, this push
        // becomes entry 1 and the menu, pushed sixth, becomes entry 6, so a record added or moved
        // here needs the entry constants changed too.
        records.push_back(FullScreen());
        records.push_back(FullScreen());
        // The second value is the tag, which is also the key under which log.fired counts: entry 3
        // counts in fired[1] and entry 4 in fired[2].
        records.push_back({RecordingEvent::kTypeCode, archive::RecordBuilder().U32(0).I32(1)});
        records.push_back({RecordingEvent::kTypeCode, archive::RecordBuilder().U32(0).I32(2)});
        archive::MemoryCardMenuData card;
        card.screens[static_cast<size_t>(CardScreen::Slot)] = archive::Reference{kSecondScreen};
        records.push_back(
            {static_cast<int16_t>(GameClassId::MemoryCardMenu), archive::MemoryCardMenuRecord(card)});
        records.push_back({typeCode, menu});
        ASSERT_NO_FATAL_FAILURE(StartFirstScene(std::move(records)));
        // Press and StartButton use Menu() without a check, so a menu that was not built has to
        // stop the test here, with the traces telling why.
        ASSERT_TRUE(Menu()) << traces.Text();
    }
    void StartIngame() {
        archive::IngameMenuData data;
        data.pauseScreen = archive::Reference{kFirstScreen};
        data.sceneController = RootEntry(kControllerEntry);
        data.event = archive::Reference{kFirstEvent};
        data.leaveScene = kLeaveScene;
        StartWith(static_cast<int16_t>(GameClassId::IngameMenu), archive::IngameMenuRecord(data));
    }
    void StartMain() {
        archive::MainMenuData data;
        data.mainScreen = archive::Reference{kFirstScreen};
        data.subScreen = archive::Reference{kSecondScreen};
        data.memoryCardMenu = archive::Reference{kMemoryCardEntry};
        data.sceneController = RootEntry(kControllerEntry);
        data.startEvent = archive::Reference{kFirstEvent};
        data.secondEvent = archive::Reference{kSecondEvent};
        StartWith(static_cast<int16_t>(GameClassId::MainMenu), archive::MainMenuRecord(data));
    }

    template <typename T>
    T* SceneEntry(uint16_t entry) {
        // Looks the entry up anew on each call, so no pointer is kept across frames or a scene
        // change.
        return ResolveAs<T>(SceneScope(), archive::Reference{entry}.Encode(), "test");
    }
    IRVClient* Menu() { return SceneEntry<IRVClient>(kMenuEntry); }
    IMenuScreen* Screen(uint16_t entry) { return SceneEntry<IMenuScreen>(entry); }

    void Press(uint32_t key, int32_t item, IRVUnknown* sender = nullptr) {
        // The message carries the address of this local, which is valid only until Receive
        // returns.
        const uint32_t code = key;
        Menu()->Receive(sender, MenuInputMessage, reinterpret_cast<uintptr_t>(&code),
                        static_cast<uintptr_t>(item));
    }
    void StartButton() { Menu()->Receive(nullptr, kStart, 0, 0); }
};

TEST_F(FrontMenusTest, TheStartButtonPausesTheLevelAndTheItemsResumeOrFire) {
    ASSERT_NO_FATAL_FAILURE(StartIngame());
    StartButton();
    EXPECT_TRUE(Menus()->IsTop(Screen(kFirstScreen)));
    EXPECT_EQ(GameClock()->IsRunning(), 0u);
    EXPECT_LT(Controller()->GetFadeSpeed(), 0.0f) << "the music fades out";
    // Start again while it is open opens nothing more.
    StartButton();
    // A single Close leaves the screen shut, which shows that the second start press did not stack
    // another copy of it.
    Menus()->Close();
    EXPECT_FALSE(Menus()->IsOpen(Screen(kFirstScreen)));
    StartButton();
    // The controller is passed as sender to show that the menu hands the sender of the input on to
    // the event it fires.
    Press(kAccept, 201, Controller());
    EXPECT_EQ(log.fired[1], 1);
    EXPECT_EQ(log.lastSender, Controller());
    Press(kStart, 200);
    EXPECT_TRUE(Menus()->IsOpen(Screen(kFirstScreen))) << "only the accept key acts";
    Press(kAccept, 200);
    EXPECT_FALSE(Menus()->IsOpen(Screen(kFirstScreen)));
    EXPECT_EQ(GameClock()->IsRunning(), 1u);
    EXPECT_GT(Controller()->GetFadeSpeed(), 0.0f) << "the music fades in";
}

TEST_F(FrontMenusTest, LeavingALevelDismissesThePauseScreenFirst) {
    ASSERT_NO_FATAL_FAILURE(StartIngame());
    StartButton();
    ASSERT_EQ(GameClock()->IsRunning(), 0u);
    // No frame runs between this press and the next two checks, so the menu has to close the
    // screen and restart the clock while it handles the input, before the scene change.
    Press(kAccept, 203);
    EXPECT_FALSE(Menus()->IsOpen(Screen(kFirstScreen)));
    EXPECT_EQ(GameClock()->IsRunning(), 1u) << "the clock runs again during the release";
    EXPECT_TRUE(Reaches(kLeaveScene));
}

TEST_F(FrontMenusTest, TheHubFiresItsStartEventWhenItsSceneIsActive) {
    ASSERT_NO_FATAL_FAILURE(StartMain());
    // The event has already fired by the time the scene is up; the five frames below then show
    // that later updates do not fire it again.
    EXPECT_EQ(log.fired[1], 1);
    EXPECT_FALSE(Menus()->IsOpen(Screen(kFirstScreen)));
    Frames(5);
    EXPECT_EQ(log.fired[1], 1) << "once";
    EXPECT_GT(Controller()->GetFadeSpeed(), 0.0f) << "every frame ends fading in";
}

TEST_F(FrontMenusTest, ContinuingASavedGameOpensTheLoadScreenInstead) {
    // Has to come before StartMain, because the hub decides between its start event and the load
    // screen while its scene starts.
    GameState()->SetResumeFlag(1);
    ASSERT_NO_FATAL_FAILURE(StartMain());
    Frames(5);
    EXPECT_EQ(log.fired[1], 0);
    EXPECT_TRUE(Menus()->IsOpen(Screen(kFirstScreen)));
    EXPECT_EQ(SceneEntry<CMemoryCardMenu>(kMemoryCardEntry)->GetState(), CMemoryCardMenu::LoadSlot);
    // The main screen is still open at this point, but beneath the slot screen, hence IsOpen for
    // the first and IsTop for the second.
    EXPECT_TRUE(Menus()->IsTop(Screen(kSecondScreen)));
}

TEST_F(FrontMenusTest, TheHubsItems) {
    struct Case {
        const char* name;
        uint32_t key;
        int32_t item;
        bool closes;
        int32_t startEvents;
        int32_t secondEvents;
        bool opensSubScreen;
    };
    // The key matters as much as the item. Start on item 200 closes the screen and fires event 1
    // just as accept does, but start on 500 merely closes it, where accept on 500 quits the
    // program.
    const Case cases[] = {
        {"continue", kAccept, 200, true, 1, 0, false},
        {"the second event", kAccept, 201, false, 0, 1, false},
        {"the further screen", kAccept, 203, false, 0, 0, true},
        {"stay", kAccept, 501, true, 0, 0, false},
        {"start on the exit prompt", kStart, 500, true, 0, 0, false},
        {"start on stay", kStart, 501, true, 0, 0, false},
        {"start elsewhere", kStart, 200, true, 1, 0, false},
        {"another key", 0x5D, 200, false, 0, 0, false},
    };
    ASSERT_NO_FATAL_FAILURE(StartMain());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts each row on the same footing: only the main screen open and no firings counted.
        // Without the clear, the firing made by StartMain would be counted in the first row.
        Menus()->CloseAll();
        Menus()->Open(Screen(kFirstScreen));
        log.fired.clear();
        Press(c.key, c.item);
        EXPECT_EQ(!Menus()->IsOpen(Screen(kFirstScreen)), c.closes);
        // Indexing the map creates a missing tag with count 0, so an event that never fired
        // compares equal to 0.
        EXPECT_EQ(log.fired[1], c.startEvents);
        EXPECT_EQ(log.fired[2], c.secondEvents);
        EXPECT_EQ(Menus()->IsOpen(Screen(kSecondScreen)) != 0, c.opensSubScreen);
    }
    // Item 202 opens the memory-card menu.
    Press(kAccept, 202);
    // The last row leaves the main screen open, so item 202 is pressed from there; the card menu
    // gets a few frames to reach its state.
    Frames(5);
    EXPECT_EQ(SceneEntry<CMemoryCardMenu>(kMemoryCardEntry)->GetState(), CMemoryCardMenu::MainScreen);
}

TEST_F(FrontMenusTest, QuittingFromTheHubEndsTheProgramWithCodeZero) {
    ASSERT_NO_FATAL_FAILURE(StartMain());
    Press(kAccept, 500);
    EXPECT_EQ(TakeQuitRequest(), 0);
}

} // namespace
