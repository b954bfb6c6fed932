/*
 * Lets the player change music volume, effects volume, output mode and vibration, applying each
 * change at once to the sound managers or the pad. An event reads the current values, keeps a copy
 * for cancelling and opens the screen. Menu input then either flips a switch directly or records a
 * held direction, which later update messages turn into volume movement. Leaving through the done
 * item keeps what is already applied, while start writes the copies back. Link must run before
 * these messages are of use, since it finds the screen, sliders and managers; whatever it doesn't
 * find stays null and is skipped.
 */
#include "game/front/menus/SettingsMenu.h"

#include "core/app/SFXManagerInterface.h"
#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/io/DeviceControl.h"
#include "core/io/Devices.h"
#include "core/io/SpuManagerInterface.h"
#include "core/resource/Resolve.h"
#include "core/timer/TimerInterface.h"
#include "foundation/util/ObjectArena.h"
#include "game/front/menus/FrontMenuInput.h"
#include "game/front/menus/SettingsMenuRecord.h"
#include "game/world/message/GameMessages.h"
#include "menu/items/MenuSprite.h"
#include "menu/items/MenuText.h"
#include "menu/manager/MenuInterfaces.h"

#include <algorithm>

namespace {

// Compared with the item number that arrives in p2 of a menu input message, so they have to agree
// with the numbers the menu's items send.
constexpr int32_t kMusicItem = 400;
constexpr int32_t kEffectsItem = 401;
constexpr int32_t kOutputItem = 402;
constexpr int32_t kVibrationItem = 403;
constexpr int32_t kDoneItem = 404;

// A held direction moves a volume over its whole range in half a second.
constexpr float kVolumePerSecond = 2.0f;
// The slider's offset at full volume, in virtual-screen units.
constexpr float kSliderRange = 781.25f;
constexpr uint8_t kSampleRumble = 255;

} // namespace

// Returns null with the error text set when the record is too short. The fields copied here are
// still raw references; Link resolves them to objects.
CSettingsMenu* CSettingsMenu::Build(const ResourceConstruction& construction, std::string& error) {
    namespace record = settings_menu_record;
    const ByteView r = construction.record;
    // One check of the whole record size covers the fixed-offset reads below.
    if (!r.Has(0, record::kSize)) {
        error = "settings menu record outside the image";
        return nullptr;
    }
    SettingsMenuFields fields;
    fields.settingsScreen = r.U32(record::kSettingsScreenOffset);
    fields.musicSlider = r.U32(record::kMusicSliderOffset);
    fields.effectsSlider = r.U32(record::kEffectsSliderOffset);
    fields.outputText = r.U32(record::kOutputTextOffset);
    fields.outputOnString = r.U32(record::kOutputOnStringOffset);
    fields.outputOffString = r.U32(record::kOutputOffStringOffset);
    return construction.arena->New<CSettingsMenu>(fields);
}

CSettingsMenu::~CSettingsMenu() {
    // Looked up again: at shutdown the menu manager may be gone before the scopes.
    if (menus_ && screen_ && GetInterfaceAs<IRVMenuManager>(MenuManagerId, IRVMenuManagerId) == menus_) {
        menus_->Dismiss(screen_);
    }
}

// A reference of 0 leaves its pointer null, which the other methods accept. The two output strings
// are not resolved here because ShowOutput passes them on as string indices.
void CSettingsMenu::Link(const ResourceConstruction& construction) {
    IRVScopeProxy* resolver = construction.resolver;
    if (fields_.settingsScreen != 0) {
        screen_ = ResolveAs<IMenuScreen>(resolver, fields_.settingsScreen, "CSettingsMenu screen");
    }
    if (fields_.musicSlider != 0) {
        musicSlider_ = ResolveAs<CMenuSprite>(resolver, fields_.musicSlider, "CSettingsMenu music slider");
    }
    if (fields_.effectsSlider != 0) {
        effectsSlider_ =
            ResolveAs<CMenuSprite>(resolver, fields_.effectsSlider, "CSettingsMenu effects slider");
    }
    if (fields_.outputText != 0) {
        outputText_ = ResolveAs<CMenuText>(resolver, fields_.outputText, "CSettingsMenu output text");
    }
    menus_ = GetInterfaceAs<IRVMenuManager>(MenuManagerId, IRVMenuManagerId);
    spu_ = GetInterfaceAs<IRVSpuManager>(SpuManagerId, IRVSpuManagerId);
    effects_ = GetInterfaceAs<IRVSFXManager>(SFXManagerId, IRVSFXManagerId);
    if (auto* devices = GetInterfaceAs<IRVDeviceControl>(DeviceControlId, IRVDeviceControlId)) {
        pad_ = devices->GetControllerEngine();
    }
    menuClock_ = GetInterfaceAs<IRVTimer>(MenuTimerId, IRVTimerId);
    // Joined last, so a message arriving through the server finds the pointers above already set.
    systemServer_.Join(SystemServerId, IRVComponentServerId, this, 0);
}

// For menu input, p1 points to the key code and p2 holds the item number; a null p1 is ignored.
// The result is 0 for every message.
uintptr_t CSettingsMenu::Receive(IRVUnknown*, uint32_t message, uintptr_t p1, uintptr_t p2) {
    switch (message) {
    case EventFireMessage:
        Open();
        break;
    case MenuInputMessage:
        if (p1 != 0) {
            Input(*reinterpret_cast<const uint32_t*>(p1), static_cast<int32_t>(p2));
        }
        break;
    case UpdateMessage:
        Update();
        break;
    default:
        break;
    }
    return 0;
}

