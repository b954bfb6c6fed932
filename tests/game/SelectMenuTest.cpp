// The level-select screen in scene 0 of a small game: the cells the progress opens and their ring, the
// cursor's start and moves with the markers they signal, the choices, the pad registration and the best
// times' text.
#include "game/front/menus/SelectMenu.h"
#include "core/io/DeviceControl.h"
#include "core/io/Devices.h"
#include "devices/input/HighLevelController.h"
#include "devices/input/PadState.h"
#include "tests/game/FrontRecorders.h"
#include "tests/game/SceneGameFixture.h"
#include "tests/support/TaggedObjectFactory.h"
#include "tools/archive/FrontMenuRecords.h"

#include <map>
#include <vector>

namespace {

// Button codes as the controller broadcasts them; Pad passes them on as the message itself.
constexpr uint32_t kUp = 0x54;
constexpr uint32_t kRight = 0x55;
constexpr uint32_t kDown = 0x56;
constexpr uint32_t kLeft = 0x57;
constexpr uint32_t kCross = 0x5E;
constexpr uint32_t kStart = 0x53;

// The last signal value each tagged client received.
struct SignalLog {
    std::map<int32_t, int32_t> last;
};

// Stands in for the markers and the column indicator. Only the last value of each tag is kept, so
// a test sees the outcome of a move and not the signals on the way; a tag without an entry has not
// been signalled at all.
class RecordingSignal final : public CResourceObject, public IRVClient {
public:
    static constexpr int16_t kTypeCode = 30012;
    RecordingSignal(int32_t tag, SignalLog& log) : tag_(tag), log_(log) {}
    int32_t QueryInterface(uint32_t interfaceId, void** out) override {
        return AnswerInterface(interfaceId, out, static_cast<IRVClient*>(this), {IRVUnknownId, IRVClientId});
    }
    uintptr_t Receive(IRVUnknown*, uint32_t message, uintptr_t p1, uintptr_t) override {
        if (message == SignalMessage) {
            log_.last[tag_] = static_cast<int32_t>(p1);
        }
        return 0;
    }

private:
    int32_t tag_;
    SignalLog& log_;
};

// A base class listed before the fixture, so the log and the factory are constructed before the
// game and destroyed after it. The log comes first because the factory takes a reference to it.
struct SignalLogHolder {
    SignalLog signals;
    TaggedObjectFactory<RecordingSignal, SignalLog> factory{signals};
};

// Scene 0: entry 0 the fixture's, the exit screen, the markers of cells 0 to 5 and the exit's two (tags 0
// to 7), the column indicator (tag 8), one recording sprite for all six, the screen. Cell 1 leads to scene 1,
// the other levels to scene 2.
constexpr uint16_t kExitScreen = 1;
// Marker n is entry 2 + n, so the eight markers take entries 2 to 9 and the column indicator, the
// ninth signal client, takes entry 10.
constexpr uint16_t kFirstMarker = 2;
constexpr uint16_t kColumnIndicator = 10;
constexpr uint16_t kSpriteEntry = 11;
constexpr uint16_t kMenuEntry = 12;
constexpr int32_t kColumnTag = 8;

class SelectMenuTest : public SignalLogHolder, public MenuLogHolder, public SceneGameFixture {
protected:
    SelectMenuTest() {
        AddResourceFactory(&factory);
        AddResourceFactory(&sprites);
    }

