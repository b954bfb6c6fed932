#pragma once

#include "core/io/SpuManagerInterface.h"
#include "core/resource/Resolve.h"
#include "core/scope/ScopeDescriptor.h"
#include "game/front/scene/SceneController.h"
#include "game/world/factory/GameClassIds.h"
#include "menu/manager/MenuInterfaces.h"
#include "menu/registrar/MenuRegistrar.h"
#include "menu/screen/MenuScreenRecord.h"
#include "platform/window/WindowSystem.h"
#include "tests/game/FrontDevices.h"
#include "tests/game/GameFixture.h"
#include "tools/archive/FrontRecords.h"
#include "tools/archive/MenuRecords.h"
#include "tools/archive/ScopeImageBuilder.h"
#include "tools/archive/ScopeRecords.h"

#include <cstdint>
#include <optional>
#include <vector>

// A small game in the engine: a root scope holding the scene controller and the scenes' descriptors, each
// scene a scope of its own in the same archive, with the front-end devices and the menu library.
inline constexpr int16_t kSceneControllerType = static_cast<int16_t>(GameClassId::SceneController);
inline constexpr uint32_t kFirstSceneOffset = 0x8000;
inline constexpr uint32_t kSceneSpacing = 0x10000;

inline uint32_t SceneOffset(size_t scene) {
    return kFirstSceneOffset + static_cast<uint32_t>(scene) * kSceneSpacing;
}

// The music volume and the output option; records the disc volumes the controller sets.
class MusicVolumeStub final : public IRVSpuManager {
public:
    int32_t QueryInterface(uint32_t interfaceId, void** out) override {
        return AnswerInterface(interfaceId, out, static_cast<IRVSpuManager*>(this), {IRVSpuManagerId});
    }
    uintptr_t Receive(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) override { return 0; }
    float* GetMasterVolumePtr() override { return &master; }
    void SetMasterVolume(float) override {}
    float* GetMusicVolumePtr() override { return &music; }
    void SetMusicVolume(float volume) override { music = volume; }
    void SetCDAudioVolume(float level) override { discLevels.push_back(level); }
    float GetCDAudioVolume() override { return discLevels.empty() ? 0.0f : discLevels.back(); }
    void SetOutputMode(uint32_t mode) override { output = mode; }
    uint32_t GetOutputMode() override { return output; }

    float master = 1.0f;
    float music = 0.8f;
    uint32_t output = 0;
    std::vector<float> discLevels;
};

struct SceneRecord {
    int16_t typeCode;
    archive::RecordBuilder record;
};

// A menu screen over the whole virtual screen, without items.
inline SceneRecord FullScreen() {
    archive::MenuScreenFields screen;
    screen.width = 4000;
    screen.height = 3000;
    return {MenuScreenTypeId, archive::MenuScreenRecord(screen)};
}

// The root: the scenes' descriptors (entries 0 to n - 1), the between-scenes screen (entry n) and the
// controller (entry n + 1). Each scene holds its records (references to the root climb one level).
struct SceneGame {
    size_t scenes = 3;
    archive::SceneControllerData controller;
    bool withBetweenScenesScreen = true;
    std::vector<std::vector<SceneRecord>> sceneRecords;
};

class SceneGameFixture : public FrontDevicesHolder, public GameFixture {
protected:
    SceneGameFixture() {
        folder.Write("input.lan", "Input failure\nThe input system could not start.\n");
        RegisterMenuLibrary();
        spu = new MusicVolumeStub;
        RegisterComponent(SpuManagerId, spu, 3);
        devices.windows = &engine.Window();
        engine.Config().devices = &devices;
    }

    // The controller's entry in the root of a game of three scenes (SceneGame's default).
    static constexpr uint16_t kControllerEntry = 4;

    // Starts a game of three scenes whose first holds the records and runs it until that scene is active.
    void StartFirstScene(std::vector<SceneRecord> records) {
        SceneGame game;
        game.sceneRecords = {std::move(records)};
        ASSERT_NO_FATAL_FAILURE(Start(game));
        ASSERT_EQ(controllerEntry, kControllerEntry);
        ASSERT_EQ(ActiveScene(), SceneOffset(0)) << traces.Text();
    }

    // A reference from a scene to an entry of the root.
    static archive::Reference RootEntry(uint16_t entry) { return {entry, 1}; }

