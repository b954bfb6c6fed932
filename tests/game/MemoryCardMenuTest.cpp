// The memory-card menu in a menu scene, on the memory card of the test's folder ("save.sav"); the menu's
// items are stood in for by messages sent straight to it.
#include "game/front/menus/MemoryCardMenu.h"
#include "menu/items/MenuItemRecord.h"
#include "menu/items/NavigatableItem.h"
#include "tests/game/FrontRecorders.h"
#include "tests/game/SceneGameFixture.h"
#include "tests/support/FileText.h"
#include "tools/archive/SaveFileImage.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int16_t kMemoryCardMenuType = static_cast<int16_t>(GameClassId::MemoryCardMenu);
constexpr uint32_t kAccept = 0x5E;
constexpr uint32_t kStart = 0x53;

// Scene 0 of the game: entry 0 the fixture's, then the menu's screens, the four slot items (slot 1 focused),
// the sprite, the done event and the menu.
constexpr uint16_t kFirstScreenEntry = 1;
// The entry numbers are positions in the scene's record list, counted on from entry 1 with one
// entry for each value of CardScreen. StartMenu pushes its records in this same order, so a record
// moved or added there has to be matched here, or the references in the menu's record point at the
// wrong objects.
constexpr uint16_t kFirstSlotEntry = kFirstScreenEntry + static_cast<uint16_t>(CardScreen::Count);
constexpr uint16_t kSpriteEntry = kFirstSlotEntry + 4;
constexpr uint16_t kEventEntry = kSpriteEntry + 1;
constexpr uint16_t kMenuEntry = kEventEntry + 1;
constexpr uint32_t kReturnScene = 2;

// Builds the progress of a slot that counts as used, which started = 1 marks. The level arguments
// are bit masks, one bit to a level, so 0x5 means the first and third. Nothing is checked here,
// which lets the tests make records with a difficulty such as 7 that the menu must refuse.
ProgressRecord UsedProgress(int16_t difficulty, uint32_t completed, uint32_t collected) {
    ProgressRecord progress;
    progress.started = 1;
    progress.difficulty = difficulty;
    progress.maxHealth = 6;
    progress.resetMark = 10;
    progress.completedLevels = completed;
    progress.collectedLevels = collected;
    return progress;
}

// Each test may write a save file, then starts the scene with StartMenu, opens the menu with Open
// and walks it with Accept or Press. Results are read from the menu's state, the open screens, the
// save file and the recorded draws and events. MenuLogHolder is the first base, so it is built
// before the scene fixture and destroyed after it.
class MemoryCardMenuTest : public MenuLogHolder, public SceneGameFixture {
protected:
    // The factories are added before a scene is started, because the scene holds records of the
    // recording sprite's and event's own type codes.
    MemoryCardMenuTest() {
        AddResourceFactory(&sprites);
        AddResourceFactory(&events);
    }

