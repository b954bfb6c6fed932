/*
 * Runs the hub menu from three messages: the activation of its own scope, the update and the menu
 * input. Link resolves the pointers and joins the scope manager, whose activation message leads to
 * Activate; only there is the system server joined. Activate then either fires the start event at
 * once or, with the resume flag set, shows the main screen and hands over to the memory-card menu.
 * Input handles what the player does on the screens afterwards, and both paths share Fire.
 */
#include "game/front/menus/MainMenu.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/resource/Resolve.h"
#include "core/scope/ScopeManager.h"
#include "core/scope/ScopeMessages.h"
#include "foundation/util/ObjectArena.h"
#include "game/front/menus/FrontMenuInput.h"
#include "game/front/menus/MainMenuRecord.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "game/world/state/GameStateHandlerInterface.h"
#include "game/world/state/SceneControl.h"
#include "menu/manager/MenuInterfaces.h"

namespace {

constexpr int32_t kContinueItem = 200;
constexpr int32_t kSecondEventItem = 201;
constexpr int32_t kMemoryCardItem = 202;
constexpr int32_t kSubScreenItem = 203;
constexpr int32_t kQuitItem = 500;
constexpr int32_t kStayItem = 501;

} // namespace

CMainMenu* CMainMenu::Build(const ResourceConstruction& construction, std::string& error) {
    namespace record = main_menu_record;
    const ByteView r = construction.record;
    if (!r.Has(0, record::kSize)) {
        error = "main menu record outside the image";
        return nullptr;
    }
    MainMenuFields fields;
    fields.mainScreen = r.U32(record::kMainScreenOffset);
    fields.subScreen = r.U32(record::kSubScreenOffset);
    fields.memoryCardMenu = r.U32(record::kMemoryCardMenuOffset);
    fields.sceneController = r.U32(record::kSceneControllerOffset);
    fields.secondEvent = r.U32(record::kSecondEventOffset);
    fields.startEvent = r.U32(record::kStartEventOffset);
    fields.transitionVisual = r.U32(record::kTransitionVisualOffset);
    // The upper 16 bits of the resource key are the scope id: a key of 0x00030012 gives scope 3,
    // which Receive compares with each activation.
    return construction.arena->New<CMainMenu>(fields, construction.key >> 16);
}

CMainMenu::CMainMenu(const MainMenuFields& fields, uint32_t scopeId) : fields_(fields), scopeId_(scopeId) {}

CMainMenu::~CMainMenu() {
    // Looked up again: at shutdown the menu manager may be gone before the scopes.
    if (menus_ && GetInterfaceAs<IRVMenuManager>(MenuManagerId, IRVMenuManagerId) == menus_) {
        menus_->Dismiss(mainScreen_);
        menus_->Dismiss(subScreen_);
        menus_->SetTransition(nullptr);
    }
}

void CMainMenu::Link(const ResourceConstruction& construction) {
    IRVScopeProxy* resolver = construction.resolver;
    // A reference of 0 gives null without asking the resolver, so an unused entry is not treated
    // as a failed lookup.
    auto screen = [resolver](uint32_t reference) {
        return reference != 0 ? ResolveAs<IMenuScreen>(resolver, reference, "CMainMenu screen") : nullptr;
    };
    auto client = [resolver](uint32_t reference) {
        return reference != 0 ? ResolveAs<IRVClient>(resolver, reference, "CMainMenu client") : nullptr;
    };
    mainScreen_ = screen(fields_.mainScreen);
    subScreen_ = screen(fields_.subScreen);
    memoryCardMenu_ = client(fields_.memoryCardMenu);
    secondEvent_ = client(fields_.secondEvent);
    startEvent_ = client(fields_.startEvent);
    // The message interface of the scene controller is not kept, since this menu only makes direct
    // calls on it.
    const FrontMenuLinks links =
        ResolveFrontMenuLinks(resolver, fields_.sceneController, fields_.transitionVisual, "CMainMenu");
    scenes_ = links.scenes;
    transition_ = links.transition;
    menus_ = GetInterfaceAs<IRVMenuManager>(MenuManagerId, IRVMenuManagerId);
    // Joined last, so that the pointers above are set before an activation can be handled.
    scopes_.Join(ScopeManagerId, IRVScopeManagerId, this, 0);
}