    // An entry's number is its place in the list, so the records have to be pushed in the order of
    // the constants above: screen 1, signals 2 to 10, sprite 11, menu 12. Of the data passed in,
    // the references and scene indices are overwritten here, while the stored links are kept for
    // the test to alter.
    void StartMenu(archive::SelectMenuData data = {}) {
        std::vector<SceneRecord> records;
        records.push_back(FullScreen());
        for (int32_t tag = 0; tag <= kColumnTag; ++tag) {
            records.push_back({RecordingSignal::kTypeCode, archive::RecordBuilder().U32(0).I32(tag)});
        }
        data.exitScreen = archive::Reference{kExitScreen};
        data.sceneController = RootEntry(kControllerEntry);
        // Only slot 1 holds 1, so arriving in scene 1 shows that the index of cell 1 was used and
        // not that of another level.
        data.sceneIndices = {2, 1, 2, 2, 2, 2, 0, 2};
        for (uint16_t marker = 0; marker < 8; ++marker) {
            data.markers[marker] = archive::Reference{static_cast<uint16_t>(kFirstMarker + marker)};
        }
        data.columnIndicator = archive::Reference{kColumnIndicator};
        records.push_back({RecordingSprite::kTypeCode, archive::RecordBuilder().U32(0).I32(0)});
        data.sprites.fill(archive::Reference{kSpriteEntry});
        records.push_back({static_cast<int16_t>(GameClassId::SelectMenu), archive::SelectMenuRecord(data)});
        ASSERT_NO_FATAL_FAILURE(StartFirstScene(std::move(records)));
        ASSERT_TRUE(Menu()) << traces.Text();
    }

    CSelectMenu* Menu() {
        return ResolveAs<CSelectMenu>(SceneScope(), archive::Reference{kMenuEntry}.Encode(), "test");
    }
    // Wakes the screen with the progress and the level last played, and lets it register for the pad.
    void Wake(uint32_t completed, uint8_t started = 1, uint32_t lastLevel = 0) {
        ProgressRecord progress{};
        progress.started = started;
        progress.completedLevels = completed;
        GameState()->SetProgress(&progress);
        GameState()->SetLevelIndex(lastLevel);
        Menu()->Receive(nullptr, EventFireMessage, 0, 0);
        Menu()->Receive(nullptr, ActorDrawMessage, 0, 0);
    }
    // A pad button as the high-level controller sends it to its registered clients.
    void Pad(uint32_t button) {
        auto* controller = static_cast<CRVHighLevelController*>(
            GetInterfaceAs<IRVDeviceControl>(DeviceControlId, IRVDeviceControlId)->GetHighLevelController());
        // The event class travels by address; the local outlives the broadcast, which calls the
        // clients before it returns.
        const uint32_t eventClass = PadEventButtons;
        controller->Broadcast(nullptr, button, reinterpret_cast<uintptr_t>(&eventClass), 0);
    }
};

// A lower cell opens when the level of the cell above it is completed: level 4 opens cell 3, level
// 0 cell 4 and level 2 cell 5. Completed bits 0x05 thus open cells 4 and 5. The links skip closed
// cells and wrap round, so 4 and 5 then name each other on both sides. With one cell open it has
// no neighbour, shown as -1. With all six levels completed, cell 7 joins the ring between 5 and 3.
TEST_F(SelectMenuTest, TheProgressOpensTheLowerCellsInARing) {
    struct Case {
        const char* name;
        uint8_t started;
        uint32_t completed;
        std::array<bool, 3> open; // cells 3, 4, 5
        // Left and right of cells 3, 4 and 5.
        std::array<std::pair<int32_t, int32_t>, 3> links;
        // The cell below the exit: 7 once all is completed, otherwise 5 where it is open, then 3,
        // then 4 in these cases, and -1 when no lower cell is open.
        int32_t exitDown;
        // The value a lower cell's marker gets while the cursor is elsewhere: 0 closed, 1 open, 3
        // when all levels are completed. Wake leaves the last level at 0, which puts the cursor in
        // the upper row.
        std::array<int32_t, 3> unmarked;
    };
    const Case cases[] = {
        {"no game", 0, 0x3F, {false, false, false}, {{{-1, -1}, {-1, -1}, {-1, -1}}}, -1, {0, 0, 0}},
        {"nothing completed", 1, 0, {false, false, false}, {{{-1, -1}, {-1, -1}, {-1, -1}}}, -1, {0, 0, 0}},
        {"levels 0, 2 and 4", 1, 0x15, {true, true, true}, {{{5, 4}, {3, 5}, {4, 3}}}, 5, {1, 1, 1}},
        {"every level", 1, 0x3F, {true, true, true}, {{{7, 4}, {3, 5}, {4, 7}}}, 7, {3, 3, 3}},
        {"only level 0", 1, 0x1, {false, true, false}, {{{-1, 4}, {-1, -1}, {4, -1}}}, 4, {0, 1, 0}},
        {"levels 0 and 2", 1, 0x5, {false, true, true}, {{{5, 4}, {5, 5}, {4, 4}}}, 5, {0, 1, 1}},
        {"levels 2 and 4", 1, 0x14, {true, false, true}, {{{5, 5}, {3, 5}, {3, 3}}}, 5, {1, 0, 1}},
        {"levels 0 and 4", 1, 0x11, {true, true, false}, {{{4, 4}, {3, 3}, {4, 3}}}, 3, {1, 1, 0}},
    };
    ASSERT_NO_FATAL_FAILURE(StartMenu());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Wake(c.completed, c.started);
        for (int32_t lower = 0; lower < 3; ++lower) {
            const SelectCellLink& link = Menu()->GetLink(3 + lower);
            EXPECT_EQ(link.open, c.open[static_cast<size_t>(lower)]) << "cell " << 3 + lower;
            EXPECT_EQ(std::make_pair(link.left, link.right), c.links[static_cast<size_t>(lower)])
                << "cell " << 3 + lower;
            EXPECT_EQ(signals.last[3 + lower], c.unmarked[static_cast<size_t>(lower)])
                << "cell " << 3 + lower;
        }
        EXPECT_EQ(Menu()->GetLink(CSelectMenu::kExitCell).down, c.exitDown);
        // Choosing a cell makes the screen leave the pad, so the next case wakes it from a left
        // state.
        Pad(kCross);
    }
}

