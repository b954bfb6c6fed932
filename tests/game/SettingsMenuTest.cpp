// The settings menu in scene 0 of a small game: volumes moved by held keys and shown on their sliders, the
// output option and the vibration switch, keeping by accepting and restoring by the start button.
#include "game/front/menus/SettingsMenu.h"
#include "core/app/SFXManagerInterface.h"
#include "core/io/DeviceControl.h"
#include "core/io/Devices.h"
#include "menu/items/MenuItemRecord.h"
#include "tests/game/FrontRecorders.h"
#include "tests/game/SceneGameFixture.h"
#include "tools/archive/FrontMenuRecords.h"

#include <utility>
#include <vector>

namespace {

constexpr uint32_t kAccept = 0x5E;
constexpr uint32_t kStart = 0x53;
constexpr uint32_t kUp = 0x54;
constexpr uint32_t kRight = 0x55;
constexpr uint32_t kDown = 0x56;
constexpr uint32_t kLeft = 0x57;
// A release code is the press code plus 0x40: 0x55 becomes 0x95 and 0x57 becomes 0x97.
constexpr uint32_t kRightReleased = 0x95;
constexpr uint32_t kLeftReleased = 0x97;

// Scene 0: entry 0 the fixture's, the recording sprite, the two sliders at x 1000 and 2000, the screen over
// them, the settings menu.
constexpr uint16_t kSpriteEntry = 1;
constexpr uint16_t kMusicSliderEntry = 2;
constexpr uint16_t kEffectsSliderEntry = 3;
constexpr uint16_t kScreenEntry = 4;
constexpr uint16_t kMenuEntry = 5;
// The bases lie 1000 apart and a slider moves by at most 781, so the x of a draw tells which
// slider it belongs to.
constexpr int32_t kMusicSliderX = 1000;
constexpr int32_t kEffectsSliderX = 2000;

// The effects volume of the sound-effects manager.
class EffectsVolumeStub final : public IRVSFXManager {
public:
    int32_t QueryInterface(uint32_t interfaceId, void** out) override {
        return AnswerInterface(interfaceId, out, static_cast<IRVSFXManager*>(this),
                               {IRVUnknownId, IRVClientId, IRVSFXManagerId});
    }
    uintptr_t Receive(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) override { return 0; }
    void SetMasterVolume(float value) override { volume = value; }
    float GetMasterVolume() override { return volume; }
    void SetGroupVolumeScale(int16_t, float) override {}
    void Init() override {}

    float volume = 0.5f;
};

class SettingsMenuTest : public MenuLogHolder, public SceneGameFixture {
protected:
    // The stub is registered before the scene starts, so the menu finds it as the sound-effects
    // manager.
    SettingsMenuTest() {
        AddResourceFactory(&sprites);
        effects = new EffectsVolumeStub;
        RegisterComponent(SFXManagerId, effects, 2);
    }

    // The push order gives the entry numbers: sprite 1, sliders 2 and 3, screen 4, menu 5. The
    // sliders carry item ids 400 and 401, by which the menu tells a key on the music volume from
    // one on the effects volume.
    void StartMenu() {
        std::vector<SceneRecord> records;
        records.push_back({RecordingSprite::kTypeCode, archive::RecordBuilder().U32(0).I32(0)});
        for (const int32_t x : {kMusicSliderX, kEffectsSliderX}) {
            archive::NavigatableFields item;
            item.item.x = x;
            item.item.id = x == kMusicSliderX ? 400 : 401;
            archive::MenuSpriteFields sprite;
            sprite.sprite = archive::Reference{kSpriteEntry};
            sprite.frameCount = 1;
            records.push_back({MenuSpriteTypeId, archive::MenuSpriteRecord(item, sprite)});
        }
        archive::MenuScreenFields screen;
        screen.width = 4000;
        screen.height = 3000;
        // Only the sliders are on the screen. The output option 402, the vibration switch 403 and
        // the accepting item 404 have no record, because Press names the item to the menu
        // directly.
        screen.items = {archive::Reference{kMusicSliderEntry}, archive::Reference{kEffectsSliderEntry}};
        records.push_back({MenuScreenTypeId, archive::MenuScreenRecord(screen)});
        archive::SettingsMenuData data;
        data.settingsScreen = archive::Reference{kScreenEntry};
        data.musicSlider = archive::Reference{kMusicSliderEntry};
        data.effectsSlider = archive::Reference{kEffectsSliderEntry};
        records.push_back(
            {static_cast<int16_t>(GameClassId::SettingsMenu), archive::SettingsMenuRecord(data)});
        ASSERT_NO_FATAL_FAILURE(StartFirstScene(std::move(records)));
        ASSERT_TRUE(Menu()) << traces.Text();
    }

