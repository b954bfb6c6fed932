// End to end: the demo archive streamed into an engine on a headless display, with a test-only stage
// object that places the demo's camera visual and draws its box every frame; the picture on screen is read
// back in each of the three internal frame sizes.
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
#include "graphics/engine/GraphicsRegistrar.h"
#include "platform/Registry.h"
#include "platform/display/HeadlessDisplay.h"
#include "render_soft/frame/SoftFrame.h"
#include "render_soft/surface/SoftSurfaceBuilder.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/TempFolder.h"
#include "tools/demo/DemoArchive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

namespace {

constexpr int16_t StageTypeId = 31000;

// {u32, camera visual reference, mesh visual reference, f32 phase, camera placement, mesh placement}, the
// placements as twelve floats each (position, then rotation row by row).
class CStage final : public CResourceObject, public IRVClient {
public:
    static constexpr size_t kRecordSize = 16 + 2 * sizeof(ObjectTransform);

    explicit CStage(ByteView record)
        : cameraRef_(record.U32(4)), meshRef_(record.U32(8)), phase_(record.F32(12)) {
        record.Read(16, camera_);
        record.Read(16 + sizeof(ObjectTransform), mesh_);
    }
    ~CStage() override {
        if (server_) {
            server_->Unregister(this);
        }
    }

    void Link(const ResourceConstruction& construction) override {
        cameraVisual_ = ResolveAs<IVisual>(construction.resolver, cameraRef_, "CStage");
        meshVisual_ = ResolveAs<IVisual>(construction.resolver, meshRef_, "CStage");
        server_ = GetInterfaceAs<IRVComponentServer>(SystemServerId, IRVComponentServerId);
        server_->Register(this, 0);
    }

    int32_t QueryInterface(uint32_t, void** out) override { return AnswerInterface(out, nullptr); }
    uintptr_t Receive(IRVUnknown*, uint32_t message, uintptr_t, uintptr_t) override {
        if (message == DrawMessage && cameraVisual_ && meshVisual_) {
            cameraVisual_->GetInstance()->Draw(camera_, 0, 0.0f);
            meshVisual_->Draw(mesh_, 0, phase_);
            ++draws;
        }
        return 0;
    }

