#pragma once

#include "core/io/StreamDevice.h"
#include "core/resource/Resolve.h"
#include "core/scope/ScopeDescriptor.h"
#include "graphics/engine/GraphicsRegistrar.h"
#include "platform/input/ScriptedInputSystem.h"
#include "tests/game/GameFixture.h"
#include "tests/support/DemoSource.h"
#include "tests/support/InputDeviceProvider.h"
#include "tools/demo/DemoLevel.h"

#include <functional>
#include <string>

// The game engine on the demo archive, drawing through the frame makeFrame gives with surfaces from the
// given builder; Enter writes the demo starting on a scene, starts the engine and enters the scene the
// root's first descriptor names, as the game does. The system keyboard is scripted.
// The scripted input devices, made before the engine and gone after it: its device control holds them.
struct ScriptedInput {
    platform::ScriptedInputSystem input;
    platform::ScriptedKeyboard& keyboard = input.AttachKeyboard();
};

class DemoLevelEngine : public ScriptedInput, public GameEngine {
public:
    DemoLevelEngine(std::function<RenderFrameParts()> makeFrame, ISurfaceBuilder& surfaces)
        : scene(InstallDemoSource(folder)) {
        DisplaySetup setup;
        setup.window = &engine.Window();
        setup.makeFrame = std::move(makeFrame);
        RegisterGraphicsLibrary(std::move(setup), &surfaces);
        RegisterHighLevelGraphicsLibrary();
        engine.Config().openDisplay = OpenGraphicsDisplay;
        engine.Config().startGame = StartGameWorld;
        engine.Config().devices = &devices;
    }

    void Enter(const std::string& start) {
        demo::DemoGameArchive(scene, start).WriteFile(folder.Path() / "Varn5.cd");
        StartEngine();
        IRVScopeProxy* root = Scopes()->GetRoot();
        ASSERT_TRUE(root);
        for (int pass = 0; pass < 50 && root->GetState() != ScopeActive; ++pass) {
            Frames(1);
        }
        ASSERT_EQ(root->GetState(), ScopeActive)
            << traces.Text()
            << (engine.Window().MessageBoxes().empty() ? "" : engine.Window().MessageBoxes()[0].text);
        auto* descriptor =
            ResolveAs<CScopeDescriptor>(root, demo::kStartSceneDescriptorEntry, "DemoLevelEngine");
        ASSERT_TRUE(descriptor);
        Scopes()->CreateScope(root, descriptor->GetLocation(), descriptor->GetScopeId(), SceneScopeKind);
        for (int pass = 0; pass < 50; ++pass) {
            sceneScope = root->GetFirstChild();
            if (sceneScope && sceneScope->GetState() == ScopeActive) {
                break;
            }
            Frames(1);
        }
        ASSERT_TRUE(sceneScope);
        ASSERT_EQ(sceneScope->GetState(), ScopeActive);
    }

    template <typename T>
    T* Entry(uint16_t entry) {
        return ResolveAs<T>(sceneScope, archive::Reference{entry}.Encode(), "DemoLevelEngine");
    }

    InputDeviceProvider devices{input, engine.Window()};
    demo::DemoScene scene;
    testing_support::ScopedCurrentFolder current{folder.Path()};
    IRVScopeProxy* sceneScope = nullptr;
};