    CSettingsMenu* Menu() {
        return ResolveAs<CSettingsMenu>(SceneScope(), archive::Reference{kMenuEntry}.Encode(), "test");
    }
    IMenuScreen* Screen() {
        return ResolveAs<IMenuScreen>(SceneScope(), archive::Reference{kScreenEntry}.Encode(), "test");
    }
    IRVControllerEngine* Pad() {
        return GetInterfaceAs<IRVDeviceControl>(DeviceControlId, IRVDeviceControlId)->GetControllerEngine();
    }

    // The event opens the screen and saves the current values, so a test sets the volumes and
    // options it wants restored before calling this.
    void Open() {
        Menu()->Receive(nullptr, EventFireMessage, 0, 0);
        ASSERT_TRUE(Menus()->IsOpen(Screen()));
    }
    // The key goes by address and the item by value; the local lasts until the menu has handled
    // the message.
    void Press(uint32_t key, int32_t item) {
        const uint32_t code = key;
        Menu()->Receive(nullptr, MenuInputMessage, reinterpret_cast<uintptr_t>(&code),
                        static_cast<uintptr_t>(item));
    }
    // The offset each slider is drawn with by the screen.
    std::pair<int32_t, int32_t> SliderOffsets() {
        log.draws.clear();
        Screen()->Draw();
        // An offset of -1 stands for a slider that was not drawn.
        std::pair<int32_t, int32_t> offsets{-1, -1};
        for (const SpriteDraw& draw : log.draws) {
            // The effects slider is tested first, because its x of 2000 or more would also pass
            // the test for the music slider.
            if (draw.x >= kEffectsSliderX) {
                offsets.second = draw.x - kEffectsSliderX;
            } else if (draw.x >= kMusicSliderX) {
                offsets.first = draw.x - kMusicSliderX;
            }
        }
        return offsets;
    }

    EffectsVolumeStub* effects = nullptr; // owned by the component table
};

TEST_F(SettingsMenuTest, OpeningShowsTheVolumesOnTheSliders) {
    ASSERT_NO_FATAL_FAILURE(StartMenu());
    spu->music = 0.8f;
    effects->volume = 0.5f;
    ASSERT_NO_FATAL_FAILURE(Open());
    // Offsets grow with the volume, from 0 for silence to 781 for full volume; 0.8 gives 625 and
    // 0.5 gives 390.
    EXPECT_EQ(SliderOffsets(), std::make_pair(625, 390));
}

// A volume moves 0.04 a frame and stops at its end. Music from 0.8 needs 5 frames to reach 1 and
// effects from 0.5 need 13 to reach 0, so 13 and 30 frames both run on past the end. Two frames to
// the right give 0.5 + 0.08 = 0.58, which the slider shows as 453.
TEST_F(SettingsMenuTest, AHeldDirectionMovesAVolumeUntilItsEnd) {
    struct Case {
        const char* name;
        int32_t item;
        uint32_t key;
        int frames;
        float music;
        float effects;
        std::pair<int32_t, int32_t> offsets;
    };
    // 20 ms frames: 2 x 0.02 a frame.
    const Case cases[] = {
        {"music right to the top", 400, kRight, 13, 1.0f, 0.5f, {781, 390}},
        {"effects left to the bottom", 401, kLeft, 30, 0.8f, 0.0f, {625, 0}},
        {"effects right for two frames", 401, kRight, 2, 0.8f, 0.58f, {625, 453}},
    };
    ASSERT_NO_FATAL_FAILURE(StartMenu());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset in each case before opening, since accepting has kept the volumes of the case
        // before.
        spu->music = 0.8f;
        effects->volume = 0.5f;
        ASSERT_NO_FATAL_FAILURE(Open());
        Press(c.key, c.item);
        Frames(c.frames);
        Press(c.key == kRight ? kRightReleased : kLeftReleased, c.item);
        EXPECT_EQ(Menu()->GetHeldKey(), 0u);
        EXPECT_NEAR(spu->music, c.music, 1e-4f);
        EXPECT_NEAR(effects->volume, c.effects, 1e-4f);
        EXPECT_EQ(SliderOffsets(), c.offsets);
        Press(kAccept, 404);
        EXPECT_FALSE(Menus()->IsOpen(Screen()));
        EXPECT_NEAR(spu->music, c.music, 1e-4f) << "accepting keeps the volumes";
    }
}

