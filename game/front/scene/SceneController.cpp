/*
 * Steers the game through its table of scenes, one loaded scope at a time. Messages and
 * RequestQuit only record what is wanted, in the scene index and the pending flag; the update
 * message does the work, releasing the old scene, waiting until the root scope has no children and
 * then creating the new one. Scope messages report the progress back and drive the between-scenes
 * screen and the start of the music. The controller also fades the scene's disc track, and shows
 * an overlay while the device control reports a fault.
 */
#include "game/front/scene/SceneController.h"

#include "core/app/TrackReplay.h"
#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/io/CDTrackPlayer.h"
#include "core/io/DeviceControl.h"
#include "core/io/SpuManagerInterface.h"
#include "core/resource/Resolve.h"
#include "core/scope/ScopeDescriptor.h"
#include "core/scope/ScopeManager.h"
#include "core/scope/ScopeMessages.h"
#include "core/timer/TimerInterface.h"
#include "foundation/util/ObjectArena.h"
#include "foundation/util/Trace.h"
#include "game/front/scene/DiscTracks.h"
#include "game/front/scene/SceneControllerRecord.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "game/world/state/GameStateHandlerInterface.h"
#include "menu/manager/MenuInterfaces.h"
#include "menu/strings/RecordString.h"
#include "platform/window/WindowSystem.h"

#include <algorithm>
#include <utility>

namespace {

// Volume per second: a fade between silence and full volume 1.0 takes about 0.77 seconds.
constexpr float kFadeSpeed = 1.3f;
// Going to these scenes shows no between-scenes screen.
constexpr uint32_t kLastQuietScene = 1;
// Together with the limit above this makes scenes 0, 1 and 29 quiet.
constexpr uint32_t kQuietScene = 29;
// Device statuses 1 to 5 bring up the fault overlay, 0 takes it down and higher ones are ignored.
constexpr uintptr_t kLastDeviceFault = 5;

// A table field: the offset of the table in the low half, its entry count in the high half.
struct TableField {
    // For example 0x00050040 gives offset 64 and five entries, which take 20 bytes as u32 values.
    explicit TableField(uint32_t word) : offset(word & 0xFFFF), count(word >> 16) {}
    size_t offset;
    size_t count;
};

} // namespace

// Reads the record into plain fields and resolves nothing; the scene and screen references wait
// for Link. The scene table has to be read first, because its length sets that of the level flags.
// A table word of 0 leaves its list empty, while a table or name that does not fit gives null with
// the reason.
CSceneController* CSceneController::Build(const ResourceConstruction& construction,
                                          platform::WindowSystem* windows, std::string& error) {
    namespace record = scene_controller_record;
    const ByteView r = construction.record;
    if (!r.Has(0, record::kSize)) {
        error = "scene controller record outside the image";
        return nullptr;
    }
    SceneControllerFields fields;
    fields.startSegment = r.U32(record::kStartSegmentOffset);
    fields.currentScene = r.U32(record::kCurrentSceneOffset);
    fields.changePending = r.U32(record::kChangePendingOffset);
    fields.betweenScenesScreen = r.U32(record::kBetweenScenesScreenOffset);
    fields.deviceFaultOverlay = r.U32(record::kDeviceFaultOverlayOffset);
    fields.overlayMutedMusic = r.F32(record::kOverlayMutedMusicOffset);
    fields.fadingOut = r.U32(record::kFadingOutOffset);
    fields.musicLevel = r.F32(record::kMusicLevelOffset);
    fields.fadeSpeed = r.F32(record::kFadeSpeedOffset);
    if (const uint32_t word = r.U32(record::kSceneTableOffset); word != 0) {
        const TableField table(word);
        if (!r.Has(table.offset, table.count * 4)) {
            error = "scene table outside the image";
            return nullptr;
        }
        for (size_t i = 0; i < table.count; ++i) {
            fields.scenes.push_back(r.U32(table.offset + 4 * i));
        }
    }
    if (const uint32_t word = r.U32(record::kLevelFlagsOffset); word != 0) {
        const size_t offset = word & 0xFFFF;
        // One flag per scene: the count in this word's high half is not used.
        if (!r.Has(offset, fields.scenes.size() * 4)) {
            error = "level flags outside the image";
            return nullptr;
        }
        for (size_t i = 0; i < fields.scenes.size(); ++i) {
            fields.levelFlags.push_back(r.I32(offset + 4 * i));
        }
    }
    // This table has its own count and may be shorter than the scene table; CreateScene checks the
    // index and treats an empty name as no music.
    if (const uint32_t word = r.U32(record::kTrackNamesOffset); word != 0) {
        const TableField table(word);
        if (!r.Has(table.offset, table.count * 4)) {
            error = "track name table outside the image";
            return nullptr;
        }
        for (size_t i = 0; i < table.count; ++i) {
            const char* name = StringInRecord(r, r.U32(table.offset + 4 * i));
            if (!name) {
                error = "track name " + std::to_string(i) + " outside the image";
                return nullptr;
            }
            fields.trackNames.emplace_back(name);
        }
    }
    return construction.arena->New<CSceneController>(std::move(fields), windows);
}

