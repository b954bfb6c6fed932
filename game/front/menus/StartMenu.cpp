/*
 * Runs the title menu as a small state machine paced by the character's animation. Activation of
 * the menu's own scope settles the language and enters Intro; each update advances a phase ramp,
 * whose overflow moves Intro on to StartScreen and Leaving on to DifficultyScreen. Input does the
 * rest: accepting a new game enters Leaving, and the start button on the difficulty screen returns
 * to Intro. State changes go through SetState, which keeps the animation set, the ramp and the
 * opened screen in step. Link must run after Build, because it fills the pointers that the message
 * handlers use.
 */
#include "game/front/menus/StartMenu.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/io/DeviceControl.h"
#include "core/resource/Resolve.h"
#include "core/scope/ScopeManager.h"
#include "core/scope/ScopeMessages.h"
#include "core/timer/TimerInterface.h"
#include "devices/input/PadState.h"
#include "devices/sound/SampleDescriptor.h"
#include "foundation/util/AppSettings.h"
#include "foundation/util/ObjectArena.h"
#include "game/front/menus/FrontMenuInput.h"
#include "game/front/menus/StartMenuRecord.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "game/world/state/GameStateHandlerInterface.h"
#include "game/world/state/SceneControl.h"
#include "graphics/camera/Camera.h"
#include "graphics/engine/GraphicsIds.h"
#include "graphics/system2d/2DSystem.h"
#include "graphics/system2d/Font.h"
#include "graphics/system2d/VisualString.h"
#include "graphics/system3d/3DSystem.h"
#include "menu/manager/MenuInterfaces.h"
#include "menu/strings/StringTable.h"

namespace {

constexpr const char* kApplicationKey = "604";
constexpr const char* kLanguageFile = "LanguageID.txt";

constexpr int32_t kNewGameItem = 300;
constexpr int32_t kContinueItem = 301;
constexpr int32_t kFirstDifficultyItem = 310;
constexpr int32_t kLastDifficultyItem = 312;
constexpr int32_t kQuitItem = 500;
constexpr int32_t kStayItem = 501;

// The character's animation of each state.
constexpr int32_t kIntroAnimation = 7;
// Shared by both screen states: SetState starts from this value and replaces it only for Intro and
// Leaving.
constexpr int32_t kScreenAnimation = 8;
constexpr int32_t kLeavingAnimation = 9;

// A reference of 0 gives null without asking the resolver, so users of the result have to test it.
template <typename T>
T* ResolveIfSet(IRVScopeProxy* resolver, uint32_t reference, const char* what) {
    return reference != 0 ? ResolveAs<T>(resolver, reference, what) : nullptr;
}

} // namespace

// A failed check returns null before the menu is allocated in the arena. References are only
// copied here; Link resolves them.
CStartMenu* CStartMenu::Build(const ResourceConstruction& construction, std::string& error) {
    namespace record = start_menu_record;
    const ByteView r = construction.record;
    if (!r.Has(0, record::kSize)) {
        error = "start menu record outside the image";
        return nullptr;
    }
    StartMenuFields fields;
    fields.startScreen = r.U32(record::kStartScreenOffset);
    fields.difficultyScreen = r.U32(record::kDifficultyScreenOffset);
    fields.exitScreen = r.U32(record::kExitScreenOffset);
    fields.sceneController = r.U32(record::kSceneControllerOffset);
    fields.continueScene = r.U32(record::kContinueSceneOffset);
    fields.newGameScene = r.U32(record::kNewGameSceneOffset);
    fields.stringTable = r.U32(record::kStringTableOffset);
    fields.font = r.U32(record::kFontOffset);
    fields.sound1 = r.U32(record::kSound1Offset);
    fields.sound2 = r.U32(record::kSound2Offset);
    const uint32_t characterOffset = r.U32(record::kCharacterOffset);
    // The character has to start behind the fixed fields: an offset of 100 would overlap the
    // 136-byte record, and one equal to the image size would leave nothing to read.
    if (characterOffset < record::kSize || characterOffset >= r.size()) {
        error = "start menu character outside the image";
        return nullptr;
    }
    CCharacter character;
    if (!character.Bind(r.From(characterOffset), *construction.arena, error)) {
        return nullptr;
    }
    const CPhaseRamp ramp(r.Sub(record::kRampOffset, kPhaseRampRecordSize));
    // The key without its low 16 bits is the scope id that Receive compares with p1; a key of
    // 0x00052A38 gives scope 5.
    return construction.arena->New<CStartMenu>(fields, character, ramp, construction.key >> 16);
}