TEST_F(SettingsMenuTest, ReleasingOrMovingTheFocusStopsTheChange) {
    ASSERT_NO_FATAL_FAILURE(StartMenu());
    // Right is held in each round, yet the release of left stops it as well, and so do up and
    // down, which move the focus away from the slider.
    for (const uint32_t stop : {kLeftReleased, kRightReleased, kUp, kDown}) {
        SCOPED_TRACE(stop);
        spu->music = 0.5f;
        ASSERT_NO_FATAL_FAILURE(Open());
        Press(kRight, 400);
        Frames(1);
        Press(stop, 400);
        const float reached = spu->music;
        EXPECT_GT(reached, 0.5f);
        Frames(5);
        // Compared exactly: after the stop no frame may change the value, not even by a rounding
        // step.
        EXPECT_EQ(spu->music, reached);
        Press(kAccept, 404);
    }
}

// Each of the four values is moved off its start before cancelling, so one that was not restored
// would show. Five frames bring the music from 0.8 to 0.6 and the effects from 0.5 to 0.7; the
// output goes to 1 and the vibration to 0.
TEST_F(SettingsMenuTest, TheStartButtonRestoresWhatOpeningFound) {
    ASSERT_NO_FATAL_FAILURE(StartMenu());
    spu->music = 0.8f;
    effects->volume = 0.5f;
    spu->output = 0;
    Pad()->SetVibrationEnabled(1);
    ASSERT_NO_FATAL_FAILURE(Open());
    Press(kLeft, 400);
    Frames(5);
    Press(kLeftReleased, 400);
    Press(kRight, 401);
    Frames(5);
    Press(kRightReleased, 401);
    Press(kRight, 402);
    EXPECT_EQ(spu->output, 1u) << "the output option applies at once";
    Press(kLeft, 403);
    EXPECT_EQ(Pad()->GetVibrationEnabled(), 0u);
    // Cancelled while a slider key is still held.
    Press(kRight, 400);
    // Closing has to drop the held key too, or the following frames would move the restored volume
    // again.
    Press(kStart, 400);
    EXPECT_FALSE(Menus()->IsOpen(Screen()));
    Frames(5);
    EXPECT_FLOAT_EQ(spu->music, 0.8f) << "the held key does not go on behind the closed screen";
    EXPECT_FLOAT_EQ(effects->volume, 0.5f);
    EXPECT_EQ(spu->output, 0u);
    EXPECT_EQ(Pad()->GetVibrationEnabled(), 1u);
    // Each opening saves the values anew.
    spu->music = 0.3f;
    ASSERT_NO_FATAL_FAILURE(Open());
    Press(kStart, 401);
    EXPECT_FLOAT_EQ(spu->music, 0.3f);
}

TEST_F(SettingsMenuTest, LeftAndRightBothToggleTheOutputAndTheVibration) {
    ASSERT_NO_FATAL_FAILURE(StartMenu());
    Pad()->SetVibrationEnabled(0);
    ASSERT_NO_FATAL_FAILURE(Open());
    // Each key switches both options on and off again, so the second key starts from the same
    // state as the first.
    for (const uint32_t key : {kLeft, kRight}) {
        SCOPED_TRACE(key);
        Press(key, 402);
        EXPECT_EQ(spu->output, 1u);
        Press(key, 402);
        EXPECT_EQ(spu->output, 0u);
        Press(key, 403);
        // The menu keeps its own copy of the switch and writes it to the controller engine at
        // once; both are read to show that they agree.
        EXPECT_EQ(Menu()->GetVibration(), 1u);
        EXPECT_EQ(Pad()->GetVibrationEnabled(), 1u);
        Press(key, 403);
        EXPECT_EQ(Menu()->GetVibration(), 0u);
    }
    EXPECT_EQ(Menu()->GetHeldKey(), 0u) << "the toggles hold no key";
    Press(kAccept, 404);
    EXPECT_FALSE(Menus()->IsOpen(Screen()));
}

} // namespace