uintptr_t CMainMenu::Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) {
    switch (message) {
    case ScopeActivatedMessage:
        // Activations of other scopes are ignored; p1 holds the id of the activated one.
        if (p1 == scopeId_) {
            Activate(sender);
        }
        break;
    case UpdateMessage:
        // The order matters: the last call is the 0 that the in-game menu also uses on resuming,
        // so an update ends with that request and not with the 1.
        if (scenes_) {
            scenes_->FadeMusic(1);
            scenes_->FadeMusic(0);
        }
        break;
    case MenuInputMessage:
        // The key is read here, but p1 itself is passed along too, so that Input can forward the
        // message with the same address.
        if (p1 != 0) {
            Input(sender, *reinterpret_cast<const uint32_t*>(p1), p1, static_cast<int32_t>(p2));
        }
        break;
    default:
        break;
    }
    return 0;
}

void CMainMenu::Activate(IRVUnknown* sender) {
    // The scope can become active more than once; the test keeps a repeated activation from
    // joining again.
    if (!systemServer_.Get()) {
        systemServer_.Join(SystemServerId, IRVComponentServerId, this, 0);
    }
    if (menus_) {
        // Set even when it is null, which clears a transition left by another menu.
        menus_->SetTransition(transition_);
    }
    auto* state = GetInterfaceAs<IRVGameStateHandler>(GameStateHandlerId, IRVGameStateHandlerId);
    if (state && state->GetResumeFlag()) {
        if (menus_ && mainScreen_) {
            menus_->Push(mainScreen_);
        }
        if (memoryCardMenu_) {
            // Imitates the player accepting item 202, in the form Input forwards it. The key sits
            // in a local because the message carries its address, which is valid only during this
            // call.
            const uint32_t accept = kAcceptKey;
            memoryCardMenu_->Receive(this, MenuInputMessage, reinterpret_cast<uintptr_t>(&accept),
                                     static_cast<uintptr_t>(kMemoryCardItem));
        }
        // The start event must not fire as well, or the hub would be left while the load is being
        // offered.
        return;
    }
    Fire(startEvent_, sender);
}

void CMainMenu::Input(IRVUnknown* sender, uint32_t key, uintptr_t p1, int32_t item) {
    if (key == kStartButtonDown) {
        if (menus_) {
            menus_->Close();
        }
        // Start closes the menu on any item but goes on only outside the quit question: on item
        // 200 it also fires the start event, on 500 it just closes and does not quit.
        if (item != kQuitItem && item != kStayItem) {
            Fire(startEvent_, sender);
        }
        return;
    }
    if (key != kAcceptKey) {
        return;
    }
    switch (item) {
    // The menu is closed before the event fires, so the event's receivers run after the close
    // request.
    case kContinueItem:
        if (menus_) {
            menus_->Close();
        }
        Fire(startEvent_, sender);
        break;
    case kSecondEventItem:
        Fire(secondEvent_, sender);
        break;
    case kMemoryCardItem:
        if (memoryCardMenu_) {
            memoryCardMenu_->Receive(this, MenuInputMessage, p1, static_cast<uintptr_t>(kMemoryCardItem));
        }
        break;
    // Opens the further screen without closing the current one first.
    case kSubScreenItem:
        if (menus_ && subScreen_) {
            menus_->Open(subScreen_);
        }
        break;
    case kQuitItem:
        if (scenes_) {
            scenes_->RequestQuit();
        }
        break;
    case kStayItem:
        if (menus_) {
            menus_->Close();
        }
        break;
    default:
        break;
    }
}

void CMainMenu::Fire(IRVClient* event, IRVUnknown* sender) {
    // An event that is absent or did not resolve is skipped, so callers need no test of their own.
    if (event) {
        event->Receive(sender, EventFireMessage, 0, 0);
    }
}
