// A whole frame of the demo scene at 640 x 480 on each frame: the frame tick, the camera visual placed and
// the turning textured box drawn as the draw pass would, then the render pass (frustum planes, camera
// upload, EndScene, Present). The software frame presents to a headless display, the hardware frame to an
// offscreen window of Mesa's OpenGL driver; beside it, a bare frame of the GPU layer to read it against.
// "allocations/frame" counts the calls of operator new in the steady frames: it should be 0.

#include "platform/gpu/GpuDevice.h"
#include "platform/gpu/GpuWindows.h"
#include "render_d3d/frame/D3DFrame.h"
#include "render_d3d/surface/D3DSurfaceBuilder.h"
#include "render_soft/surface/SoftSurfaceBuilder.h"
#include "tests/support/DemoStage.h"
#include "tests/support/GpuBenchDevice.h"
#include "tests/support/SoftBenchFrame.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <numeric>
#include <string>
#include <vector>

namespace {

std::atomic<bool> countAllocations{false};
std::atomic<int64_t> allocations{0};

[[gnu::noinline]] void CountAllocation() {
    allocations.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

void* operator new(std::size_t size) {
    if (countAllocations.load(std::memory_order_relaxed)) {
        CountAllocation();
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace {

// A whole turn of the box: by then every depth bucket the scene reaches has its room.
constexpr int kWarmUpFrames = 100;

// Runs frame() as the timed loop after the frames of warming up, counting its allocations.
template <typename Frame>
void RunCounted(benchmark::State& state, Frame frame) {
    for (int i = 0; i < kWarmUpFrames; ++i) {
        frame();
    }
    allocations = 0;
    countAllocations = true;
    for (auto _ : state) {
        frame();
    }
    countAllocations = false;
    state.counters["allocations/frame"] =
        benchmark::Counter(static_cast<double>(allocations.load()), benchmark::Counter::kAvgIterations);
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

const std::filesystem::path kSceneFile =
    std::filesystem::path(__FILE__).parent_path().parent_path() / "data/demo/scene.txt";

// Runs frames with the box turning a hundredth of a turn each, calling afterFrame after each.
template <typename AfterFrame>
void RunFrames(benchmark::State& state, DemoStage& stage, AfterFrame afterFrame) {
    float phase = 0.0f;
    RunCounted(state, [&] {
        stage.Run(phase);
        afterFrame();
        phase += 0.01f;
        if (phase >= 1.0f) {
            phase -= 1.0f;
        }
    });
}

void BM_DemoFrame(benchmark::State& state) {
    SoftBenchFrame frame;
    CSoftSurfaceBuilder surfaces;
    DemoStage stage(frame.Frame(), surfaces, kSceneFile);
    RunFrames(state, stage, [] {});
}
BENCHMARK(BM_DemoFrame)->Unit(benchmark::kMicrosecond);

// With the hardware frame's draw calls and texture changes per frame; timed by the wall clock, as Mesa draws
// on threads of its own, up to the end of each frame's drawing.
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
    auto ownDevice = std::make_unique<platform::GpuDevice>(window->Native());
    platform::GpuDevice& device = *ownDevice;
    CD3DFrame frame(std::move(ownDevice));
    folder.Init(frame, windows);
    CD3DSurfaceBuilder surfaces;
    DemoStage stage(frame, surfaces, kSceneFile);
    int64_t drawCalls = 0, textureChanges = 0;
    RunFrames(state, stage, [&] {
        drawCalls += frame.GetDrawCalls();
        textureChanges += frame.GetTextureChanges();
        device.Finish();
    });
    state.counters["draw calls"] =
        benchmark::Counter(static_cast<double>(drawCalls), benchmark::Counter::kAvgIterations);
    state.counters["texture changes"] =
        benchmark::Counter(static_cast<double>(textureChanges), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DemoFrameD3D)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The GPU layer alone: clear, the twelve textured triangles of a box's worth, shown and finished.
void BM_BareGpuFrame(benchmark::State& state) {
    constexpr int kVertices = 36;
    const std::unique_ptr<GpuBenchDevice> bench = GpuBenchDevice::Open(kVertices);
    if (!bench) {
        state.SkipWithError("no OpenGL 3.3 context from SDL's offscreen driver");
        return;
    }
    platform::GpuDevice& device = *bench->device;
    std::vector<platform::GpuTexturedVertex> vertices;
    for (int i = 0; i < kVertices; ++i) {
        const auto x = static_cast<float>(200 + 40 * (i % 6) + (i % 3 == 1 ? 60 : 0));
        const auto y = static_cast<float>(100 + 50 * (i / 6) + (i % 3 == 2 ? 60 : 0));
        vertices.push_back({x, y, 0, 0xFFFFFFFFu, (i % 3 == 1) ? 1.0f : 0.0f, (i % 3 == 2) ? 1.0f : 0.0f});
    }
    std::vector<uint16_t> indices(kVertices);
    std::iota(indices.begin(), indices.end(), uint16_t{0});
    device.SetTexture(bench->texture.get());
    RunCounted(state, [&] {
        device.Clear(0, 1.0f, 0);
        std::memcpy(bench->textured->Lock(), vertices.data(),
                    sizeof(platform::GpuTexturedVertex) * kVertices);
        bench->textured->Unlock();
        device.DrawIndexed(*bench->textured, kVertices, indices.data(), kVertices);
        device.Blit(GpuBenchDevice::kWidth, GpuBenchDevice::kHeight);
        device.Finish();
    });
}
BENCHMARK(BM_BareGpuFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