// Levels 0, 2 and 4 start on their upper cells 1, 2 and 0. Levels 1, 3 and 5 start on the lower
// cells 4, 5 and 3 if these are open, otherwise on the cell above: level 3 gives 5 with bit 2 set
// and 2 without it. Once everything is completed, level 1 starts on cell 7, as level 6 does. Level
// 6 before that, and the out-of-range level 9, fall back to cell 0.
TEST_F(SelectMenuTest, TheCursorStartsAtTheLevelLastPlayed) {
    struct Case {
        uint32_t level;
        uint32_t completed;
        int32_t cursor;
    };
    const Case cases[] = {
        {0, 0x00, 1}, {1, 0x01, 4}, {1, 0x00, 1}, {2, 0x00, 2}, {3, 0x04, 5}, {3, 0x00, 2}, {4, 0x00, 0},
        {5, 0x10, 3}, {5, 0x00, 0}, {6, 0x00, 0}, {9, 0x00, 0}, {1, 0x3F, 7}, {6, 0x3F, 7}, {0, 0x3F, 1},
    };
    ASSERT_NO_FATAL_FAILURE(StartMenu());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        SCOPED_TRACE(c.completed);
        Wake(c.completed, 1, c.level);
        EXPECT_EQ(Menu()->GetCursor(), c.cursor);
        Pad(kCross);
    }
}

TEST_F(SelectMenuTest, MovesSignalTheMarkersAndTheColumn) {
    ASSERT_NO_FATAL_FAILURE(StartMenu());
    // 0x15 is levels 0, 2 and 4, so all three lower cells are open but cell 7 is not.
    Wake(0x15, 1, 0);
    ASSERT_EQ(Menu()->GetCursor(), 1);
    EXPECT_EQ(signals.last[1], 1);
    // The column indicator gets 2 in the column of cell 1, 3 in that of cell 2 and 0 on the exit,
    // which belongs to no column.
    EXPECT_EQ(signals.last[kColumnTag], 2);
    Pad(kRight);
    EXPECT_EQ(Menu()->GetCursor(), 2);
    EXPECT_EQ(signals.last[1], 0);
    EXPECT_EQ(signals.last[2], 1);
    EXPECT_EQ(signals.last[kColumnTag], 3);
    Pad(kDown);
    EXPECT_EQ(Menu()->GetCursor(), CSelectMenu::kExitCell);
    // The exit has two markers, and both follow the cursor.
    EXPECT_EQ(signals.last[6], 1);
    EXPECT_EQ(signals.last[7], 1);
    EXPECT_EQ(signals.last[kColumnTag], 0);
    Pad(kDown);
    EXPECT_EQ(Menu()->GetCursor(), 5) << "down from the exit below the cell it came from";
    EXPECT_EQ(signals.last[5], 2) << "the marked value of an open cell";
    EXPECT_EQ(signals.last[6], 0);
    Pad(kLeft);
    EXPECT_EQ(Menu()->GetCursor(), 4);
    EXPECT_EQ(signals.last[5], 1);
    // The first press goes from cell 4 to the exit, the second from there to the upper row.
    Pad(kUp);
    Pad(kUp);
    EXPECT_EQ(Menu()->GetCursor(), 1) << "up from the exit above the cell it came from";
}

