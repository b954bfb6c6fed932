// A whole frame of the demo scene at 640 x 480: the frame tick, the camera visual placed and the turning
// textured box drawn as the draw pass would, then the render pass (frustum planes, camera upload, EndScene,
// Present) through a headless display.

#include "bench/SoftBenchFrame.h"
#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "foundation/util/ObjectArena.h"
#include "graphics/camera/CameraVisual.h"
#include "graphics/engine/GfxLibResourceFactory.h"
#include "graphics/engine/GraphicEngine.h"
#include "graphics/engine/GraphicsIds.h"
#include "graphics/mesh/MeshVisual.h"
#include "graphics/mesh/SurfaceBuilder.h"
#include "render_soft/surface/SoftSurfaceBuilder.h"
#include "tools/demo/DemoArchive.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

class DemoFrame {
public:
    DemoFrame() {
        const demo::DemoScene scene = demo::ReadDemoScene(
            std::filesystem::path(__FILE__).parent_path().parent_path() / "data/demo/scene.txt");
        for (const demo::DemoTexture& texture : scene.textures) {
            const std::vector<uint32_t> texels = demo::CheckerTexels(texture);
            frame_.Frame().UploadTexture(texture.id, texture.width, texture.height, 32,
                                         reinterpret_cast<const uint8_t*>(texels.data()), 1);
        }
        ResetComponentTable();
        RegisterComponent(GraphicEngineComponentId, &engine_, 1);
        SetSurfaceBuilder(&surfaces_);
        camera_ = Build<CCameraVisual>(CameraVisualTypeId,
                                       archive::CameraVisualRecord(scene.fov, scene.farDistance));
        mesh_ = Build<CMeshVisual>(MeshVisualTypeId, archive::MeshVisualRecord(demo::BoxMesh(scene.box)));
        cameraPlacement_.position = {0.0f, 0.0f, 0.0f};
        cameraPlacement_.rotation = {{0.0f, 0.0f, -1.0f, -1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f}};
        boxPlacement_.position = {600.0f, 0.0f, 0.0f};
        boxPlacement_.rotation.SetIdentity();
    }
    ~DemoFrame() {
        for (auto it = built_.rbegin(); it != built_.rend(); ++it) {
            std::destroy_at(*it);
        }
        SetSurfaceBuilder(nullptr);
        ResetComponentTable();
    }

    void Run(float phase) {
        engine_.Receive(nullptr, FrameTickMessage, 0, 0);
        camera_->Draw(cameraPlacement_, 0, 0.0f);
        mesh_->Draw(boxPlacement_, 0, phase);
        engine_.Receive(nullptr, RenderMessage, 0, 0);
    }

private:
    template <typename T>
    T* Build(int16_t typeCode, const archive::RecordBuilder& record) {
        images_.push_back(record.GetBytes());
        const ResourceConstruction construction{ByteView(images_.back().data(), images_.back().size()),
                                                typeCode,
                                                nullptr,
                                                nullptr,
                                                0,
                                                static_cast<uint32_t>(built_.size()),
                                                &arena_};
        CResourceObject* built = nullptr;
        factory_.Construct(construction, built);
        T* typed = dynamic_cast<T*>(built);
        if (!typed) {
            std::abort();
        }
        built_.push_back(built);
        built->Link(construction);
        return typed;
    }

    SoftBenchFrame frame_;
    CGraphicEngine engine_{DisplaySetup{}};
    CSoftSurfaceBuilder surfaces_;
    CGfxLibResourceFactory factory_;
    ObjectArena arena_;
    std::vector<std::vector<uint8_t>> images_;
    std::vector<CResourceObject*> built_;
    CCameraVisual* camera_ = nullptr;
    CMeshVisual* mesh_ = nullptr;
    ObjectTransform cameraPlacement_;
    ObjectTransform boxPlacement_;
};

void BM_DemoFrame(benchmark::State& state) {
    DemoFrame demo;
    float phase = 0.0f;
    for (auto _ : state) {
        demo.Run(phase);
        phase += 0.01f;
        if (phase >= 1.0f) {
            phase -= 1.0f;
        }
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DemoFrame)->Unit(benchmark::kMicrosecond);

} // namespace
