#pragma once

#include "core/component/AbsClient.h"
#include "core/resource/ResourceObject.h"

#include <cstdint>
#include <string>

class ICharacter;
class IMenuScreen;
class IRVHighLevelController;
class IRVMenuManager;
class ISceneControl;

// The stored fields of the in-game menu's record.
struct IngameMenuFields {
    uint32_t pauseScreen = 0;
    uint32_t sceneController = 0;
    uint32_t event = 0;
    uint32_t leaveScene = 0;
    uint32_t transitionVisual = 0;
};

// The pause screen of a level (class id 10809): the start button opens it (the menu manager pauses the
// game), and its items resume (200), fire an event (201) or leave for a given scene (203).
class CIngameMenu final : public CAbsClient, public CResourceObject {
public:
    static CIngameMenu* Build(const ResourceConstruction& construction, std::string& error);

    explicit CIngameMenu(const IngameMenuFields& fields) : fields_(fields) {}
    // Clears the menu manager's transition and leaves the high-level controller.
    ~CIngameMenu() override;
    CIngameMenu(const CIngameMenu&) = delete;
    CIngameMenu& operator=(const CIngameMenu&) = delete;

    // Resolves the references, takes the transition character and listens to the pad buttons.
    void Link(const ResourceConstruction& construction) override;

    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;

private:
    void Accept(IRVUnknown* sender, int32_t item);

    IngameMenuFields fields_;
    IMenuScreen* pauseScreen_ = nullptr;
    IRVClient* sceneMessages_ = nullptr;
    ISceneControl* scenes_ = nullptr;
    IRVClient* event_ = nullptr;
    ICharacter* transition_ = nullptr;
    IRVMenuManager* menus_ = nullptr;
    IRVHighLevelController* controller_ = nullptr;
};