TEST_F(SelectMenuTest, WithoutAGameOnlyTheUpperRowAndTheExitAreReachable) {
    ASSERT_NO_FATAL_FAILURE(StartMenu());
    // All levels are marked completed but no game is started, and the start flag decides: the
    // lower cells stay closed, so down and left on the exit have nowhere to go.
    Wake(0x3F, 0, 0);
    Pad(kDown);
    ASSERT_EQ(Menu()->GetCursor(), CSelectMenu::kExitCell);
    Pad(kDown);
    EXPECT_EQ(Menu()->GetCursor(), CSelectMenu::kExitCell);
    Pad(kLeft);
    EXPECT_EQ(Menu()->GetCursor(), CSelectMenu::kExitCell);
    Pad(kUp);
    EXPECT_EQ(Menu()->GetCursor(), 1);
}

TEST_F(SelectMenuTest, StoredLinksOutsideTheCellsMoveNowhere) {
    archive::SelectMenuData data;
    // One link lies above the range of cells and one below it. Both have to be ignored, since a
    // cursor set from them would index outside the cells.
    data.links[0].up = 99;
    data.links[7].down = -5;
    ASSERT_NO_FATAL_FAILURE(StartMenu(data));
    Wake(0x3F, 1, 4);
    ASSERT_EQ(Menu()->GetCursor(), 0);
    Pad(kUp);
    EXPECT_EQ(Menu()->GetCursor(), 0);
    // Waking again without leaving moves the cursor too: level 1 with everything completed gives
    // cell 7, whose down link is the other altered one.
    Wake(0x3F, 1, 1);
    ASSERT_EQ(Menu()->GetCursor(), 7);
    Pad(kDown);
    EXPECT_EQ(Menu()->GetCursor(), 7);
}

TEST_F(SelectMenuTest, ALevelCellGoesToItsScene) {
    ASSERT_NO_FATAL_FAILURE(StartMenu());
    Wake(0x0, 1, 0);
    ASSERT_EQ(Menu()->GetCursor(), 1);
    Pad(kCross);
    EXPECT_EQ(signals.last[1], 0);
    Pad(kRight);
    EXPECT_EQ(Menu()->GetCursor(), 1) << "the pad is left once chosen";
    // Checked last, because reaching the scene takes the game out of the one that holds the menu.
    EXPECT_TRUE(Reaches(1));
}

TEST_F(SelectMenuTest, StartLeavesByTheExitFromAnyCell) {
    ASSERT_NO_FATAL_FAILURE(StartMenu());
    Wake(0x15, 1, 2);
    ASSERT_EQ(Menu()->GetCursor(), 2);
    Pad(kStart);
    EXPECT_EQ(signals.last[2], 0);
    // Counting does not create the entry, whereas indexing the map would insert a 0 and hide
    // whether a signal had come.
    EXPECT_EQ(signals.last.count(6), 0u) << "the exit is not marked";
    EXPECT_FALSE(Menu()->IsShowingInfo());
    auto* exit = ResolveAs<IMenuScreen>(SceneScope(), archive::Reference{kExitScreen}.Encode(), "test");
    EXPECT_TRUE(Menus()->IsTop(exit));
    Pad(kLeft);
    EXPECT_EQ(Menu()->GetCursor(), 2) << "the pad is left";
    // A later event makes it active again.
    Menus()->Close();
    Wake(0x15, 1, 2);
    Pad(kLeft);
    EXPECT_EQ(Menu()->GetCursor(), 1);
}