// Several members start from fields_, not from the moved parameter. Members are initialised in the
// order of their declaration, so fields_ has to be declared ahead of them.
CSceneController::CSceneController(SceneControllerFields fields, platform::WindowSystem* windows)
    : fields_(std::move(fields)), windows_(windows), currentScene_(fields_.currentScene),
      changePending_(fields_.changePending), overlayMutedMusic_(fields_.overlayMutedMusic),
      fadingOut_(fields_.fadingOut != 0), musicLevel_(fields_.musicLevel), fadeSpeed_(fields_.fadeSpeed) {}

// The replay callback holds a plain pointer to the track player, so it must be cleared before the
// player dies with this object.
CSceneController::~CSceneController() {
    DeleteTrackPlayer();
}

void CSceneController::Link(const ResourceConstruction& construction) {
    if (auto* scopes = GetInterfaceAs<IRVScopeManager>(ScopeManagerId, IRVScopeManagerId)) {
        scopes->SetStartSegment(fields_.startSegment);
    }
    systemServer_.Join(SystemServerId, IRVComponentServerId, this, 0);
    scopes_.Join(ScopeManagerId, IRVScopeManagerId, this, 0);
    devices_.Join(DeviceControlId, IRVDeviceControlId, this, 0);
    menus_ = GetInterfaceAs<IRVMenuManager>(MenuManagerId, IRVMenuManagerId);
    gameState_ = GetInterfaceAs<IRVGameStateHandler>(GameStateHandlerId, IRVGameStateHandlerId);
    sceneClock_ = GetInterfaceAs<IRVTimer>(SceneTimerId, IRVTimerId);
    spu_ = GetInterfaceAs<IRVSpuManager>(SpuManagerId, IRVSpuManagerId);
    for (uint32_t reference : fields_.scenes) {
        auto* descriptor =
            ResolveAs<CScopeDescriptor>(construction.resolver, reference, "CSceneController scene");
        // Each reference gets an entry, even if it resolved to null. Leaving one out would shift
        // the scenes against the level flags and track names, which share the index; CreateScene
        // handles a null entry.
        scenes_.push_back(descriptor);
    }
    if (fields_.betweenScenesScreen != 0) {
        betweenScenesScreen_ = ResolveAs<IMenuScreen>(construction.resolver, fields_.betweenScenesScreen,
                                                      "CSceneController between-scenes screen");
    }
    if (fields_.deviceFaultOverlay != 0) {
        deviceFaultOverlay_ = ResolveAs<IMenuScreen>(construction.resolver, fields_.deviceFaultOverlay,
                                                     "CSceneController device fault overlay");
    }
}

