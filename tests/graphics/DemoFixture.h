#pragma once

// The demo archive streamed into an engine, with a test-only stage object that makes the demo's camera visual
// current and draws a script of the demo's visuals every frame; on a headless display, the picture on screen
// is read back in each of the three internal frame sizes.
#include "core/app/StartGame.h"
#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/resource/Resolve.h"
#include "core/resource/ResourceFactory.h"
#include "core/scope/ScopeDescriptor.h"
#include "core/scope/ScopeManager.h"
#include "core/scope/ScopeProxy.h"
#include "core/scope/ScopeRegistrar.h"
#include "foundation/util/ObjectArena.h"
#include "graphics/camera/Visual.h"
#include "graphics/character/CharacterVisual.h"
#include "graphics/engine/GraphicsRegistrar.h"
#include "graphics/mesh/SurfaceBuilder.h"
#include "graphics/sprite/Sprite.h"
#include "graphics/system2d/2DSystem.h"
#include "graphics/system2d/Font.h"
#include "graphics/system2d/VisualString.h"
#include "platform/display/HeadlessDisplay.h"
#include "render_soft/frame/SoftFrame.h"
#include "render_soft/surface/SoftSurfaceBuilder.h"
#include "tests/support/DemoSource.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/HeadlessSoftScreen.h"
#include "tests/support/TempFolder.h"
#include "tools/demo/DemoArchive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace demo_test {

constexpr int16_t StageTypeId = 31000;

// A visual of the scene drawn every frame at its placement and phase; the phase moves on by step after
// each draw, modulo 1. A character takes the phase as its own.
struct StagedVisual {
    uint16_t entry = 0;
    ObjectTransform placement;
    float phase = 0.0f;
    float step = 0.0f;
};

// Drawn every 2D pass with its top left at virtual (x, y): frame 0 of a sprite entry at colour 0x808080, or,
// with a text, that text in a font entry.
struct StagedOverlay {
    uint16_t entry = 0;
    int32_t x = 0;
    int32_t y = 0;
    std::string text;
};

// The camera visual's placement and what the stage draws.
struct StageScript {
    ObjectTransform camera;
    std::vector<StagedVisual> visuals;
    std::vector<StagedOverlay> overlays;
};

inline uint32_t EntryReference(uint16_t entry) {
    return archive::Reference{entry}.Encode();
}

// Test resource type StageTypeId, a record {u32}: plays the script its factory holds, writing the phases
// back into it.
class CStage final : public CResourceObject, public IRVClient {
public:
    explicit CStage(StageScript& script) : script_(script) {}
    ~CStage() override {
        if (server_) {
            server_->Unregister(this);
        }
        if (C2DSystem* system = Get2DSystem()) {
            system->Unregister(this);
        }
    }

    void Link(const ResourceConstruction& construction) override {
        cameraVisual_ =
            ResolveAs<IVisual>(construction.resolver, EntryReference(demo::kCameraEntry), "CStage");
        for (const StagedVisual& staged : script_.visuals) {
            visuals_.push_back(
                ResolveAs<IVisual>(construction.resolver, EntryReference(staged.entry), "CStage"));
        }
        for (const StagedOverlay& overlay : script_.overlays) {
            const uint32_t reference = EntryReference(overlay.entry);
            if (overlay.text.empty()) {
                sprites_.push_back(ResolveAs<ISprite>(construction.resolver, reference, "CStage"));
                strings_.emplace_back();
            } else {
                sprites_.push_back(nullptr);
                IFont* font = ResolveAs<IFont>(construction.resolver, reference, "CStage");
                strings_.emplace_back(font && Get2DSystem()
                                          ? Get2DSystem()->CreateVisualString(font, overlay.text.c_str())
                                          : nullptr);
            }
        }
        server_ = GetInterfaceAs<IRVComponentServer>(SystemServerId, IRVComponentServerId);
        server_->Register(this, 0);
        if (C2DSystem* system = Get2DSystem()) {
            system->Register(this, 0);
        }
    }

    int32_t QueryInterface(uint32_t, void** out) override { return AnswerInterface(out, nullptr); }
    uintptr_t Receive(IRVUnknown*, uint32_t message, uintptr_t, uintptr_t) override {
        if (message == DrawMessage && cameraVisual_) {
            cameraVisual_->GetInstance()->Draw(script_.camera, 0, 0.0f);
            for (size_t i = 0; i < visuals_.size(); ++i) {
                StagedVisual& staged = script_.visuals[i];
                if (auto* character = dynamic_cast<CCharacterVisual*>(visuals_[i])) {
                    character->GetCharacter()->SetPhase(staged.phase);
                }
                if (visuals_[i]) {
                    visuals_[i]->Draw(staged.placement, 0, staged.phase);
                }
                staged.phase += staged.step;
                staged.phase -= static_cast<float>(staged.phase >= 1.0f);
            }
            ++draws;
        } else if (message == Render2DMessage) {
            for (size_t i = 0; i < sprites_.size(); ++i) {
                const StagedOverlay& overlay = script_.overlays[i];
                if (sprites_[i]) {
                    sprites_[i]->DrawSimple(overlay.x, overlay.y, 0, 0x808080, 0, 0);
                } else if (strings_[i]) {
                    strings_[i]->Draw(overlay.x, overlay.y);
                }
            }
        }
        return 0;
    }

