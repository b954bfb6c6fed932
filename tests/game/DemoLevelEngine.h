#pragma once

#include "core/resource/Resolve.h"
#include "graphics/engine/GraphicsRegistrar.h"
#include "menu/registrar/MenuRegistrar.h"
#include "tests/game/FrontDevices.h"
#include "tests/game/GameFixture.h"
#include "tests/support/DemoSource.h"
#include "tools/demo/DemoLevel.h"

#include <filesystem>
#include <functional>
#include <string>

// The front end's devices with the scripted system keyboard, made before the engine and gone after it: its
// device control holds them.
struct DemoDevices {
    FrontDevices devices;
    platform::ScriptedKeyboard& keyboard = devices.keyboard;
};

// The game engine on the demo archive with the menu library, drawing through the frame makeFrame gives with
// surfaces from the given builder; Enter writes the demo starting on a scene, starts the engine and lets the
// scene controller of the root enter the start scene until the scene runs.
class DemoLevelEngine : public DemoDevices, public GameEngine {
public:
    DemoLevelEngine(std::function<RenderFrameParts()> makeFrame, ISurfaceBuilder& surfaces)
        : scene(InstallDemoSource(folder)) {
        DisplaySetup setup;
        setup.window = &engine.Window();
        setup.makeFrame = std::move(makeFrame);
        RegisterGraphicsLibrary(std::move(setup), &surfaces);
        RegisterHighLevelGraphicsLibrary();
        RegisterMenuLibrary();
        folder.Write("input.lan", ReadFile(std::filesystem::path(VARN5_DEMO_SOURCE) / "input.lan"));
        devices.windows = &engine.Window();
        engine.Config().devices = &devices;
        engine.Config().openDisplay = OpenGraphicsDisplay;
        engine.Config().startGame = StartGameWorld;
    }

    void Enter(const std::string& start) {
        demo::DemoGameArchive(scene, start).WriteFile(folder.Path() / "Varn5.cd");
        StartEngine();
        IRVScopeProxy* root = Scopes()->GetRoot();
        ASSERT_TRUE(root);
        // A scene with segments runs once its start segment is active too: the scene controller says so.
        for (int pass = 0; pass < 100 && !Traced(" active\n"); ++pass) {
            Frames(1);
        }
        sceneScope = root->GetFirstChild();
        ASSERT_TRUE(sceneScope) << traces.Text()
                                << (engine.Window().MessageBoxes().empty()
                                        ? ""
                                        : engine.Window().MessageBoxes()[0].text);
        ASSERT_EQ(sceneScope->GetState(), ScopeActive);
    }

    // How often the scene controller has traced the scene active.
    size_t TimesActive(uint32_t scene) const {
        const std::string line = "CSceneController: scene " + std::to_string(scene) + " active\n";
        const std::string text = traces.Text();
        size_t count = 0;
        for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) {
            ++count;
        }
        return count;
    }

    // The key pressed for one frame, then released for one.
    void Tap(uint8_t key) {
        keyboard.Press(key);
        Frames(1);
        keyboard.Release(key);
        Frames(1);
    }

    template <typename T>
    T* Entry(uint16_t entry) {
        return ResolveAs<T>(sceneScope, archive::Reference{entry}.Encode(), "DemoLevelEngine");
    }

    demo::DemoScene scene;
    testing_support::ScopedCurrentFolder current{folder.Path()};
    IRVScopeProxy* sceneScope = nullptr;
};