// Scene changes are only marked here. The sender may itself belong to the scene that is to go, as
// the movie player does, so its release is left to the next update message.
uintptr_t CSceneController::Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) {
    switch (message) {
    case UpdateMessage:
        Update();
        break;
    case NextSceneMessage:
        // A repeated request during a pending change would otherwise skip a scene. After the last
        // scene the table starts over: with five scenes, scene 4 leads to 0.
        if (changePending_ == 0) {
            if (scenes_.empty()) {
                Trace("CSceneController: no scene to go on to\n");
                break;
            }
            ChangeTo(currentScene_ + 1 >= scenes_.size() ? 0 : currentScene_ + 1);
            StopTrack();
        }
        break;
    case GotoSceneMessage:
        StopTrack();
        GotoScene(p1, p2);
        break;
    case GetSceneIndexMessage:
        return currentScene_;
    case ReloadSceneMessage:
        // The scene index stays as it is, so Update releases the scene and creates the same one
        // again.
        changePending_ = 1;
        break;
    case ScopeActivatedMessage:
        ++activatedScopes_;
        break;
    case ScopeDeactivatedMessage:
        --activatedScopes_;
        break;
    case SceneEnteredMessage:
        if (IRVScopeManager* scopes = Scopes()) {
            scopes->Receive(this, SaveStateMessage, 0, 0);
        }
        break;
    case SceneActiveMessage:
        SceneActive();
        break;
    case SceneReleasedMessage:
        SceneReleased();
        break;
    case DeviceStatusMessage:
        DeviceStatus(sender, p1);
        break;
    default:
        break;
    }
    return 0;
}

// Quitting takes the path of a scene change: the running scene is released first, and Update posts
// the quit where it would have created the next scene.
void CSceneController::RequestQuit() {
    currentScene_ = 0;
    changePending_ = 1;
    quit_ = true;
}

// Numbers the scenes flagged 1 from zero, in table order. With flags 0, 1, 0, 1, scene 3 has two
// flagged scenes up to and including itself and so is level 1, while scene 2 gives kNoLevel.
int32_t CSceneController::GetLevelNumber(uint32_t scene) {
    if (scene >= fields_.levelFlags.size() || fields_.levelFlags[scene] != 1) {
        return kNoLevel;
    }
    const auto levels = std::count(fields_.levelFlags.begin(), fields_.levelFlags.begin() + scene + 1, 1);
    return static_cast<int32_t>(levels) - 1;
}

void CSceneController::FadeMusic(int32_t out) {
    if (out != 0) {
        // A fade-out starts from the current music volume, but asking again while one is running
        // must not jump back to it. A fade-in goes on from whatever level was reached.
        if (!fadingOut_) {
            musicLevel_ = MusicVolume();
        }
        fadingOut_ = true;
        fadeSpeed_ = -kFadeSpeed;
    } else {
        fadingOut_ = false;
        fadeSpeed_ = kFadeSpeed;
    }
}

// The order matters: the music steps first, then a pending change clears the old scene, and a new
// scene is created only when nothing is loaded. One change may take several updates, as the scope
// can outlast the call that releases it.
void CSceneController::Update() {
    StepMusic();
    // Zero means start now, and the decrement below then makes it negative, which is idle, so the
    // track starts once. SceneActive sets zero only with a player present and DeleteTrackPlayer
    // sets -1, which is why the player is not tested here.
    if (trackCountdown_ == 0) {
        FadeMusic(0);
        trackPlayer_->Play();
    }
    if (trackCountdown_ >= 0) {
        --trackCountdown_;
    }
    if (changePending_ != 0) {
        DeleteTrackPlayer();
        ReleaseScene();
        // Cleared after the release, which needs the id; zero then lets the creation below go
        // ahead.
        loadedSceneId_ = 0;
        changePending_ = 0;
    }
    IRVScopeManager* scopes = Scopes();
    IRVScopeProxy* root = scopes ? scopes->GetRoot() : nullptr;
    // The new scene waits until the root's last child is gone, so two scenes do not overlap. The
    // quit request waits for the same moment.
    if (loadedSceneId_ != 0 || !root || root->GetChildCount() != 0) {
        return;
    }
    if (quit_) {
        if (windows_) {
            windows_->PostQuit(0);
        }
        return;
    }
    CreateScene();
}

