// A whole frame of the demo scene at 640 x 480 on each frame: the frame tick, the camera visual placed and
// the turning textured box drawn as the draw pass would, then the render pass (frustum planes, camera
// upload, EndScene, Present). The software frame presents to a headless display, the hardware frame to an
// offscreen window of Mesa's OpenGL driver.

#include "platform/gpu/GpuDevice.h"
#include "platform/gpu/GpuWindows.h"
#include "render_d3d/frame/D3DFrame.h"
#include "render_d3d/surface/D3DSurfaceBuilder.h"
#include "render_soft/surface/SoftSurfaceBuilder.h"
#include "tests/support/DemoStage.h"
#include "tests/support/SoftBenchFrame.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

const std::filesystem::path kSceneFile =
    std::filesystem::path(__FILE__).parent_path().parent_path() / "data/demo/scene.txt";

// Runs frames with the box turning a hundredth of a turn each, calling afterFrame after each.
template <typename AfterFrame>
void RunFrames(benchmark::State& state, DemoStage& stage, AfterFrame afterFrame) {
    float phase = 0.0f;
    for (auto _ : state) {
        stage.Run(phase);
        afterFrame();
        phase += 0.01f;
        if (phase >= 1.0f) {
            phase -= 1.0f;
        }
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_DemoFrame(benchmark::State& state) {
    SoftBenchFrame frame;
    CSoftSurfaceBuilder surfaces;
    DemoStage stage(frame.Frame(), surfaces, kSceneFile);
    RunFrames(state, stage, [] {});
}
BENCHMARK(BM_DemoFrame)->Unit(benchmark::kMicrosecond);

// With the hardware frame's draw calls and texture changes per frame; timed by the wall clock, as Mesa draws
// on threads of its own.
void BM_DemoFrameD3D(benchmark::State& state) {
    std::string error;
    const std::unique_ptr<platform::OffscreenGpuWindow> window =
        platform::OffscreenGpuWindow::Open(640, 480, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    BenchFolder folder;
    platform::HeadlessWindowSystem windows;
    CD3DFrame frame(std::make_unique<platform::GpuDevice>(window->Native()));
    folder.Init(frame, windows);
    CD3DSurfaceBuilder surfaces;
    DemoStage stage(frame, surfaces, kSceneFile);
    int64_t drawCalls = 0, textureChanges = 0;
    RunFrames(state, stage, [&] {
        drawCalls += frame.GetDrawCalls();
        textureChanges += frame.GetTextureChanges();
    });
    state.counters["draw calls"] =
        benchmark::Counter(static_cast<double>(drawCalls), benchmark::Counter::kAvgIterations);
    state.counters["texture changes"] =
        benchmark::Counter(static_cast<double>(textureChanges), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DemoFrameD3D)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