    void Start(SceneGame game) {
        archive::ScopeImageBuilder root(1);
        for (size_t scene = 0; scene < game.scenes; ++scene) {
            root.AddRecord(ScopeDescriptorTypeId,
                           archive::ScopeDescriptorRecord(0, 0, "Varn5.cd", SceneOffset(scene)));
            if (game.controller.scenes.size() < game.scenes) {
                game.controller.scenes.push_back({static_cast<uint16_t>(scene)});
            }
        }
        screenEntry = static_cast<uint16_t>(game.scenes);
        const SceneRecord screen = FullScreen();
        root.AddRecord(screen.typeCode, screen.record);
        if (game.withBetweenScenesScreen) {
            game.controller.betweenScenesScreen = archive::Reference{screenEntry};
        }
        controllerEntry =
            root.AddRecord(kSceneControllerType, archive::SceneControllerRecord(game.controller));
        archive::ArchiveWriter writer;
        writer.Place(0, archive::StreamBuilder().AddScopeImage(root.Build()));
        for (size_t scene = 0; scene < game.scenes; ++scene) {
            archive::ScopeImageBuilder image(static_cast<uint16_t>(2 + scene));
            image.SetSceneHeader({0.0f, 0, 0, {}});
            image.AddRecord(static_cast<int16_t>(GameClassId::NoObject), archive::RecordBuilder().U32(0));
            if (scene < game.sceneRecords.size()) {
                for (const SceneRecord& record : game.sceneRecords[scene]) {
                    image.AddRecord(record.typeCode, record.record);
                }
            }
            writer.Place(SceneOffset(scene), archive::StreamBuilder().AddScopeImage(image.Build()));
        }
        WriteArchive(writer);
        engine.Config().startGame = StartGameWorld;
        StartEngine();
        for (int frame = 0; frame < 20 && !Controller(); ++frame) {
            Frames(1);
        }
    }

    CSceneController* Controller() {
        IRVScopeProxy* root = Scopes()->GetRoot();
        if (!root || root->GetState() != ScopeActive) {
            return nullptr;
        }
        return ResolveAs<CSceneController>(root, archive::Reference{controllerEntry}.Encode(), "test");
    }
    IMenuScreen* BetweenScenesScreen() {
        return ResolveAs<IMenuScreen>(Scopes()->GetRoot(), archive::Reference{screenEntry}.Encode(), "test");
    }
    IScopeDescriptor* Descriptor(uint16_t scene) {
        return ResolveAs<CScopeDescriptor>(Scopes()->GetRoot(), archive::Reference{scene}.Encode(), "test");
    }
    static IRVMenuManager* Menus() { return GetInterfaceAs<IRVMenuManager>(MenuManagerId, IRVMenuManagerId); }

    // The stream offset of the active scene, once one is active within the frames; nullopt otherwise.
    std::optional<uint32_t> ActiveScene(int frames = 40) {
        for (int frame = 0; frame < frames; ++frame) {
            IRVScopeProxy* scene = Scopes()->GetRoot()->GetFirstChild();
            if (scene && scene->GetState() == ScopeActive && !scene->GetNextSibling() &&
                Controller()->IsSceneRunning() && !Controller()->IsChangePending()) {
                return scene->GetId();
            }
            Frames(1);
        }
        return std::nullopt;
    }

    // Runs frames until the quit request is posted, taking it out of the window's queue so that the engine
    // stays up for the teardown; its exit code, or nothing within the frames.
    std::optional<int> TakeQuitRequest(int frames = 50) {
        for (int frame = 0; frame < frames; ++frame) {
            Frames(1);
            while (std::optional<platform::WindowEvent> event = engine.Window().PollEvent()) {
                if (event->type == platform::WindowEventType::Quit) {
                    return event->code;
                }
            }
        }
        return std::nullopt;
    }

    // True once the scene is the active one, within the frames.
    bool Reaches(size_t scene, int frames = 100) {
        for (int frame = 0; frame < frames; ++frame) {
            if (ActiveScene(1) == SceneOffset(scene)) {
                return true;
            }
            Frames(1);
        }
        return false;
    }

    void Send(uint32_t message, uintptr_t p1 = 0, uintptr_t p2 = 0) {
        Controller()->Receive(nullptr, message, p1, p2);
    }

    IRVScopeProxy* SceneScope() { return Scopes()->GetRoot()->GetFirstChild(); }

    testing_support::ScopedCurrentFolder current{folder.Path()};
    MusicVolumeStub* spu = nullptr; // owned by the component table
    uint16_t screenEntry = 0;
    uint16_t controllerEntry = 0;
};
