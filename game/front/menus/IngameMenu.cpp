/*
 * Opens a level's pause screen on the start button and carries out the item accepted there. Build
 * copies the references out of the record, Link turns them into pointers and registers with the
 * high-level controller, and Receive then handles both the start button and the menu input,
 * passing accepted items to Accept. Opening and resuming form a pair around the music:
 * FadeMusic(1) on opening, FadeMusic(0) on resuming.
 */
#include "game/front/menus/IngameMenu.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/io/DeviceControl.h"
#include "core/resource/Resolve.h"
#include "devices/input/PadState.h"
#include "foundation/util/ObjectArena.h"
#include "game/front/menus/FrontMenuInput.h"
#include "game/front/menus/MainMenuRecord.h"
#include "game/world/message/GameMessages.h"
#include "game/world/state/SceneControl.h"
#include "menu/manager/MenuInterfaces.h"

namespace {

constexpr int32_t kResumeItem = 200;
constexpr int32_t kEventItem = 201;
constexpr int32_t kLeaveItem = 203;

} // namespace

CIngameMenu* CIngameMenu::Build(const ResourceConstruction& construction, std::string& error) {
    namespace record = ingame_menu_record;
    const ByteView r = construction.record;
    // One check of the whole record covers the fixed-offset reads below.
    if (!r.Has(0, record::kSize)) {
        error = "in-game menu record outside the image";
        return nullptr;
    }
    IngameMenuFields fields;
    fields.pauseScreen = r.U32(record::kPauseScreenOffset);
    fields.sceneController = r.U32(record::kSceneControllerOffset);
    fields.event = r.U32(record::kEventOffset);
    fields.leaveScene = r.U32(record::kLeaveSceneOffset);
    fields.transitionVisual = r.U32(record::kTransitionVisualOffset);
    return construction.arena->New<CIngameMenu>(fields);
}

CIngameMenu::~CIngameMenu() {
    // Looked up again: at shutdown the menu manager and the device control may be gone before the scopes.
    if (menus_ && GetInterfaceAs<IRVMenuManager>(MenuManagerId, IRVMenuManagerId) == menus_) {
        menus_->SetTransition(nullptr);
    }
    auto* devices = GetInterfaceAs<IRVDeviceControl>(DeviceControlId, IRVDeviceControlId);
    // The stored controller is called only if the device control still hands out the same pointer;
    // otherwise it may no longer exist.
    if (controller_ && devices && devices->GetHighLevelController() == controller_) {
        controller_->Unregister(this);
    }
}

void CIngameMenu::Link(const ResourceConstruction& construction) {
    IRVScopeProxy* resolver = construction.resolver;
    const FrontMenuLinks links =
        ResolveFrontMenuLinks(resolver, fields_.sceneController, fields_.transitionVisual, "CIngameMenu");
    sceneMessages_ = links.sceneMessages;
    scenes_ = links.scenes;
    transition_ = links.transition;
    if (fields_.pauseScreen != 0) {
        pauseScreen_ = ResolveAs<IMenuScreen>(resolver, fields_.pauseScreen, "CIngameMenu pause screen");
    }
    if (fields_.event != 0) {
        event_ = ResolveAs<IRVClient>(resolver, fields_.event, "CIngameMenu event");
    }
    menus_ = GetInterfaceAs<IRVMenuManager>(MenuManagerId, IRVMenuManagerId);
    if (auto* devices = GetInterfaceAs<IRVDeviceControl>(DeviceControlId, IRVDeviceControlId)) {
        controller_ = devices->GetHighLevelController();
    }
    if (controller_) {
        const uint32_t mask = PadEventButtons;
        controller_->Register(this, &mask);
    }
}

uintptr_t CIngameMenu::Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) {
    if (message == kStartButtonDown) {
        // A start press while the screen is already open does nothing, so the music and the
        // transition are not touched twice.
        if (!menus_ || !pauseScreen_ || menus_->IsOpen(pauseScreen_)) {
            return 0;
        }
        if (scenes_) {
            scenes_->FadeMusic(1);
        }
        // Set before Open so that it is in place when the screen opens. Without a transition
        // character the manager keeps the one it has.
        if (transition_) {
            menus_->SetTransition(transition_);
        }
        // Menu input carries the address of the key code in p1 and the item number in p2, so p1 is
        // tested for null before it is read.
        menus_->Open(pauseScreen_);
    } else if (message == MenuInputMessage && p1 != 0 &&
               *reinterpret_cast<const uint32_t*>(p1) == kAcceptKey) {
        Accept(sender, static_cast<int32_t>(p2));
    }
    return 0;
}

void CIngameMenu::Accept(IRVUnknown* sender, int32_t item) {
    switch (item) {
    case kResumeItem:
        if (scenes_) {
            scenes_->FadeMusic(0);
        }
        if (menus_) {
            menus_->Dismiss(pauseScreen_);
        }
        break;
    // Unlike the other two items, this one leaves the pause screen open. The event gets the
    // original sender, not this menu.
    case kEventItem:
        if (event_) {
            event_->Receive(sender, EventFireMessage, 0, 0);
        }
        break;
    // The screen is dismissed before the scene change is requested. The music is not faded back
    // here as it is on resuming.
    case kLeaveItem:
        if (menus_) {
            menus_->Dismiss(pauseScreen_);
        }
        if (sceneMessages_) {
            sceneMessages_->Receive(this, GotoSceneMessage, fields_.leaveScene, 0);
        }
        break;
    default:
        break;
    }
}
