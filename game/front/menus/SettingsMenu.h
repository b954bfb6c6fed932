#pragma once

#include "core/component/AbsClient.h"
#include "core/component/ServerRegistration.h"
#include "core/resource/ResourceObject.h"

#include <cstdint>
#include <string>

class CMenuSprite;
class CMenuText;
class IMenuScreen;
class IRVControllerEngine;
class IRVMenuManager;
class IRVSFXManager;
class IRVSpuManager;
class IRVTimer;

// The stored fields of the settings menu's record.
struct SettingsMenuFields {
    uint32_t settingsScreen = 0;
    uint32_t musicSlider = 0;
    uint32_t effectsSlider = 0;
    uint32_t outputText = 0;
    uint32_t outputOnString = 0;
    uint32_t outputOffString = 0;
};

// The options screen (class id 10810), opened by an event: the music (item 400) and effects (401) volumes
// move while left or right is held, the sound output (402) and the vibration switch (403) toggle with left
// or right. Changes apply at once; accepting 404 keeps them, the start button restores the values found on
// opening.
class CSettingsMenu final : public CAbsClient, public CResourceObject {
public:
    static CSettingsMenu* Build(const ResourceConstruction& construction, std::string& error);

    explicit CSettingsMenu(const SettingsMenuFields& fields) : fields_(fields) {}
    // Leaves the system server and dismisses the screen.
    ~CSettingsMenu() override;
    CSettingsMenu(const CSettingsMenu&) = delete;
    CSettingsMenu& operator=(const CSettingsMenu&) = delete;

    // Resolves the screen and its items, takes the sound and pad components and joins the system server.
    void Link(const ResourceConstruction& construction) override;

    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;

    // The direction key held on a slider (0 = none) and the vibration switch as shown.
    uint32_t GetHeldKey() const { return heldKey_; }
    uint32_t GetVibration() const { return vibration_; }

private:
    void Open();
    void Input(uint32_t key, int32_t item);
    void Update();
    // Moves the value by the held key over this frame, clamped to 0..1, and shows it on the slider.
    float ShowVolume(float value, uint32_t key, CMenuSprite* slider);
    void ShowOutput();
    float MusicVolume() const;
    void SetMusicVolume(float volume);
    float EffectsVolume() const;
    void SetEffectsVolume(float volume);
    void Close();

    SettingsMenuFields fields_;
    IMenuScreen* screen_ = nullptr;
    CMenuSprite* musicSlider_ = nullptr;
    CMenuSprite* effectsSlider_ = nullptr;
    CMenuText* outputText_ = nullptr;
    uint32_t heldKey_ = 0;
    int32_t heldItem_ = 0;
    uint32_t output_ = 0;
    uint32_t vibration_ = 0;
    uint32_t savedVibration_ = 0;
    uint32_t savedOutput_ = 0;
    float savedMusic_ = 0.0f;
    float savedEffects_ = 0.0f;
    IRVMenuManager* menus_ = nullptr;
    IRVSpuManager* spu_ = nullptr;
    IRVSFXManager* effects_ = nullptr;
    IRVControllerEngine* pad_ = nullptr;
    IRVTimer* menuClock_ = nullptr;
    ServerRegistration<IRVComponentServer> systemServer_;
};