    // Builds the record list and the menu's references side by side, then starts the scene. A
    // fatal assertion only leaves this function, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void StartMenu() {
        std::vector<SceneRecord> records;
        archive::MemoryCardMenuData data;
        // The screens go first, so screen i becomes entry 1 + i, which is also how Screen finds it
        // from its CardScreen value.
        for (size_t i = 0; i < data.screens.size(); ++i) {
            records.push_back(FullScreen());
            data.screens[i] = archive::Reference{static_cast<uint16_t>(kFirstScreenEntry + i)};
        }
        for (int32_t slot = 0; slot < 4; ++slot) {
            archive::NavigatableFields item;
            item.item.id = slot;
            // The slots stand at x 0, 100, 200 and 300. The blinking test tells the slots' draws
            // apart by these places, so they must stay distinct and rise with the slot number.
            item.item.x = 100 * slot;
            item.item.y = 50;
            item.item.focused = slot == 1 ? 1 : 0;
            records.push_back({NavigatableItemTypeId, archive::NavigatableItemRecord(item)});
            data.slotItems[static_cast<size_t>(slot)] =
                archive::Reference{static_cast<uint16_t>(kFirstSlotEntry + slot)};
        }
        // The sprite is pushed before the event, and the menu last of all, to land on
        // kSpriteEntry, kEventEntry and kMenuEntry.
        records.push_back({RecordingSprite::kTypeCode, archive::RecordBuilder().U32(0).I32(0)});
        records.push_back({RecordingEvent::kTypeCode, archive::RecordBuilder().U32(0).I32(0)});
        data.slotSprite = archive::Reference{kSpriteEntry};
        data.doneEvent = archive::Reference{kEventEntry};
        data.sceneController = RootEntry(kControllerEntry);
        data.returnScene = kReturnScene;
        records.push_back({kMemoryCardMenuType, archive::MemoryCardMenuRecord(data)});
        // The list is moved away here, so every record has to be pushed before this line.
        ASSERT_NO_FATAL_FAILURE(StartFirstScene(std::move(records)));
        ASSERT_TRUE(Menu()) << traces.Text();
        // Entered from its parent screen, as from the main menu.
        Menus()->Open(Screen(CardScreen::Parent));
    }

    // Looks the entry up in the current scene's scope at each call and keeps no pointer, so the
    // result belongs to the scene that is active at that moment.
    template <typename T>
    T* SceneEntry(uint16_t entry) {
        return ResolveAs<T>(SceneScope(), archive::Reference{entry}.Encode(), "test");
    }
    CMemoryCardMenu* Menu() { return SceneEntry<CMemoryCardMenu>(kMenuEntry); }
    IMenuScreen* Screen(CardScreen screen) {
        return SceneEntry<IMenuScreen>(
            static_cast<uint16_t>(kFirstScreenEntry + static_cast<uint16_t>(screen)));
    }
    CNavigatableItem* Slot(int32_t slot) {
        return SceneEntry<CNavigatableItem>(static_cast<uint16_t>(kFirstSlotEntry + slot));
    }

    // Sends one key to the menu as an item would, with the item's id as the last argument. No
    // frame is run, so a test can see what the message changed by itself.
    void Press(uint32_t key, int32_t item) {
        // The message carries the address of the key code, not the code, so the code needs a
        // variable that lives until Receive returns.
        const uint32_t code = key;
        Menu()->Receive(nullptr, MenuInputMessage, reinterpret_cast<uintptr_t>(&code),
                        static_cast<uintptr_t>(item));
    }
    // Accepts the item, then runs frames until the menu's state settles (or the frames run out).
    uint32_t Accept(int32_t item, int frames = 5) {
        Press(kAccept, item);
        Frames(frames);
        return Menu()->GetState();
    }
    // Opens the menu on its main screen (or, resuming, its load screen).
    void Open() {
        // The expected state is worked out before the key is sent, so a change the menu makes to
        // the resume flag cannot alter what is expected of it.
        const uint32_t expected =
            GameState()->GetResumeFlag() ? CMemoryCardMenu::LoadSlot : CMemoryCardMenu::MainScreen;
        ASSERT_EQ(Accept(202), expected);
        ASSERT_TRUE(Menus()->IsOpen(
            Screen(expected == CMemoryCardMenu::LoadSlot ? CardScreen::Slot : CardScreen::Main)));
    }

    void WriteSave(const archive::SaveFileSlots& slots) {
        // The string is built from the image's whole range, so zero bytes inside the image are
        // written too and do not end it early.
        const archive::Bytes image = archive::SaveFileImage(slots);
        folder.Write("save.sav", std::string(image.begin(), image.end()));
    }
    std::string SaveFile() { return ReadFile(folder.Path() / "save.sav"); }
};

// With no save file written, all four slots are empty, so accepting slot 1 goes from SaveSlot to
// Closed with no prompt between. A finished save also closes the parent screen and fires the done
// event once.
TEST_F(MemoryCardMenuTest, SavingIntoAnEmptySlotWritesAtOnce) {
    ASSERT_NO_FATAL_FAILURE(StartMenu());
    // Difficulty 1 is what the saved record is checked for at the end.
    GameState()->Reset(1);
    EXPECT_EQ(Accept(500), CMemoryCardMenu::Closed) << "only item 202 opens the menu";
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(Accept(202), CMemoryCardMenu::MainScreen) << "202 does nothing once open";
    EXPECT_EQ(Accept(102), CMemoryCardMenu::SaveSlot);
    EXPECT_TRUE(Menus()->IsOpen(Screen(CardScreen::Slot)));
    EXPECT_EQ(Accept(1), CMemoryCardMenu::Closed);
    EXPECT_FALSE(Menus()->IsOpen(Screen(CardScreen::Parent)));
    EXPECT_EQ(log.fired[0], 1);
    const std::string saved = SaveFile();
    ASSERT_EQ(saved.size(), memory_card_image::kSize);
    const auto* image = reinterpret_cast<const uint8_t*>(saved.data());
    // A slot's progress begins with its started mark, and the difficulty lies two bytes further
    // on. Slot 0 must still read 0, which shows that only the chosen slot was marked as used.
    EXPECT_EQ(image[memory_card_image::ProgressOffset(0)], 0);
    EXPECT_EQ(image[memory_card_image::ProgressOffset(1)], 1);
    EXPECT_EQ(image[memory_card_image::ProgressOffset(1) + 2], 1) << "the difficulty";
}