    static inline int draws = 0;

private:
    StageScript& script_;
    IVisual* cameraVisual_ = nullptr;
    std::vector<IVisual*> visuals_;
    std::vector<ISprite*> sprites_;
    std::vector<std::unique_ptr<IVisualString>> strings_;
    IRVComponentServer* server_ = nullptr;
};

class CStageFactory final : public IRVResourceFactory {
public:
    int32_t Construct(const ResourceConstruction& construction, CResourceObject*& built) override {
        if (construction.typeCode != StageTypeId) {
            return 0;
        }
        if (construction.record.Has(0, 4)) {
            built = construction.arena->New<CStage>(script);
        }
        return 1;
    }

    StageScript script;
};

// The camera at the origin looking along x with z up: world -y is the screen's right, and a point at
// distance d along x and height z is 440 z / d pixels above the centre of the 640 x 480 screen.
inline ObjectTransform DemoCamera() {
    ObjectTransform camera;
    camera.position = {0.0f, 0.0f, 0.0f};
    camera.rotation = {{0.0f, 0.0f, -1.0f, -1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f}};
    return camera;
}

inline ObjectTransform At(float x, float y, float z) {
    ObjectTransform placement;
    placement.position = {x, y, z};
    placement.rotation.SetIdentity();
    return placement;
}

// The demo archive in a temporary current folder, streamed into a fresh engine that draws on the frame
// makeFrame gives, with surfaces from the builder (which outlives it) and the stage. Set stage.script before
// Run.
class DemoEngine {
public:
    DemoEngine(std::function<RenderFrameParts()> makeFrame, ISurfaceBuilder& surfaces) {
        scene = InstallDemoSource(folder);

        DisplaySetup setup;
        setup.window = &harness.Window();
        setup.makeFrame = std::move(makeFrame);
        RegisterGraphicsLibrary(std::move(setup), &surfaces);
        RegisterHighLevelGraphicsLibrary();
        RegisterScopeLibrary();
        AddResourceFactory(&stage);
        harness.Config().openDisplay = OpenGraphicsDisplay;
        harness.Config().startGame = StartGame;
        stage.script.camera = DemoCamera();
        CStage::draws = 0;
    }

    // Releases the scope tree, which the engine's shutdown leaves alone.
    ~DemoEngine() {
        IRVScopeManager* scopes = Scopes();
        IRVScopeProxy* root = scopes ? scopes->GetRoot() : nullptr;
        if (!root) {
            return;
        }
        root->Release();
        for (int pass = 0; pass < 100 && root->GetState() != ScopeDead; ++pass) {
            harness.Run(1, 17);
        }
        EXPECT_EQ(root->GetState(), ScopeDead);
        scopes->DestroyProxy(root);
        scopes->SetRoot(nullptr);
    }
    DemoEngine(const DemoEngine&) = delete;
    DemoEngine& operator=(const DemoEngine&) = delete;

    static IRVScopeManager* Scopes() {
        return GetInterfaceAs<IRVScopeManager>(ScopeManagerId, IRVScopeManagerId);
    }

    // Writes the archive with the stage, starts the engine and plays the scene controller: once the root is
    // active, enters the scene its descriptor names; then runs the frames.
    void Run(int frames) {
        archive::RecordBuilder record;
        record.U32(0);
        demo::DemoArchive(scene, {{StageTypeId, record}}).WriteFile(folder.Path() / "Varn5.cd");
        ASSERT_FALSE(harness.Start());
        IRVScopeManager* scopes = Scopes();
        ASSERT_TRUE(scopes);
        IRVScopeProxy* root = scopes->GetRoot();
        ASSERT_TRUE(root);
        for (int pass = 0; pass < 50 && root->GetState() != ScopeActive; ++pass) {
            harness.Run(1, 17);
        }
        ASSERT_EQ(root->GetState(), ScopeActive);
        auto* descriptor = ResolveAs<CScopeDescriptor>(root, demo::kStartSceneDescriptorEntry, "DemoEngine");
        ASSERT_TRUE(descriptor);
        scopes->CreateScope(root, descriptor->GetLocation(), descriptor->GetScopeId(), SceneScopeKind);
        harness.Run(frames, 17);
        ASSERT_GT(CStage::draws, 2);
    }

    demo::DemoScene scene;
    testing_support::TempFolder folder;
    testing_support::ScopedCurrentFolder current{folder.Path()};
    EngineHarness harness;
    CStageFactory stage;
};

// The demo engine on a software frame of the test's size and a headless display. Set stage.script in the
// constructor of a derived fixture.
class DemoFixture : public ::testing::TestWithParam<SoftFrameSize> {
protected:
    void Run(int frames) {
        ASSERT_NO_FATAL_FAILURE(engine.Run(frames));
        ASSERT_TRUE(display && display->Primary());
    }

    // Pixel (x, y) of the screen, RGB565.
    uint16_t Screen(int32_t x, int32_t y) const { return ScreenPixel(*display, x, y); }

    platform::HeadlessDisplay* display = nullptr; // owned by the graphics engine
    CSoftSurfaceBuilder surfaces;
    DemoEngine engine{[this] { return MakeHeadlessSoftFrame(GetParam(), display); }, surfaces};
    demo::DemoScene& scene = engine.scene;
    CStageFactory& stage = engine.stage;
};

} // namespace demo_test
