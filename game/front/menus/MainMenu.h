#pragma once

#include "core/component/AbsClient.h"
#include "core/component/ServerRegistration.h"
#include "core/resource/ResourceObject.h"

#include <cstdint>
#include <string>

class ICharacter;
class IMenuScreen;
class IRVMenuManager;
class IRVScopeManager;
class ISceneControl;

// The stored fields of the main menu's record.
struct MainMenuFields {
    uint32_t mainScreen = 0;
    uint32_t subScreen = 0;
    uint32_t memoryCardMenu = 0;
    uint32_t sceneController = 0;
    uint32_t secondEvent = 0;
    uint32_t startEvent = 0;
    uint32_t transitionVisual = 0;
};

// The hub of the front end between levels (class id 10806): when its scene becomes active it sets the
// transition and fires its start event, or, when a saved game is to be continued, pushes its screen and opens
// the memory-card menu's load screen. Its items go on (200), fire a second event (201), open the memory-card
// menu (202) or a further screen (203), and leave the program (500). Every frame it brings the music up to
// the music volume.
class CMainMenu final : public CAbsClient, public CResourceObject {
public:
    static CMainMenu* Build(const ResourceConstruction& construction, std::string& error);

    CMainMenu(const MainMenuFields& fields, uint32_t scopeId);
    // Leaves its servers, dismisses both screens and clears the menu manager's transition.
    ~CMainMenu() override;
    CMainMenu(const CMainMenu&) = delete;
    CMainMenu& operator=(const CMainMenu&) = delete;

    // Resolves the references, takes the transition character and joins the scope manager.
    void Link(const ResourceConstruction& construction) override;

    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;

private:
    void Activate(IRVUnknown* sender);
    void Input(IRVUnknown* sender, uint32_t key, uintptr_t p1, int32_t item);
    void Fire(IRVClient* event, IRVUnknown* sender);

    MainMenuFields fields_;
    // The scope that built the menu: its activation is the one the menu acts on.
    uint32_t scopeId_;
    IMenuScreen* mainScreen_ = nullptr;
    IMenuScreen* subScreen_ = nullptr;
    IRVClient* memoryCardMenu_ = nullptr;
    ISceneControl* scenes_ = nullptr;
    IRVClient* secondEvent_ = nullptr;
    IRVClient* startEvent_ = nullptr;
    ICharacter* transition_ = nullptr;
    IRVMenuManager* menus_ = nullptr;
    ServerRegistration<IRVComponentServer> systemServer_;
    ServerRegistration<IRVScopeManager> scopes_;
};