    static inline int draws = 0;

private:
    uint32_t cameraRef_;
    uint32_t meshRef_;
    float phase_;
    ObjectTransform camera_;
    ObjectTransform mesh_;
    IVisual* cameraVisual_ = nullptr;
    IVisual* meshVisual_ = nullptr;
    IRVComponentServer* server_ = nullptr;
};

class CStageFactory final : public IRVResourceFactory {
public:
    int32_t Construct(const ResourceConstruction& construction, CResourceObject*& built) override {
        if (construction.typeCode != StageTypeId) {
            return 0;
        }
        if (construction.record.Has(0, CStage::kRecordSize)) {
            built = construction.arena->New<CStage>(construction.record);
        }
        return 1;
    }
};

archive::RecordBuilder& Placement(archive::RecordBuilder& record, const ObjectTransform& placement) {
    for (float value : {placement.position.x, placement.position.y, placement.position.z}) {
        record.F32(value);
    }
    for (float value : placement.rotation.m) {
        record.F32(value);
    }
    return record;
}

// The camera at the origin looking along x with z up; the box 600 units ahead, not turned (phase 0).
archive::RecordBuilder StageRecord() {
    ObjectTransform camera;
    camera.position = {0.0f, 0.0f, 0.0f};
    camera.rotation = {{0.0f, 0.0f, -1.0f, -1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f}};
    ObjectTransform box;
    box.position = {600.0f, 0.0f, 0.0f};
    box.rotation.SetIdentity();
    archive::RecordBuilder record;
    record.U32(0).Ref({demo::CameraEntry}).Ref({demo::MeshEntry}).F32(0.0f);
    Placement(record, camera);
    Placement(record, box);
    return record;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class DemoSceneTest : public ::testing::TestWithParam<SoftFrameSize> {
protected:
    DemoSceneTest() {
        const std::filesystem::path source = VARN5_DEMO_SOURCE;
        const demo::DemoScene scene = demo::ReadDemoScene(source / "scene.txt");
        demo::DemoArchive(scene, {{StageTypeId, StageRecord()}}).WriteFile(folder.Path() / "Varn5.cd");
        folder.Write("Render.lan", ReadFile(source / "Render.lan"));
        platform::Registry::Install(platform::Registry::Parse(ReadFile(source / "registry.reg")));

        DisplaySetup setup;
        setup.window = &harness.Window();
        setup.makeFrame = [this] {
            auto owned = std::make_unique<platform::HeadlessDisplay>();
            display = owned.get();
            auto frame = std::make_unique<CSoftFrame>(GetParam(), *owned);
            return RenderFrameParts{std::move(owned), std::move(frame)};
        };
        RegisterGraphicsLibrary(std::move(setup), &surfaces);
        RegisterHighLevelGraphicsLibrary();
        RegisterScopeLibrary();
        AddResourceFactory(&stage);
        harness.Config().openDisplay = OpenGraphicsDisplay;
        harness.Config().startGame = StartGame;
        CStage::draws = 0;
    }

    // Releases the scope tree, which the engine's shutdown leaves alone.
    ~DemoSceneTest() override {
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

    static IRVScopeManager* Scopes() {
        return GetInterfaceAs<IRVScopeManager>(ScopeManagerId, IRVScopeManagerId);
    }

    // Plays the scene controller: once the root is active, enters the scene its descriptor names.
    void EnterScene() {
        IRVScopeManager* scopes = Scopes();
        ASSERT_TRUE(scopes);
        IRVScopeProxy* root = scopes->GetRoot();
        ASSERT_TRUE(root);
        for (int pass = 0; pass < 50 && root->GetState() != ScopeActive; ++pass) {
            harness.Run(1, 17);
        }
        ASSERT_EQ(root->GetState(), ScopeActive);
        auto* descriptor = ResolveAs<CScopeDescriptor>(root, 0, "DemoSceneTest");
        ASSERT_TRUE(descriptor);
        scopes->CreateScope(root, descriptor->GetLocation(), descriptor->GetScopeId(), SceneScopeKind);
    }

    // Pixel (x, y) of the screen, RGB565.
    uint16_t Screen(int32_t x, int32_t y) const {
        const platform::DisplaySurface* primary = display->Primary();
        uint16_t pixel = 0;
        std::memcpy(&pixel,
                    primary->Bits() + static_cast<size_t>(y) * primary->Pitch() + 2 * static_cast<size_t>(x),
                    2);
        return pixel;
    }

    testing_support::TempFolder folder;
    testing_support::ScopedCurrentFolder current{folder.Path()};
    EngineHarness harness;
    platform::HeadlessDisplay* display = nullptr; // owned by the graphics engine
    CSoftSurfaceBuilder surfaces;
    CStageFactory stage;
};

TEST_P(DemoSceneTest, TheBoxIsWhereTheCameraSeesItTextured) {
    ASSERT_FALSE(harness.Start());
    EnterScene();
    harness.Run(40, 17);
    ASSERT_GT(CStage::draws, 2);
    ASSERT_TRUE(display && display->Primary());

    // The front face, 480 units away, 120 units half size, with a field of view of 0.2 turns: a square of
    // half size 0.25 cot(36 degrees) 320 = 110 pixels about the centre of the 640 x 480 screen.
    int first = 0, second = 0;
    for (int32_t y = 0; y < 480; y += 2) {
        for (int32_t x = 0; x < 640; x += 2) {
            const uint16_t pixel = Screen(x, y);
            const bool inside = x > 214 && x < 426 && y > 134 && y < 346;
            const bool outside = x < 205 || x > 435 || y < 125 || y > 355;
            if (outside) {
                ASSERT_EQ(pixel, 0) << x << ", " << y;
            } else if (inside) {
                ASSERT_NE(pixel, 0) << x << ", " << y;
                // The checker of texture 1, (232, 184, 48) and (40, 56, 120): red and blue levels 29 and 6,
                // or 5 and 15, within the dither.
                const int red = pixel >> 11, blue = pixel & 31;
                const bool yellow = red > blue;
                ASSERT_NEAR(red, yellow ? 29 : 5, 2) << x << ", " << y;
                ASSERT_NEAR(blue, yellow ? 6 : 15, 2) << x << ", " << y;
                ++(yellow ? first : second);
            }
        }
    }
    EXPECT_GT(first, 2000);
    EXPECT_GT(second, 2000);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DemoSceneTest,
                         ::testing::Values(SoftFrameSize::Size320x240, SoftFrameSize::Size640x240,
                                           SoftFrameSize::Size640x480));

} // namespace
