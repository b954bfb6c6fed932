#pragma once

#include "core/component/AbsClient.h"
#include "core/component/ServerRegistration.h"
#include "core/resource/ResourceObject.h"
#include "devices/sound/SoundInstance.h"
#include "graphics/PhaseRamp.h"
#include "graphics/character/Character.h"

#include <cstdint>
#include <string>

class CLocalizedStringTable;
class IMenuScreen;
class IRV2DSystem;
class IRVHighLevelController;
class IRVMenuManager;
class IRVScopeManager;
class IVisualString;
class ISceneControl;

// The stored fields of the start menu's record.
struct StartMenuFields {
    uint32_t startScreen = 0;
    uint32_t difficultyScreen = 0;
    uint32_t exitScreen = 0;
    uint32_t sceneController = 0;
    uint32_t continueScene = 0;
    uint32_t newGameScene = 0;
    uint32_t stringTable = 0;
    uint32_t font = 0;
    uint32_t sound1 = 0;
    uint32_t sound2 = 0;
};

// The title scene's menu (class id 10808): takes the language from the installation, plays its character in
// front of the camera, and offers the start screen (new game 300, continue 301, leave 500) and the difficulty
// screen (310 to 312). A choice resets or prepares the game state and sends the scene controller on.
class CStartMenu final : public CAbsClient, public CResourceObject {
public:
    // The states in use: the intro animation, the start screen, the start screen leaving, the difficulty
    // screen.
    enum State : uint32_t { Idle = 0, Intro = 3, StartScreen = 4, Leaving = 5, DifficultyScreen = 6 };

    static CStartMenu* Build(const ResourceConstruction& construction, std::string& error);

    CStartMenu(const StartMenuFields& fields, const CCharacter& character, const CPhaseRamp& ramp,
               uint32_t scopeId);
    // Leaves its servers and the high-level controller and releases its visual string.
    ~CStartMenu() override;
    CStartMenu(const CStartMenu&) = delete;
    CStartMenu& operator=(const CStartMenu&) = delete;

    // Resolves the references and the character's parts, joins the scope manager, listens to the pad
    // buttons, makes the visual string and binds the sounds.
    void Link(const ResourceConstruction& construction) override;

    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;

    State GetState() const { return state_; }
    int32_t GetLanguage() const { return language_; }
    const CCharacter& GetCharacter() const { return character_; }

private:
    void Activate();
    void Update();
    void StartButton();
    void Accept(int32_t item);
    void SetState(State state);
    void PoseAtCamera();
    void GotoScene(uint32_t scene);

    StartMenuFields fields_;
    CCharacter character_;
    CPhaseRamp ramp_;
    // The scope that built the menu: its activation is the one the menu acts on.
    uint32_t scopeId_;
    State state_ = Idle;
    int32_t language_ = 0;
    IMenuScreen* startScreen_ = nullptr;
    IMenuScreen* difficultyScreen_ = nullptr;
    IMenuScreen* exitScreen_ = nullptr;
    IRVClient* sceneMessages_ = nullptr;
    ISceneControl* scenes_ = nullptr;
    CLocalizedStringTable* strings_ = nullptr;
    IRV2DSystem* system2d_ = nullptr;
    IVisualString* text_ = nullptr;
    CSoundInstance sound1_;
    CSoundInstance sound2_;
    IRVMenuManager* menus_ = nullptr;
    IRVHighLevelController* controller_ = nullptr;
    ServerRegistration<IRVComponentServer> systemServer_;
    ServerRegistration<IRVScopeManager> scopes_;
};