void CSceneController::StepMusic() {
    if (!trackPlayer_) {
        return;
    }
    const float target = MusicVolume();
    // Without a scene clock no time passes here and a fade stands still.
    const float seconds = sceneClock_ ? static_cast<float>(sceneClock_->GetDeltaSeconds()) : 0.0f;
    // At speed -1.3 a frame of 0.1 seconds takes the level from 1.0 to 0.87. Reaching either end
    // sets the speed to 0, which ends the fade.
    musicLevel_ += seconds * fadeSpeed_;
    if (musicLevel_ < 0.0f) {
        musicLevel_ = 0.0f;
        fadeSpeed_ = 0.0f;
    }
    // The music volume is an upper limit at every step, so turning it down takes effect at once,
    // even with no fade running.
    if (musicLevel_ >= target) {
        musicLevel_ = target;
        fadeSpeed_ = 0.0f;
    }
    trackPlayer_->SetVolume(musicLevel_);
}

// By now the scene index usually names the scene to go to, so the stored scope id is what
// identifies the old one. Zero means that no scene is loaded.
void CSceneController::ReleaseScene() {
    if (loadedSceneId_ == 0) {
        return;
    }
    IRVScopeManager* scopes = Scopes();
    if (!scopes) {
        return;
    }
    // The release finds the scene by its id; the location only names it.
    IScopeDescriptor* descriptor = currentScene_ < scenes_.size() ? scenes_[currentScene_] : nullptr;
    scopes->ReleaseScope(scopes->GetRoot(), descriptor ? descriptor->GetLocation() : nullptr, loadedSceneId_);
}

void CSceneController::CreateScene() {
    IScopeDescriptor* descriptor = currentScene_ < scenes_.size() ? scenes_[currentScene_] : nullptr;
    if (!descriptor) {
        // Update comes back here each time while no scene is loaded; remembering the index keeps
        // the trace to one line per bad scene.
        if (tracedInvalidScene_ != currentScene_) {
            tracedInvalidScene_ = currentScene_;
            TraceFormat("CSceneController: scene %u is not in the scene table of %zu scenes\n", currentScene_,
                        scenes_.size());
        }
        return;
    }
    IRVScopeManager* scopes = Scopes();
    // From here on Update sees a loaded scene and does not create a second one while this scope is
    // still coming up.
    loadedSceneId_ = descriptor->GetScopeId();
    scopes->CreateScope(scopes->GetRoot(), descriptor->GetLocation(), loadedSceneId_, SceneScopeKind);
    TraceFormat("CSceneController: scene %u (scope 0x%08X) created\n", currentScene_, loadedSceneId_);
    if (currentScene_ < fields_.trackNames.size() && !fields_.trackNames[currentScene_].empty()) {
        StartTrack(fields_.trackNames[currentScene_]);
    }
}

// Prepares the track without playing it; playback starts once the scene is active. Update deletes
// the former player before a changed scene is created, so none is overwritten here.
void CSceneController::StartTrack(const std::string& name) {
    trackPlayer_ = std::make_unique<CCDTrackPlayer>();
    CCDTrackPlayer* player = trackPlayer_.get();
    SetTrackReplay([player] { player->Play(); });
    if (IRVDeviceControl* devices = devices_.Get()) {
        audioLocation_ = devices->OpenLocation(name.c_str());
    }
    // A name that is not in the disc track table sets kNoTrack.
    trackPlayer_->SetTrack(disc_tracks::TrackOfName(name));
}

void CSceneController::DeleteTrackPlayer() {
    if (!trackPlayer_) {
        return;
    }
    // The callback goes first, as it would otherwise call Play on a deleted player.
    SetTrackReplay({});
    trackPlayer_->Stop();
    trackPlayer_.reset();
    if (audioLocation_) {
        if (IRVDeviceControl* devices = devices_.Get()) {
            devices->CloseLocation(audioLocation_);
        }
        audioLocation_ = nullptr;
    }
    // Cancels a start that is still due; Update would otherwise call Play through the null player.
    trackCountdown_ = -1;
}

void CSceneController::StopTrack() {
    if (trackPlayer_) {
        trackPlayer_->Stop();
    }
}