TEST_F(MemoryCardMenuTest, SavingOverAGameAsksFirst) {
    archive::SaveFileSlots slots;
    // The old game has difficulty 0 and the running one gets 2, so the byte at offset 2 of the
    // slot's progress tells which of them the file holds.
    slots.progress[2] = UsedProgress(0, 0x1, 0);
    WriteSave(slots);
    const std::string before = SaveFile();
    ASSERT_NO_FATAL_FAILURE(StartMenu());
    GameState()->Reset(2);
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_EQ(Accept(102), CMemoryCardMenu::SaveSlot);
    EXPECT_EQ(Accept(2), CMemoryCardMenu::OverwritePrompt);
    EXPECT_TRUE(Menus()->IsOpen(Screen(CardScreen::OverwritePrompt)));
    // Item 501 answers no. The whole file is compared, so even a rewrite that changed another slot
    // would be noticed.
    EXPECT_EQ(Accept(501), CMemoryCardMenu::Closed);
    EXPECT_EQ(SaveFile(), before);
    // Again, answering yes.
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_EQ(Accept(102), CMemoryCardMenu::SaveSlot);
    ASSERT_EQ(Accept(2), CMemoryCardMenu::OverwritePrompt);
    EXPECT_EQ(Accept(500), CMemoryCardMenu::Closed);
    const std::string saved = SaveFile();
    ASSERT_EQ(saved.size(), memory_card_image::kSize);
    EXPECT_EQ(saved[memory_card_image::ProgressOffset(2) + 2], 2);
}

TEST_F(MemoryCardMenuTest, LoadingASlotHandsItsRecordsToTheGame) {
    archive::SaveFileSlots slots;
    slots.progress[3] = UsedProgress(2, 0x3F, 0x7);
    // A health of 99 is out of range but does not make the slot invalid: the game ends up with 9.
    // The difficulty and level checks, by contrast, reject the whole slot.
    slots.progress[3].maxHealth = 99;
    slots.save[3].bestTimeTable[BestTimeIndex(0, 1, 2)] = 123.0f;
    WriteSave(slots);
    ASSERT_NO_FATAL_FAILURE(StartMenu());
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_EQ(Accept(101), CMemoryCardMenu::LoadSlot);
    // The state stays at LoadSlot after the refused slot, so slot 3 can be accepted next without
    // opening the menu again.
    EXPECT_EQ(Accept(0), CMemoryCardMenu::LoadSlot) << "an empty slot loads nothing";
    EXPECT_EQ(Accept(3), CMemoryCardMenu::Closed);
    EXPECT_EQ(GameState()->GetDifficulty(), 2);
    EXPECT_EQ(GameState()->GetMaxHealth(), 9);
    EXPECT_EQ(GameState()->GetSaveRecord()->bestTimeTable[BestTimeIndex(0, 1, 2)], 123.0f);
    EXPECT_EQ(GameState()->GetResumeFlag(), 0);
    EXPECT_FALSE(Menus()->IsOpen(Screen(CardScreen::Parent)));
    EXPECT_EQ(log.fired[0], 1);
}

