/*
 * Checks how single archive records become menu objects, mostly by writing a small root image by
 * hand, loading it with Start and reading the results back with Entry. An entry's number is its
 * place in the order of the AddRecord calls, so both references and lookups depend on that order.
 * One case skips the image and calls the factory directly. Three cases load the pause page
 * instead, to see how a screen acts on the manager, the sound groups and the game clock.
 */
#include "core/app/SystemServer.h"
#include "menu/items/FrameRateDisplay.h"
#include "menu/registrar/MenuLibResourceFactory.h"
#include "tests/menu/MenuScene.h"

#include <gmock/gmock.h>

namespace menu_test {
namespace {

using ::testing::HasSubstr;

class MenuRecordsTest : public MenuEngine {
protected:
    // A root whose entry 0 is the font's sprite and entry 1 the font, then the given records.
    archive::ScopeImageBuilder Root() {
        // The font names its sprite by number, so the sprite has to be added first. Tests that
        // start from this root count their own records from 2.
        archive::ScopeImageBuilder root(0);
        root.AddRecord(SpriteTypeId, FontSprite());
        root.AddRecord(FontTypeId, archive::FontRecord({0}, 16, 0));
        return root;
    }
};

TEST_F(MenuRecordsTest, LocalizedTablesAnswerPerLanguage) {
    archive::ScopeImageBuilder root = Root();
    root.AddRecord(StringTableTypeId, archive::StringTableRecord({"zero", "one"}));  // 2
    root.AddRecord(StringTableTypeId, archive::StringTableRecord({"null", "eins"})); // 3
    root.AddRecord(StringTableTypeId, archive::StringTableRecord({}));               // 4
    // The slots are languages 0, 1 and 2. Slot 1 is left empty, so 1 is a valid language with no
    // table behind it, unlike 3, which has no slot.
    root.AddRecord(LocalizedStringTableTypeId,
                   archive::LocalizedStringTableRecord(
                       0, {archive::Reference{2}, std::nullopt, archive::Reference{3}})); // 5
    root.AddRecord(LocalizedStringTableTypeId,
                   archive::LocalizedStringTableRecord(9, {archive::Reference{2}})); // 6
    Start(root);
    auto* table = Entry<CLocalizedStringTable>(5);
    auto* empty = Entry<CStringTable>(4);
    auto* badLanguage = Entry<CLocalizedStringTable>(6);
    ASSERT_TRUE(table && empty && badLanguage);

    EXPECT_STREQ(table->GetString(1), "one");
    EXPECT_EQ(table->GetCount(), 2);
    // Language 1 is accepted although its slot is empty: strings and count then come back empty
    // instead of falling back to language 0.
    table->SetLanguage(1);
    EXPECT_EQ(table->GetString(0), nullptr);
    EXPECT_EQ(table->GetCount(), 0);
    // The second argument is the language, so this reads table 0 while the current language stays
    // 1.
    EXPECT_STREQ(table->GetStringForLanguage(1, 0), "one");
    // A number without a slot is refused and the previous language stays; it is not clamped to 2.
    table->SetLanguage(3);
    EXPECT_EQ(table->GetLanguage(), 1);
    table->SetLanguage(2);
    EXPECT_STREQ(table->GetString(1), "eins");
    // The table of language 2 holds two strings, so index 2 is the first one past its end.
    for (int32_t index : {-1, 2, 1000}) {
        EXPECT_EQ(table->GetString(index), nullptr) << index;
    }
    // String 0 exists in both tables, so the null can only come from the language.
    EXPECT_EQ(table->GetStringForLanguage(0, -2), nullptr);
    EXPECT_EQ(table->GetStringForLanguage(0, 3), nullptr);

    EXPECT_EQ(empty->GetCount(), 0);
    EXPECT_EQ(empty->GetString(0), nullptr);
    // A stored language outside the table answers nothing until it is set.
    EXPECT_EQ(badLanguage->GetString(0), nullptr);
    EXPECT_EQ(badLanguage->GetCount(), 0);
    badLanguage->SetLanguage(0);
    EXPECT_STREQ(badLanguage->GetString(0), "zero");
}

// Records 2 to 6 are first built well-formed and then have an offset or a count overwritten, so
// each breaks in one chosen place. All six share one image, which also shows that a refused record
// does not stop the load from reaching the next.
TEST_F(MenuRecordsTest, RecordsThatDoNotFitTheImageAreNotBuilt) {
    archive::ScopeImageBuilder root = Root();
    // 2: a string whose offset points past the image.
    archive::RecordBuilder strings = archive::StringTableRecord({"ok"});
    // The string offsets start right behind the fixed part of the record, so this overwrites the
    // offset of string 0.
    strings.SetU32(kStringTableRecordSize, 0x7FFF);
    root.AddRecord(StringTableTypeId, strings);
    // 3: a string table whose array runs past the image.
    archive::RecordBuilder array = archive::StringTableRecord({});
    // The start of 8 is small; it is the count of 0x4000 (16384) entries that carries the array
    // out of the image. The check therefore has to look at the end of the range, not just its
    // start.
    array.SetU16(kStringTableArrayOffset, 8).SetU16(kStringTableArrayCountOffset, 0x4000);
    root.AddRecord(StringTableTypeId, array);
    // 4: a screen whose item list runs past the image.
    archive::RecordBuilder screen = archive::MenuScreenRecord({});
    screen.SetU16(kScreenItemListOffset, 0x58).SetU16(kScreenItemCountOffset, 0x7000);
    root.AddRecord(MenuScreenTypeId, screen);
    // 5: a text whose literal has no terminator inside the image.
    archive::MenuTextFields text = PauseScene::Text(0);
    // The literal is set so that the record carries one at all; its offset is replaced below.
    text.literal = "x";
    archive::RecordBuilder literal = archive::MenuTextRecord(PauseScene::Item(1, 0, 0), text);
    // So close to the 32-bit limit that adding 16 or more in 32 bits wraps round to a small
    // number, which a plain comparison with the image size would let through.
    literal.SetU32(kTextLiteralOffset, 0xFFFFFFF0);
    root.AddRecord(MenuTextTypeId, literal);
    // 6: a navigatable item with a listener list past the image.
    archive::RecordBuilder item = archive::NavigatableItemRecord(PauseScene::Item(2, 0, 0));
    // The reverse of the array and item list above: the count is small and the start is what lies
    // too far out.
    item.SetU16(kNavListenerListOffset, 0x7FF0).SetU16(kNavListenerCountOffset, 4);
    root.AddRecord(NavigatableItemTypeId, item);
    // 7: a sprite item cut short.
    archive::RecordBuilder sprite;
    // Eight bytes fewer than the fixed part of a sprite item needs.
    sprite.Zeros(kMenuSpriteRecordSize - 8);
    root.AddRecord(MenuSpriteTypeId, sprite);
    Start(root);
    // Asking for the base type means an object of an unexpected class would not be missed.
    for (uint16_t entry = 2; entry <= 7; ++entry) {
        EXPECT_EQ(Entry<CResourceObject>(entry), nullptr) << entry;
    }
    // A null entry does not tell why a record was refused. The traces tie the refusals to the
    // intended checks.
    for (const char* reason :
         {"string 0 does not end", "string array does not fit", "item list does not fit",
          "literal text does not end", "listener list does not fit", "sprite item record does not fit"}) {
        EXPECT_THAT(traces.Text(), HasSubstr(reason));
    }
}

TEST_F(MenuRecordsTest, TheFactoryAnswersOnlyMenuTypes) {
    CMenuLibResourceFactory factory;
    const archive::RecordBuilder record = archive::StringTableRecord({"a"});
    ObjectArena arena;
    // The same bytes are offered under three type codes in turn, so the code alone decides the
    // answer. For 6002 the factory returns 0, meaning not its type, and built stays null.
    ResourceConstruction construction{
        ByteView(record.GetBytes().data(), record.GetSize()), 6002, nullptr, nullptr, 0, 0, &arena};
    CResourceObject* built = nullptr;
    EXPECT_EQ(factory.Construct(construction, built), 0);
    EXPECT_EQ(built, nullptr);
    construction.typeCode = StringTableTypeId;
    EXPECT_EQ(factory.Construct(construction, built), 1);
    ASSERT_NE(dynamic_cast<CStringTable*>(built), nullptr);
    // The object lives in the arena's memory, so it is destroyed in place and not deleted, and
    // this must happen before the arena goes out of scope.
    std::destroy_at(built);
    // A record too short for its type counts as handled and builds nothing.
    construction.typeCode = MenuScreenTypeId;
    // The pointer still holds the address of the destroyed object; without the reset the null
    // check below would prove nothing.
    built = nullptr;
    EXPECT_EQ(factory.Construct(construction, built), 1);
    EXPECT_EQ(built, nullptr);
}

TEST_F(MenuRecordsTest, ItemsHangFromTheirParentByTheirFlags) {
    archive::ScopeImageBuilder root = Root();
    archive::MenuScreenFields parent;
    parent.x = 1000;
    parent.y = 600;
    parent.width = 800;
    parent.height = 400;
    parent.placement = 0xFF;                                             // ignored without a parent
    root.AddRecord(MenuScreenTypeId, archive::MenuScreenRecord(parent)); // 2
    // Each position is a point on the parent, plus the item's offset, minus the share of the
    // item's size that lies before its own reference point. For 0xAA, x is 1000 + 800 / 2 + 10 -
    // 100 / 2 = 1360 and y is 600 + 400 / 2 + 20 - 60 / 2 = 790.
    const struct {
        uint16_t flags;
        int32_t x, y;
    } cases[] = {
        {0x55, 1000 + 10, 600 + 20},             // top left at the parent's top left
        {0xAA, 1400 + 10 - 50, 800 + 20 - 30},   // centred on the parent's centre
        {0x00, 1800 + 10 - 100, 1000 + 20 - 60}, // bottom right at the parent's bottom right
    };
    for (const auto& c : cases) {
        archive::NavigatableFields item = PauseScene::Item(1, 10, 20);
        item.item.width = 100;
        item.item.height = 60;
        item.item.parent = archive::Reference{2};
        item.item.placement = c.flags;
        root.AddRecord(NavigatableItemTypeId, archive::NavigatableItemRecord(item));
    }
    // 6 and 7 name each other as parents.
    archive::NavigatableFields loop = PauseScene::Item(1, 5, 7);
    // Entry 7 is not written yet. A reference is just a number, so it may point forward.
    loop.item.parent = archive::Reference{7};
    root.AddRecord(NavigatableItemTypeId, archive::NavigatableItemRecord(loop));
    loop.item.parent = archive::Reference{6};
    root.AddRecord(NavigatableItemTypeId, archive::NavigatableItemRecord(loop));
    Start(root);

    int32_t x = 0;
    int32_t y = 0;
    // The parent's top left corner comes back as its stored x and y, so its own placement of 0xFF
    // has moved nothing.
    Entry<CMenuScreen>(2)->GetAnchor(0x50, &x, &y);
    EXPECT_EQ(x, 1000);
    EXPECT_EQ(y, 600);
    for (uint16_t i = 0; i < 3; ++i) {
        Entry<CNavigatableItem>(static_cast<uint16_t>(3 + i))->GetScreenPosition(&x, &y);
        EXPECT_EQ(x, cases[i].x) << std::hex << cases[i].flags;
        EXPECT_EQ(y, cases[i].y) << std::hex << cases[i].flags;
    }
    // The loop is cut where it closes: 6 hangs from 7, which hangs from 6 taken without its parent.
    Entry<CNavigatableItem>(6)->GetScreenPosition(&x, &y);
    EXPECT_EQ(x, 5 + 5 + 5);
    EXPECT_EQ(y, 7 + 7 + 7);
}

TEST_F(MenuRecordsTest, AMutingScreenSilencesGroupsZeroAndOneWhileOnTop) {
    PauseScene scene;
    scene.screen.mute = 1;
    Start(scene.Build());
    auto* pause = Entry<CMenuScreen>(PauseScene::kScreen);
    ASSERT_NE(pause, nullptr);
    // Two different levels, neither of them 0, so a restore that swapped the groups or used one
    // fixed level would show.
    sfx->SetGroupVolumeScale(0, 1.0f);
    sfx->SetGroupVolumeScale(1, 0.7f);
    manager->Push(pause);
    EXPECT_EQ(sfx->GetGroupVolumeScale(0), 0.0f);
    EXPECT_EQ(sfx->GetGroupVolumeScale(1), 0.0f);
    manager->Pop();
    // Exact comparison of floats works here because the saved levels are put back without
    // arithmetic.
    EXPECT_EQ(sfx->GetGroupVolumeScale(0), 1.0f);
    EXPECT_EQ(sfx->GetGroupVolumeScale(1), 0.7f);

    // Opened, the game is paused first: group 0 is saved as 0 and the resume puts it back to 1.
    manager->Open(pause);
    manager->Close();
    EXPECT_EQ(sfx->GetGroupVolumeScale(0), 1.0f);
    EXPECT_EQ(sfx->GetGroupVolumeScale(1), 0.7f);
}

TEST_F(MenuRecordsTest, AScreenOpensOnLoadAndLeavesTheManagerWhenReleased) {
    PauseScene scene;
    scene.screen.openOnLoad = 1;
    Start(scene.Build());
    auto* pause = Entry<CMenuScreen>(PauseScene::kScreen);
    ASSERT_NE(pause, nullptr);
    // Nothing in this test opens the screen: loading it has put it on top and stopped the game
    // clock.
    EXPECT_TRUE(manager->IsTop(pause));
    EXPECT_FALSE(gameClock->IsRunning());
    // The fixture releases the root with the screen still open: it dismisses itself without reaching its
    // items, which may be gone already.
}

TEST_F(MenuRecordsTest, AScreenAmongItsOwnItemsPassesEachMessageOnOnce) {
    PauseScene scene;
    scene.screen.openOnLoad = 1;
    // Handing a message to the items now leads back to the screen itself. If it were passed on
    // again each time, the calls would nest without end, so reaching the checks below is part of
    // the test.
    scene.screen.items.push_back({PauseScene::kScreen});
    Start(scene.Build());
    auto* pause = Entry<CMenuScreen>(PauseScene::kScreen);
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(manager->IsTop(pause));
    Frame();
    EXPECT_TRUE(manager->IsTop(pause));
}

TEST_F(MenuRecordsTest, TheFrameRateDisplayIsASystemClientThatTakesNoFocus) {
    archive::ScopeImageBuilder root = Root();
    root.AddRecord(StringTableTypeId, archive::StringTableRecord({"fps"}));
    root.AddRecord(LocalizedStringTableTypeId,
                   archive::LocalizedStringTableRecord(0, {archive::Reference{2}}));
    archive::NavigatableFields item = PauseScene::Item(1, 0, 0);
    item.promptFont = {1};
    // Item fills in entry 4 for the strings, which in this root is the display itself, so the
    // table at 3 has to be named instead.
    item.promptStrings = {3};
    archive::MenuTextFields text;
    text.font = {1};
    text.strings = {3};
    // The display is stored in the layout of a menu text, under its own type code.
    root.AddRecord(FrameRateDisplayTypeId, archive::MenuTextRecord(item, text));
    Start(root);
    auto* display = Entry<CFrameRateDisplay>(4);
    ASSERT_NE(display, nullptr);
    auto* server = dynamic_cast<CSystemServer*>(
        GetInterfaceAs<IRVComponentServer>(SystemServerId, IRVComponentServerId));
    ASSERT_NE(server, nullptr);
    bool registered = false;
    for (size_t i = 0; i < server->GetClientCount(); ++i) {
        // The cast picks the client base inside the display, so that both sides of the comparison
        // have the same pointer type.
        registered = registered || server->GetClient(i) == static_cast<IRVClient*>(display);
    }
    EXPECT_TRUE(registered);
    // Sent straight to the display, as this root has no screen to hand out the focus. The same
    // message does give focus to an ordinary menu text.
    display->Receive(nullptr, ItemFocusGainedMessage, 0, 0);
    EXPECT_FALSE(display->IsFocused());
    display->Draw();
    EXPECT_THAT(DrawnText(), HasSubstr("fps"));
}

} // namespace
} // namespace menu_test