CStartMenu::CStartMenu(const StartMenuFields& fields, const CCharacter& character, const CPhaseRamp& ramp,
                       uint32_t scopeId)
    : fields_(fields), character_(character), ramp_(ramp), scopeId_(scopeId) {}

CStartMenu::~CStartMenu() {
    // Looked up again: at shutdown the device control and the 2-D system may be gone before the scopes.
    auto* devices = GetInterfaceAs<IRVDeviceControl>(DeviceControlId, IRVDeviceControlId);
    if (controller_ && devices && devices->GetHighLevelController() == controller_) {
        controller_->Unregister(this);
    }
    // A visual string exists only if system2d_ created it, so a lookup that gives null or another
    // system fails this comparison and the stored pointer stays unused.
    if (text_ && GetInterfaceAs<IRV2DSystem>(GraphicEngineComponentId, System2DInterfaceId) == system2d_) {
        system2d_->DestroyVisualString(text_);
    }
}

void CStartMenu::Link(const ResourceConstruction& construction) {
    IRVScopeProxy* resolver = construction.resolver;
    startScreen_ = ResolveIfSet<IMenuScreen>(resolver, fields_.startScreen, "CStartMenu start screen");
    difficultyScreen_ =
        ResolveIfSet<IMenuScreen>(resolver, fields_.difficultyScreen, "CStartMenu difficulty screen");
    exitScreen_ = ResolveIfSet<IMenuScreen>(resolver, fields_.exitScreen, "CStartMenu exit screen");
    const FrontMenuLinks links = ResolveFrontMenuLinks(resolver, fields_.sceneController, 0, "CStartMenu");
    sceneMessages_ = links.sceneMessages;
    scenes_ = links.scenes;
    character_.Link(resolver);
    strings_ = ResolveIfSet<CLocalizedStringTable>(resolver, fields_.stringTable, "CStartMenu string table");
    // Only the scope manager is joined here; the system server waits for Activate, so a linked
    // menu whose scope is not active has not joined it.
    scopes_.Join(ScopeManagerId, IRVScopeManagerId, this, 0);
    menus_ = GetInterfaceAs<IRVMenuManager>(MenuManagerId, IRVMenuManagerId);
    if (auto* devices = GetInterfaceAs<IRVDeviceControl>(DeviceControlId, IRVDeviceControlId)) {
        controller_ = devices->GetHighLevelController();
    }
    if (controller_) {
        const uint32_t mask = PadEventButtons;
        controller_->Register(this, &mask);
    }
    auto* font = ResolveIfSet<IFont>(resolver, fields_.font, "CStartMenu font");
    system2d_ = GetInterfaceAs<IRV2DSystem>(GraphicEngineComponentId, System2DInterfaceId);
    if (system2d_ && font) {
        text_ = system2d_->CreateVisualString(font);
    }
    if (fields_.sound1 != 0) {
        sound1_.Bind(ResolveAs<CSampleDescriptor>(resolver, fields_.sound1, "CStartMenu sound 1"));
    }
    if (fields_.sound2 != 0) {
        sound2_.Bind(ResolveAs<CSampleDescriptor>(resolver, fields_.sound2, "CStartMenu sound 2"));
    }
}

uintptr_t CStartMenu::Receive(IRVUnknown*, uint32_t message, uintptr_t p1, uintptr_t p2) {
    switch (message) {
    case ScopeActivatedMessage:
        // Activations of other scopes are ignored; acting on them would restart the intro and set
        // the language again.
        if (p1 == scopeId_) {
            Activate();
        }
        break;
    case UpdateMessage:
        Update();
        break;
    case kStartButtonDown:
        StartButton();
        break;
    case MenuInputMessage:
        // Here p1 is a pointer to the key, not the key itself, and p2 is the item number.
        if (p1 != 0 && *reinterpret_cast<const uint32_t*>(p1) == kAcceptKey) {
            Accept(static_cast<int32_t>(p2));
        }
        break;
    default:
        break;
    }
    return 0;
}

void CStartMenu::Activate() {
    // A repeated activation keeps the existing registration but still reads the language again and
    // restarts the intro.
    if (!systemServer_.Get()) {
        systemServer_.Join(SystemServerId, IRVComponentServerId, this, 0);
    }
    const CKNAppSettings settings(kApplicationKey);
    language_ = settings.LookupLanguageId(kLanguageFile, settings.GetCurrentLanguage().c_str());
    // A negative id becomes 0 before it reaches the game state and the string table.
    if (language_ < 0) {
        language_ = 0;
    }
    if (auto* state = GetInterfaceAs<IRVGameStateHandler>(GameStateHandlerId, IRVGameStateHandlerId)) {
        state->SetLanguageChosen(1);
        state->SetLanguage(language_);
    }
    if (strings_) {
        strings_->SetLanguage(language_);
    }
    SetState(Intro);
}