// Checks the rule twice, first through ValidSlot on images with a single spoilt value each, then
// through the menu itself. A slot that fails is treated as empty rather than reported as an error.
TEST_F(MemoryCardMenuTest, SlotsWhoseRecordsFailTheirChecksActAsEmpty) {
    struct Case {
        const char* name;
        void (*spoil)(archive::SaveFileSlots&);
    };
    // Valid level masks use bits 0 to 6. The two mask cases set bit 7 (0x80) and bit 31, so both
    // the first bit past the end and the last one are covered.
    const Case cases[] = {
        {"difficulty 3", [](archive::SaveFileSlots& s) { s.progress[0].difficulty = 3; }},
        {"negative difficulty", [](archive::SaveFileSlots& s) { s.progress[0].difficulty = -1; }},
        {"a level past the seventh", [](archive::SaveFileSlots& s) { s.progress[0].completedLevels = 0x80; }},
        {"a collection past the seventh",
         [](archive::SaveFileSlots& s) { s.progress[0].collectedLevels = 1u << 31; }},
        {"a best time that is no number",
         [](archive::SaveFileSlots& s) {
             // NaN compares false with everything, so a plain test for a time below zero would let
             // it through. It needs a check of its own.
             s.save[0].bestTimeTable[5] = std::numeric_limits<float>::quiet_NaN();
         }},
        {"a negative best time", [](archive::SaveFileSlots& s) { s.save[0].bestTimeTable[0] = -1.0f; }},
        {"a percentage above 100", [](archive::SaveFileSlots& s) { s.save[0].bestCollectionTable[2] = 101; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        archive::SaveFileSlots slots;
        slots.progress[0] = UsedProgress(1, 0x1, 0);
        // The slot is made valid first and spoilt afterwards, so the one changed value is the only
        // reason left for a refusal.
        c.spoil(slots);
        const archive::Bytes bytes = archive::SaveFileImage(slots);
        std::array<uint8_t, memory_card_image::kSize> image{};
        std::copy(bytes.begin(), bytes.end(), image.begin());
        ProgressRecord progress;
        SaveRecord save;
        EXPECT_FALSE(CMemoryCardMenu::ValidSlot(image, 0, progress, save));
        // Both records are put back, since a case may have spoilt either one. The same slot must
        // now pass, which proves that the refusal came from the spoilt value and not from the way
        // the image was made.
        slots.progress[0] = UsedProgress(1, 0x1, 0);
        slots.save[0] = SaveRecord{};
        const archive::Bytes sound = archive::SaveFileImage(slots);
        std::copy(sound.begin(), sound.end(), image.begin());
        EXPECT_TRUE(CMemoryCardMenu::ValidSlot(image, 0, progress, save));
    }
    // In the menu: a spoilt slot shows empty, does not load and is saved into without a prompt.
    archive::SaveFileSlots slots;
    slots.progress[1] = UsedProgress(7, 0x1, 0);
    WriteSave(slots);
    ASSERT_NO_FATAL_FAILURE(StartMenu());
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_EQ(Accept(101), CMemoryCardMenu::LoadSlot);
    for (const SpriteDraw& draw : log.draws) {
        // Frame 0 is the empty slot and frame 2 the highlight. Frame 1, which a used slot starts
        // with, must not turn up for the spoilt slot.
        EXPECT_TRUE(draw.frame == 0 || draw.frame == 2) << draw.frame;
    }
    EXPECT_EQ(Accept(1), CMemoryCardMenu::LoadSlot);
    // The difficulty would be 7 if the record had reached the game.
    EXPECT_EQ(GameState()->GetDifficulty(), 0);
    // Start leaves the load screen, so that Open can enter the menu afresh from its closed state.
    Press(kStart, 1);
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_EQ(Accept(102), CMemoryCardMenu::SaveSlot);
    // A slot seen as used would have led to OverwritePrompt here.
    EXPECT_EQ(Accept(1), CMemoryCardMenu::Closed);
}

TEST_F(MemoryCardMenuTest, AFailedSaveShowsTheErrorAndKeepsTheOldSave) {
    archive::SaveFileSlots slots;
    slots.progress[0] = UsedProgress(1, 0x3, 0);
    WriteSave(slots);
    const std::string before = SaveFile();
    // A directory that already has the temporary file's name keeps a file from being opened there,
    // so the save fails while save.sav still holds the old game.
    ASSERT_TRUE(std::filesystem::create_directory(folder.Path() / "save.sav.tmp"));
    ASSERT_NO_FATAL_FAILURE(StartMenu());
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_EQ(Accept(102), CMemoryCardMenu::SaveSlot);
    // Slot 3 is empty, so the save is tried at once and its failure leads straight to the error
    // screen.
    EXPECT_EQ(Accept(3), CMemoryCardMenu::ErrorMessage);
    EXPECT_TRUE(Menus()->IsOpen(Screen(CardScreen::Error)));
    EXPECT_EQ(SaveFile(), before);
    Frames(20);
    EXPECT_EQ(Menu()->GetState(), CMemoryCardMenu::ErrorMessage) << "the error stays until it is accepted";
    EXPECT_EQ(Accept(0), CMemoryCardMenu::Closed);
    EXPECT_TRUE(Menus()->IsOpen(Screen(CardScreen::Parent))) << "nothing was saved";
    EXPECT_EQ(log.fired[0], 0);
}

TEST_F(MemoryCardMenuTest, BackingOutOfAResumedLoadGoesToTheReturnScene) {
    ASSERT_NO_FATAL_FAILURE(StartMenu());
    // The flag is set once the scene runs and before item 202 is accepted, because that is when
    // the menu chooses between its main screen and its load screen.
    GameState()->SetResumeFlag(1);
    EXPECT_EQ(Accept(202), CMemoryCardMenu::LoadSlot);
    EXPECT_TRUE(Menus()->IsOpen(Screen(CardScreen::Slot)));
    Press(kStart, 0);
    // No frame has run since the key, so the menu must close and clear the resume flag while it
    // handles the message. The scene change is only waited for afterwards.
    EXPECT_EQ(Menu()->GetState(), CMemoryCardMenu::Closed);
    EXPECT_EQ(GameState()->GetResumeFlag(), 0);
    EXPECT_TRUE(Reaches(kReturnScene));
}

TEST_F(MemoryCardMenuTest, TheSlotsShowTheirLevelsAndTheFocusedSlotBlinks) {
    archive::SaveFileSlots slots;
    // A used slot draws frame 1, then frame 3 + n for each set bit n from 0 to 5. 0x7F therefore
    // gives 3 to 8, its bit 6 adding nothing, and 0x5 gives 3 and 5.
    slots.progress[1] = UsedProgress(0, 0x7F, 0);
    slots.progress[2] = UsedProgress(0, 0x5, 0);
    WriteSave(slots);
    ASSERT_NO_FATAL_FAILURE(StartMenu());
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_EQ(Accept(101, 1), CMemoryCardMenu::LoadSlot);
    // Draws from the frames before are dropped and exactly one frame is run, so each slot's list
    // holds a single pass of drawing.
    log.draws.clear();
    Frames(1);
    // By slot, from the slot items' places (left to right).
    std::map<int32_t, std::vector<int32_t>> byPlace;
    for (const SpriteDraw& draw : log.draws) {
        // The map sorts by x, which gives the slots in order 0 to 3, while each list keeps the
        // order of drawing. That is how the highlight, frame 2, is seen to come last on the
        // focused slot.
        byPlace[draw.x].push_back(draw.frame);
    }
    ASSERT_EQ(byPlace.size(), 4u);
    std::vector<std::vector<int32_t>> frames;
    for (const auto& [x, drawn] : byPlace) {
        frames.push_back(drawn);
    }
    EXPECT_EQ(frames[0], (std::vector<int32_t>{0}));
    EXPECT_EQ(frames[1], (std::vector<int32_t>{1, 3, 4, 5, 6, 7, 8, 2})) << "bit 6 is not shown";
    EXPECT_EQ(frames[2], (std::vector<int32_t>{1, 3, 5}));
    EXPECT_EQ(frames[3], (std::vector<int32_t>{0}));
    EXPECT_NE(Slot(1)->GetPromptMask() & 0x20, 0u);
    // The highlight's grey runs between 75 and 195.
    uint32_t darkest = 255, brightest = 0;
    for (int frame = 0; frame < 40; ++frame) {
        log.draws.clear();
        Frames(1);
        for (const SpriteDraw& draw : log.draws) {
            if (draw.frame == 2) {
                const uint32_t grey = draw.colour & 0xFF;
                // The three colour bytes must be equal and the byte above them zero: a grey of 75
                // is 0x4B4B4B.
                EXPECT_EQ(draw.colour, grey << 16 | grey << 8 | grey);
                darkest = std::min(darkest, grey);
                brightest = std::max(brightest, grey);
            }
        }
    }
    EXPECT_GE(darkest, 75u);
    EXPECT_LE(brightest, 195u);
    // These bounds make sure the grey really swings within the 40 frames. They also fail if no
    // highlight was drawn, since darkest would still be 255 and brightest 0.
    EXPECT_LT(darkest, 90u);
    EXPECT_GT(brightest, 180u);
}

} // namespace
