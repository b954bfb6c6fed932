#pragma once

#include "core/component/AbsClient.h"
#include "core/component/ServerRegistration.h"
#include "core/resource/ResourceObject.h"
#include "game/world/state/SceneControl.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class WindowSystem;
}
class CCDTrackPlayer;
class IMenuScreen;
class IRVComponentServer;
class IRVDeviceControl;
class IRVLocation;
class IRVMenuManager;
class IRVScopeManager;
class IRVGameStateHandler;
class IRVSpuManager;
class IRVTimer;
class IScopeDescriptor;

// The device control's report of a device fault (p1 1..5) or of the device being back (p1 0).
inline constexpr uint32_t DeviceStatusMessage = 1;

// The stored fields of the scene controller's record.
struct SceneControllerFields {
    uint32_t startSegment = 0;
    // References to the scenes' scope descriptors.
    std::vector<uint32_t> scenes;
    // One per scene when the record has the table (1 = a level); empty otherwise.
    std::vector<int32_t> levelFlags;
    // One per entry of the record's table; an empty name is no track.
    std::vector<std::string> trackNames;
    uint32_t currentScene = 0;
    uint32_t changePending = 0;
    uint32_t betweenScenesScreen = 0;
    uint32_t deviceFaultOverlay = 0;
    float overlayMutedMusic = 0.0f;
    uint32_t fadingOut = 0;
    float musicLevel = 0.0f;
    float fadeSpeed = 0.0f;
};

// Sequences the game's scenes (class id 10902): keeps one scene scope loaded under the root, releases it and
// creates the next on request, takes each scene's first checkpoint, plays each scene's disc track with fades,
// shows the between-scenes screen while the next scene loads, and ends the program (exit code 0) once a quit
// was asked for and nothing is loaded. It owns the disc-track player of the running scene.
//
// Scene indices, the scene table, the level flags and the track names are checked before use: a scene whose
// descriptor did not resolve is not created, an index outside the table changes nothing, and each refusal is
// traced.
class CSceneController final : public CAbsClient, public CResourceObject, public ISceneControl {
public:
    // Null with the reason when the record or one of its tables does not fit the image.
    static CSceneController* Build(const ResourceConstruction& construction, platform::WindowSystem* windows,
                                   std::string& error);

    CSceneController(SceneControllerFields fields, platform::WindowSystem* windows);
    // Leaves its servers and deletes the track player.
    ~CSceneController() override;
    CSceneController(const CSceneController&) = delete;
    CSceneController& operator=(const CSceneController&) = delete;

    // Sets the start segment, joins the system server, the scope manager and the device control, and
    // resolves the scenes and screens.
    void Link(const ResourceConstruction& construction) override;

    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;

    void RequestQuit() override;
    int32_t GetCurrentLevelNumber() override { return GetLevelNumber(currentScene_); }
    int32_t GetLevelNumber(uint32_t scene) override;
    void FadeMusic(int32_t out) override;

    uint32_t GetCurrentScene() const { return currentScene_; }
    uint32_t GetSceneCount() const { return static_cast<uint32_t>(scenes_.size()); }
    bool IsChangePending() const { return changePending_ != 0; }
    // The scope id of the created scene, 0 while none is.
    uint32_t GetLoadedSceneId() const { return loadedSceneId_; }
    bool IsSceneRunning() const { return sceneRunning_; }
    float GetMusicLevel() const { return musicLevel_; }
    float GetFadeSpeed() const { return fadeSpeed_; }
    CCDTrackPlayer* GetTrackPlayer() const { return trackPlayer_.get(); }

private:
    void Update();
    void StepMusic();
    void ReleaseScene();
    void CreateScene();
    void StartTrack(const std::string& name);
    void DeleteTrackPlayer();
    void StopTrack();
    // Moves to scene, storing the level number of the scene being left.
    void ChangeTo(uint32_t scene);
    void GotoScene(uintptr_t index, uintptr_t descriptor);
    void SceneActive();
    void SceneReleased();
    void DeviceStatus(IRVUnknown* sender, uintptr_t status);
    float MusicVolume() const;
    IRVScopeManager* Scopes() const { return scopes_.Get(); }

    SceneControllerFields fields_;
    platform::WindowSystem* windows_;
    std::vector<IScopeDescriptor*> scenes_;
    IMenuScreen* betweenScenesScreen_ = nullptr;
    IMenuScreen* deviceFaultOverlay_ = nullptr;
    uint32_t loadedSceneId_ = 0;
    uint32_t currentScene_ = 0;
    uint32_t changePending_ = 0;
    int32_t activatedScopes_ = 0;
    float overlayMutedMusic_ = 0.0f;
    bool sceneRunning_ = false;
    bool fadingOut_ = false;
    float musicLevel_ = 0.0f;
    float fadeSpeed_ = 0.0f;
    bool quit_ = false;
    // 0: start the track on this update; -1 when no start is due.
    int32_t trackCountdown_ = -1;
    // Refusals traced once per cause.
    uint32_t tracedInvalidScene_ = UINT32_MAX;
    std::unique_ptr<CCDTrackPlayer> trackPlayer_;
    IRVLocation* audioLocation_ = nullptr;
    // Left in reverse order: the device control, the scope manager, the system server.
    ServerRegistration<IRVComponentServer> systemServer_;
    ServerRegistration<IRVScopeManager> scopes_;
    ServerRegistration<IRVDeviceControl> devices_;
    IRVMenuManager* menus_ = nullptr;
    IRVGameStateHandler* gameState_ = nullptr;
    IRVTimer* sceneClock_ = nullptr;
    IRVSpuManager* spu_ = nullptr;
};