// Rereads the live values each time, so changes made elsewhere are picked up. Firing the event
// while the screen is already open makes the current values the new ones to cancel back to.
void CSettingsMenu::Open() {
    const float music = MusicVolume();
    // Key 0 moves nothing: the call only places the slider and returns the volume unchanged.
    ShowVolume(music, 0, musicSlider_);
    const float effects = EffectsVolume();
    ShowVolume(effects, 0, effectsSlider_);
    output_ = spu_ ? spu_->GetOutputMode() : 0;
    ShowOutput();
    vibration_ = pad_ ? pad_->GetVibrationEnabled() : 0;
    savedVibration_ = vibration_;
    savedOutput_ = output_;
    savedMusic_ = music;
    savedEffects_ = effects;
    heldKey_ = 0;
    if (menus_ && screen_) {
        menus_->Open(screen_);
    }
}

// The order of the tests matters: left and right on the four option items return early, so only
// other keys reach the release, done and start tests.
void CSettingsMenu::Input(uint32_t key, int32_t item) {
    const bool sideways = key == kLeftKey || key == kRightKey;
    if (sideways && (item == kMusicItem || item == kEffectsItem)) {
        // Only recorded here. Update moves the volume on each update message until the key is
        // cleared, which makes the speed independent of how often input arrives.
        heldKey_ = key;
        heldItem_ = item;
        return;
    }
    if (sideways && item == kOutputItem) {
        output_ = output_ ? 0 : 1;
        ShowOutput();
        return;
    }
    if (sideways && item == kVibrationItem) {
        // The switch applies at once, like the other options; cancelling restores it.
        vibration_ = vibration_ ? 0 : 1;
        if (pad_) {
            pad_->SetVibrationEnabled(vibration_);
            // Switching on gives a rumble as a sample of the setting; switching off gives none.
            if (vibration_) {
                pad_->SetVibration(kSampleRumble, kSampleRumble, 0);
            }
        }
        return;
    }
    // Up and down also end the hold, since the cursor may leave the slider before the direction is
    // released.
    if (key == kLeftReleased || key == kRightReleased || key == kUpKey || key == kDownKey) {
        heldKey_ = 0;
    }
    if (item == kDoneItem && key == kAcceptKey) {
        Close();
        return;
    }
    // Cancels from any item. output_ and vibration_ keep their edited values, which does no harm
    // because Open reads both again.
    if (key == kStartButtonDown) {
        if (pad_) {
            pad_->SetVibrationEnabled(savedVibration_);
        }
        if (spu_) {
            spu_->SetOutputMode(savedOutput_);
        }
        SetMusicVolume(savedMusic_);
        SetEffectsVolume(savedEffects_);
        Close();
    }
}

void CSettingsMenu::Update() {
    if (heldKey_ == 0) {
        return;
    }
    if (heldItem_ == kMusicItem) {
        SetMusicVolume(ShowVolume(MusicVolume(), heldKey_, musicSlider_));
    } else if (heldItem_ == kEffectsItem) {
        SetEffectsVolume(ShowVolume(EffectsVolume(), heldKey_, effectsSlider_));
    }
}

// Steps the volume by the menu clock's elapsed time and places the slider, but leaves storing the
// result to the caller. With a step of 0.1 seconds, right takes 0.5 to 0.7, and 0.9 stops at 1.
// Without a clock the step is 0.
float CSettingsMenu::ShowVolume(float value, uint32_t key, CMenuSprite* slider) {
    const float dt = menuClock_ ? static_cast<float>(menuClock_->GetDeltaSeconds()) : 0.0f;
    if (key == kRightKey) {
        value = std::min(value + kVolumePerSecond * dt, 1.0f);
    } else if (key == kLeftKey) {
        value = std::max(value - kVolumePerSecond * dt, 0.0f);
    }
    if (slider) {
        // The cast drops the fraction: a volume of 0.5 gives 390.625, so the offset is 390.
        slider->SetOffset(static_cast<int32_t>(value * kSliderRange), 0);
    }
    return value;
}

// Shows the mode and also applies it, so every change to output_ takes effect through this call.
// On opening it sends back the mode just read.
void CSettingsMenu::ShowOutput() {
    if (outputText_) {
        outputText_->SetStringIndex(
            static_cast<int32_t>(output_ ? fields_.outputOnString : fields_.outputOffString));
    }
    if (spu_) {
        spu_->SetOutputMode(output_);
    }
}

// Reads 0 when the manager or its volume pointer is absent, which puts the slider at its start.
float CSettingsMenu::MusicVolume() const {
    const float* volume = spu_ ? spu_->GetMusicVolumePtr() : nullptr;
    return volume ? *volume : 0.0f;
}

void CSettingsMenu::SetMusicVolume(float volume) {
    if (spu_) {
        spu_->SetMusicVolume(volume);
    }
}

float CSettingsMenu::EffectsVolume() const {
    return effects_ ? effects_->GetMasterVolume() : 0.0f;
}

void CSettingsMenu::SetEffectsVolume(float volume) {
    if (effects_) {
        effects_->SetMasterVolume(volume);
    }
}

void CSettingsMenu::Close() {
    // A slider key still held would go on moving a volume behind the closed screen.
    heldKey_ = 0;
    if (menus_) {
        menus_->Close();
    }
}