void CSceneController::ChangeTo(uint32_t scene) {
    if (gameState_) {
        // The level of the scene being left is stored, so this must come before the index changes.
        // Leaving a scene that is not a level stores kNoLevel as an unsigned value.
        gameState_->SetLevelIndex(static_cast<uint32_t>(GetLevelNumber(currentScene_)));
    }
    currentScene_ = scene;
    changePending_ = 1;
}

// A descriptor takes precedence over the index and is looked up by pointer, so it must be the very
// object that Link resolved. A target outside the table is traced and leaves the current scene and
// the pending flag unchanged.
void CSceneController::GotoScene(uintptr_t index, uintptr_t descriptor) {
    if (descriptor != 0) {
        const auto* wanted = reinterpret_cast<const IScopeDescriptor*>(descriptor);
        const auto found = std::find(scenes_.begin(), scenes_.end(), wanted);
        if (found == scenes_.end()) {
            Trace("CSceneController: the scene to go to is not in the scene table\n");
            return;
        }
        ChangeTo(static_cast<uint32_t>(found - scenes_.begin()));
        return;
    }
    if (index >= scenes_.size()) {
        TraceFormat("CSceneController: no scene %zu to go to in the scene table of %zu scenes\n",
                    static_cast<size_t>(index), scenes_.size());
        return;
    }
    ChangeTo(static_cast<uint32_t>(index));
}

void CSceneController::SceneActive() {
    // A scene that comes up after the change away from it was asked for (a movie scene that found no movie)
    // is on its way out: its activation is not the next scene's.
    if (changePending_ != 0) {
        return;
    }
    sceneRunning_ = true;
    TraceFormat("CSceneController: scene %u active\n", currentScene_);
    if (trackPlayer_) {
        // Makes the next update start the prepared track, with the fade-in.
        trackCountdown_ = 0;
        FadeMusic(0);
    }
    if (betweenScenesScreen_ && menus_ && menus_->IsOpen(betweenScenesScreen_)) {
        menus_->Dismiss(betweenScenesScreen_);
    }
}

void CSceneController::SceneReleased() {
    if (trackPlayer_) {
        FadeMusic(1);
    }
    // ChangeTo has already set the index, so the test is about the scene to come: going to scene 2
    // opens the screen, going to 0, 1 or 29 does not. SceneActive dismisses it again.
    if (currentScene_ > kLastQuietScene && currentScene_ != kQuietScene && betweenScenesScreen_ && menus_) {
        menus_->Open(betweenScenesScreen_);
    }
    sceneRunning_ = false;
}

// Acts only on a sender that offers the device control interface, and only with both an overlay
// and a menu manager to show it.
void CSceneController::DeviceStatus(IRVUnknown* sender, uintptr_t status) {
    if (!sender || !sender->QueryInterface(IRVDeviceControlId, nullptr) || !deviceFaultOverlay_ || !menus_) {
        return;
    }
    if (status == 0) {
        // Another overlay may be showing; it stays, and the music is left alone.
        if (menus_->GetOverlay() == deviceFaultOverlay_) {
            // 1.0 records that the overlay itself faded the music out. If a fade-out was already
            // running when the fault came, the value is 0.0 and the music is not brought back
            // here.
            if (overlayMutedMusic_ == 1.0f) {
                FadeMusic(0);
            }
            menus_->SetOverlay(nullptr);
        }
    } else if (status <= kLastDeviceFault && !menus_->GetOverlay()) {
        // Reached only while no overlay is set, so a repeated fault status neither replaces one
        // nor overwrites the remembered music state.
        if (fadingOut_) {
            overlayMutedMusic_ = 0.0f;
        } else {
            overlayMutedMusic_ = 1.0f;
            FadeMusic(1);
        }
        menus_->SetOverlay(deviceFaultOverlay_);
    }
}

// Read anew at each call, so a changed setting counts from the next step; without a sound manager
// it is full volume.
float CSceneController::MusicVolume() const {
    return spu_ ? *spu_->GetMusicVolumePtr() : 1.0f;
}