// The controller broadcasts to its registered clients, so a second registration would deliver one
// press twice and move the cursor on past cell 2.
TEST_F(SelectMenuTest, WakingTwiceRegistersForThePadOnce) {
    ASSERT_NO_FATAL_FAILURE(StartMenu());
    Wake(0x0, 1, 0);
    Wake(0x0, 1, 0);
    Pad(kRight);
    EXPECT_EQ(Menu()->GetCursor(), 2) << "one move for one press";
}

TEST_F(SelectMenuTest, TheInfoShowsTheLevelsResultsSprites) {
    using Places = std::vector<std::pair<int32_t, int32_t>>;
    // Places are compared as a list, so the order of drawing counts too: the header, then the
    // sprite of a collected level, then the four result rows 300 units apart.
    const Places header = {{2600, 100}};
    const Places results = {{2900, 850}, {2900, 1150}, {2900, 1450}, {2900, 1750}};
    Places collected = {{2600, 100}, {3650, 775}};
    collected.insert(collected.end(), results.begin(), results.end());
    Places notCollected = header;
    notCollected.insert(notCollected.end(), results.begin(), results.end());
    ASSERT_NO_FATAL_FAILURE(StartMenu());
    ProgressRecord progress{};
    progress.started = 1;
    progress.completedLevels = 0x3F;
    // Only level 0 is collected, so the extra sprite at (3650, 775) may appear for cell 1 alone.
    // Wake cannot set this field, which is why the progress is written here directly.
    progress.collectedLevels = 0x1;
    GameState()->SetProgress(&progress);
    Menu()->Receive(nullptr, EventFireMessage, 0, 0);
    // Clears the log before each draw, so a result holds the sprites of one frame only.
    const auto drawn = [this] {
        log.draws.clear();
        Menu()->Receive(nullptr, ActorDrawMessage, 0, 0);
        Places places;
        for (const SpriteDraw& draw : log.draws) {
            EXPECT_EQ(draw.colour, 0x808080u);
            places.emplace_back(draw.x, draw.y);
        }
        return places;
    };
    // This first draw also registers the screen for the pad; without it the press below would go
    // unheard.
    EXPECT_EQ(drawn(), notCollected) << "cell 0, level 4";
    Pad(kRight);
    EXPECT_EQ(drawn(), collected) << "cell 1, level 0";
    Pad(kDown);
    EXPECT_EQ(drawn(), header) << "the exit";
    // Down from the exit returns below cell 1, to cell 4, and right from there reaches cell 5.
    Pad(kDown);
    Pad(kRight);
    ASSERT_EQ(Menu()->GetCursor(), 5);
    EXPECT_EQ(drawn(), notCollected) << "cell 5, level 3";
    Pad(kRight);
    ASSERT_EQ(Menu()->GetCursor(), 7);
    EXPECT_EQ(drawn(), header) << "the last level shows no results";
    Pad(kRight);
    EXPECT_EQ(drawn(), notCollected) << "cell 3, level 5";
    Pad(kStart);
    EXPECT_TRUE(drawn().empty()) << "the info is off once left";
}

// The text is padded on the left to 11 characters. Tenths are cut off and not rounded, so 61.25 s
// reads 1:01:2. Negative times read as zero. Minutes and seconds stop at 60:00 while the tenths
// still come from the time itself: 4000.5 s, over 66 minutes, reads 60:00:5.
TEST(SelectMenuBestTime, TheTextShowsMinutesSecondsAndTenths) {
    struct Case {
        float seconds;
        const char* text;
    };
    const Case cases[] = {
        {0.0f, "     0:00:0"},   {-3.0f, "     0:00:0"},   {59.5f, "     0:59:5"},
        {61.25f, "     1:01:2"}, {4000.5f, "    60:00:5"}, {3600.0f, "    60:00:0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CSelectMenu::BestTimeText(c.seconds), c.text) << c.seconds;
    }
}

} // namespace