void CStartMenu::Update() {
    auto* clock = GetInterfaceAs<IRVTimer>(MenuTimerId, IRVTimerId);
    // Without a menu timer the ramp gets no time, yet the character is still posed and drawn.
    ramp_.Advance(clock ? static_cast<float>(clock->GetDeltaSeconds()) : 0.0f);
    // The ramp was given the current set's duration, so overflow marks the end of one play. The
    // two screen states do not react to it and wait for input.
    if (ramp_.HasOverflowed()) {
        if (state_ == Intro) {
            SetState(StartScreen);
        } else if (state_ == Leaving) {
            SetState(DifficultyScreen);
        }
    }
    // Placing the character on each update makes it follow a moving camera. The phase is read
    // after a possible SetState, so a new animation does not start at the finished one's phase.
    PoseAtCamera();
    character_.SetPhase(ramp_.GetPhase());
    character_.DrawParts();
}

// Presses during Intro and Leaving match neither branch and do nothing.
void CStartMenu::StartButton() {
    if (!menus_) {
        return;
    }
    if (state_ == StartScreen) {
        if (exitScreen_) {
            menus_->Open(exitScreen_);
        }
    } else if (state_ == DifficultyScreen) {
        // The difficulty screen is closed here because SetState dismisses only the start screen.
        // Going through Intro means the start screen opens again only after that animation has
        // played.
        sound2_.Play();
        menus_->Close();
        SetState(Intro);
    }
}

void CStartMenu::Accept(int32_t item) {
    auto* state = GetInterfaceAs<IRVGameStateHandler>(GameStateHandlerId, IRVGameStateHandlerId);
    if (item == kNewGameItem) {
        // The game state is left alone for now: the start screen goes away, the leaving animation
        // plays, and the choice on the difficulty screen then starts the game.
        SetState(Leaving);
    } else if (item == kContinueItem) {
        // The state is prepared before the scene change is requested; the difficulty branch keeps
        // the same order.
        if (state) {
            state->SetResumeFlag(1);
            state->SetDifficulty(0);
        }
        GotoScene(fields_.continueScene);
    } else if (item >= kFirstDifficultyItem && item <= kLastDifficultyItem) {
        if (menus_ && difficultyScreen_) {
            menus_->Dismiss(difficultyScreen_);
        }
        if (state) {
            state->SetResumeFlag(0);
            // Items 310 to 312 become 0 to 2, so 311 gives 311 - 310 = 1. The range test above
            // keeps the subtraction from going negative.
            state->Reset(static_cast<uint16_t>(item - kFirstDifficultyItem));
        }
        GotoScene(fields_.newGameScene);
    } else if (item == kQuitItem) {
        if (scenes_) {
            scenes_->RequestQuit();
        }
    } else if (item == kStayItem) {
        // The menu's state stays as it was, so on the start screen another press of the start
        // button opens the exit screen again.
        if (menus_) {
            menus_->Close();
        }
    }
}

void CStartMenu::SetState(State state) {
    state_ = state;
    int32_t animation = kScreenAnimation;
    if (state == Intro) {
        animation = kIntroAnimation;
    } else if (state == Leaving) {
        animation = kLeavingAnimation;
        if (menus_ && startScreen_) {
            menus_->Dismiss(startScreen_);
        }
    }
    // The set must be chosen before its duration is read, or the ramp would run for the length of
    // the previous animation.
    character_.SetCurrentSet(animation);
    ramp_.Init(character_.GetDuration(), 0.0f);
    character_.SetPhase(0.0f);
    PoseAtCamera();
    // Without a menu manager the states still advance, but no screen opens.
    if (menus_) {
        if (state == StartScreen && startScreen_) {
            menus_->Open(startScreen_);
        } else if (state == DifficultyScreen && difficultyScreen_) {
            menus_->Open(difficultyScreen_);
        }
    }
}

void CStartMenu::PoseAtCamera() {
    auto* system = GetInterfaceAs<IRV3DSystem>(GraphicEngineComponentId, System3DInterfaceId);
    I3DCamera* camera = system ? system->GetCamera() : nullptr;
    // If the 3-D system, its camera or the camera's position is absent, the character keeps its
    // last pose.
    if (const ObjectTransform* placement = camera ? camera->GetPosition() : nullptr) {
        character_.PoseAtPlacement(*placement);
    }
}

void CStartMenu::GotoScene(uint32_t scene) {
    // Without a scene controller the request is dropped and the menu stays in its current state.
    if (sceneMessages_) {
        sceneMessages_->Receive(this, GotoSceneMessage, scene, 0);
    }
}
