// The software rasterizer beside Mesa's llvmpipe on the same workloads at 640 x 480, in one run: our
// SIMD and scalar spans on one thread, our start-up path on all threads, and the GPU device on llvmpipe with
// one thread (LP_NUM_THREADS=1) and with all threads. Each GL side runs in a worker process of this program
// (llvmpipe reads its thread count once), which draws a whole workload without waiting between draws, then
// finishes and answers its time. The repetitions are interleaved; the table at the end gives medians and
// their ratios.
//
// bench_versus_llvmpipe [Google Benchmark flags]; seven repetitions unless --benchmark_repetitions says.

#include "render_soft/raster/SoftRenderer.h"
#include "render_soft/raster/Spans.h"
#include "tests/support/GpuBenchDevice.h"
#include "tests/support/RasterBenchInputs.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

// POSIX leaves this declaration to the program. GlWorker copies these variables to build the
// environment of its child.
extern char** environ;

namespace {

constexpr int kWidth = GpuBenchDevice::kWidth;
constexpr int kHeight = GpuBenchDevice::kHeight;
// One draw uses 1500 vertices, well within the range of the 16-bit indices.
constexpr int kTrianglesPerDraw = 500;
constexpr int kTextureSide = 64;

struct Workload {
    const char* name;
    int triangles;
    int area; // pixels per triangle
    bool textured;
};

// The position in this table is the workload's number in the pipe protocol. Both ends run the same
// executable, so they agree on it. The totals are 500000 pixels for each of the first two
// workloads and 4000000 for each of the others.
constexpr Workload kWorkloads[] = {
    {"flat 50 px", 10000, 50, false},
    {"textured 50 px", 10000, 50, true},
    {"textured 20000 px", 200, 20000, true},
    {"textured 2000 px", 2000, 2000, true},
};

// Triangles (0, 0), (s, 0.3 s), (0.2 s, s) of the workload's area at random places, facing the viewer.
std::vector<GT3Vertex> Vertices(const Workload& w) {
    // The cross product of the two edges gives an area of (1 - 0.3 * 0.2) / 2 = 0.47 times s
    // squared. An area of 50 gives 10.3, rounded to 10; 20000 gives 206.
    const double side = std::sqrt(w.area / 0.47);
    const auto s = static_cast<int32_t>(std::lround(side));
    // The seed depends on the area alone, so the worker process builds the same triangles as this
    // one without any being sent, and the flat and textured 50-pixel workloads share their
    // geometry.
    std::mt19937 rng(static_cast<unsigned>(w.area));
    std::vector<GT3Vertex> vertices;
    for (int i = 0; i < w.triangles; ++i) {
        // The range stops short of the edge by s, so the farthest corner, x + s, is at most kWidth
        // - 1; the same holds for y.
        const auto x = static_cast<int32_t>(rng() % static_cast<unsigned>(kWidth - s));
        const auto y = static_cast<int32_t>(rng() % static_cast<unsigned>(kHeight - s));
        const auto colour = [&] { return static_cast<uint32_t>(rng() & 0xF8F8F8); };
        vertices.push_back({x, y, colour(), 0, 0});
        // Integer arithmetic rounds the offsets down: for s = 206 this corner lies 61 rows lower,
        // and the next one 41 columns to the right.
        vertices.push_back({x + s, y + s * 3 / 10, colour(), kTextureSide - 1, 10});
        vertices.push_back({x + s / 5, y + s, colour(), 5, kTextureSide - 1});
    }
    return vertices;
}

// ---- The GL worker: one process per llvmpipe thread setting.

class GlWorkloads {
public:
    // Converts every workload up front, so this work stays out of the measured time. The indices
    // simply count from 0 to 1499, because triangles share no vertices, and each batch reuses them
    // from the start.
    explicit GlWorkloads(GpuBenchDevice& bench) : bench_(bench), indices_(3 * kTrianglesPerDraw) {
        std::iota(indices_.begin(), indices_.end(), uint16_t{0});
        for (const Workload& w : kWorkloads) {
            std::vector<platform::GpuTexturedVertex> vertices;
            for (const GT3Vertex& p : Vertices(w)) {
                // The source colours have no alpha, so it is set to full here. Texel positions
                // become fractions of the texture's side: 63 becomes 63 / 64 = 0.984375.
                vertices.push_back({static_cast<float>(p.x), static_cast<float>(p.y), 0,
                                    0xFF000000u | p.colour, static_cast<float>(p.u) / kTextureSide,
                                    static_cast<float>(p.v) / kTextureSide});
            }
            vertices_.push_back(std::move(vertices));
        }
    }

    // Draws the workload in batches, then waits for the drawing to finish.
    void Draw(size_t workload) {
        platform::GpuDevice& device = *bench_.device;
        const bool textured = kWorkloads[workload].textured;
        platform::GpuVertexBuffer& buffer = textured ? *bench_.textured : *bench_.colour;
        device.SetTexture(textured ? bench_.texture.get() : nullptr);
        const std::vector<platform::GpuTexturedVertex>& all = vertices_[workload];
        // 10000 triangles take 20 draws. The last batch may be short: 200 triangles make a single
        // draw of 600 vertices.
        for (size_t first = 0; first < all.size(); first += indices_.size()) {
            const size_t count = std::min(indices_.size(), all.size() - first);
            void* locked = buffer.Lock();
            // Textured vertices already have the buffer's layout and are copied whole. The colour
            // format has no texel coordinates, so those vertices are written one by one. Both ways
            // of filling count towards the measured time.
            if (textured) {
                std::memcpy(locked, all.data() + first, count * sizeof(platform::GpuTexturedVertex));
            } else {
                auto* out = static_cast<platform::GpuColourVertex*>(locked);
                for (size_t i = 0; i < count; ++i) {
                    const platform::GpuTexturedVertex& v = all[first + i];
                    out[i] = {v.x, v.y, v.z, v.diffuse};
                }
            }
            buffer.Unlock();
            device.DrawIndexed(buffer, static_cast<int32_t>(count), indices_.data(),
                               static_cast<int32_t>(count));
        }
        // Without this wait the worker would stop its clock while drawing was still pending.
        device.Finish();
    }

private:
    GpuBenchDevice& bench_;
    std::vector<uint16_t> indices_;
    std::vector<std::vector<platform::GpuTexturedVertex>> vertices_;
};

// Reads workload numbers from standard input and answers each with the seconds its drawing took; "ready" or
// "none" first.
int RunGlWorker() {
    const std::unique_ptr<GpuBenchDevice> bench = GpuBenchDevice::Open(3 * kTrianglesPerDraw);
    if (!bench) {
        // No flush is needed here: returning from main ends the process normally, which writes out
        // the buffered text.
        std::printf("none\n");
        return 1;
    }
    GlWorkloads workloads(*bench);
    std::printf("ready\n");
    // Standard output is a pipe here and therefore buffered. The parent is blocked reading this
    // word, so without the flush both sides would wait for each other.
    std::fflush(stdout);
    size_t workload = 0;
    // The loop ends at end of file, which is how the parent asks the worker to stop, and also on
    // text that is no number or a number outside the table.
    while (std::scanf("%zu", &workload) == 1 && workload < std::size(kWorkloads)) {
        const auto start = std::chrono::steady_clock::now();
        workloads.Draw(workload);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::printf("%.9f\n", took.count());
        std::fflush(stdout);
    }
    return 0;
}

// A worker process with LP_NUM_THREADS set to threads, or left to llvmpipe's default (all) when empty.
class GlWorker {
public:
    // Starts the worker and blocks until it has answered whether it has a device. On failure the
    // object still exists, but Ready() is false.
    GlWorker(const char* program, const std::string& threads) {
        int toWorker[2];
        int fromWorker[2];
        if (pipe(toWorker) != 0 || pipe(fromWorker) != 0) {
            return;
        }
        std::vector<std::string> variables;
        for (char** e = environ; *e != nullptr; ++e) {
            // Inherited settings of these two variables are left out, so the ones added below have
            // no duplicates. An inherited thread limit would otherwise also reach the worker meant
            // to run with the default.
            if (std::strncmp(*e, "LP_NUM_THREADS=", 15) != 0 &&
                std::strncmp(*e, "GALLIUM_DRIVER=", 15) != 0) {
                variables.emplace_back(*e);
            }
        }
        variables.emplace_back("GALLIUM_DRIVER=llvmpipe");
        if (!threads.empty()) {
            variables.push_back("LP_NUM_THREADS=" + threads);
        }
        std::vector<char*> envp;
        // The pointers are taken only once the list is complete: adding a string later could move
        // the others and leave these dangling.
        for (std::string& v : variables) {
            envp.push_back(v.data());
        }
        envp.push_back(nullptr);
        std::string self = program;
        std::string flag = "--gl-worker";
        // posix_spawn wants writable strings, hence the local copies. The flag must be the first
        // argument, where main looks for it.
        char* argv[] = {self.data(), flag.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toWorker[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fromWorker[1], STDOUT_FILENO);
        // After the two ends have become standard input and output, the child closes all four
        // originals. If it kept the writing end of its own input, it would never see end of file
        // there.
        for (int fd : {toWorker[0], toWorker[1], fromWorker[0], fromWorker[1]}) {
            posix_spawn_file_actions_addclose(&actions, fd);
        }
        // The path names the running executable itself, so the spawn depends neither on the
        // current directory nor on how the program was called.
        const bool spawned = posix_spawn(&pid_, "/proc/self/exe", &actions, nullptr, argv, envp.data()) == 0;
        posix_spawn_file_actions_destroy(&actions);
        // The parent gives up the child's ends. With its own copy of the answer pipe's writing end
        // open, a read would block for good after the worker died, instead of reporting end of
        // file.
        close(toWorker[0]);
        close(fromWorker[1]);
        to_ = fdopen(toWorker[1], "w");
        from_ = fdopen(fromWorker[0], "r");
        char answer[16] = {};
        // The width 15 leaves room for the terminator in the 16-byte array. The answer "none", or
        // an end of file from a worker that failed to start, leaves the flag false.
        ready_ = spawned && to_ && from_ && std::fscanf(from_, "%15s", answer) == 1 &&
                 std::strcmp(answer, "ready") == 0;
    }
    ~GlWorker() {
        // Closing the request pipe must come before the wait: it ends the worker's reading loop.
        // Waiting first would block both processes.
        if (to_) {
            std::fclose(to_);
        }
        if (from_) {
            std::fclose(from_);
        }
        if (pid_ > 0) {
            waitpid(pid_, nullptr, 0);
        }
    }
    GlWorker(const GlWorker&) = delete;
    GlWorker& operator=(const GlWorker&) = delete;

    bool Ready() const { return ready_; }

    // Seconds the worker took to draw the workload; nothing when it has gone.
    std::optional<double> Draw(size_t workload) {
        double seconds = 0;
        // The flush sends the number out before the blocking read for its answer. A failed write,
        // flush or read clears the flag for good, so later calls return at once without using the
        // pipe.
        if (!ready_ || std::fprintf(to_, "%zu\n", workload) < 0 || std::fflush(to_) != 0 ||
            std::fscanf(from_, "%lf", &seconds) != 1) {
            ready_ = false;
            return std::nullopt;
        }
        return seconds;
    }

private:
    // Stays -1 when the pipes could not be made, and the destructor then waits for nobody.
    pid_t pid_ = -1;
    FILE* to_ = nullptr;
    FILE* from_ = nullptr;
    bool ready_ = false;
};

// ---- The benchmarks.

void DrawOurs(benchmark::State& state, size_t workload, SpanPath path, int32_t threads) {
    static const TextureEntry texture = OpaqueTexture();
    const Workload& w = kWorkloads[workload];
    const std::vector<GT3Vertex> vertices = Vertices(w);
    CSoftRenderer renderer(SoftFrameSize::Size640x480, path, threads);
    for (auto _ : state) {
        for (size_t i = 0; i < vertices.size(); i += 3) {
            // Each group of three consecutive vertices is one triangle.
            const GT3Vertex* p = &vertices[i];
            if (w.textured) {
                renderer.DrawGT3(p[0], p[1], p[2], &texture, BlendMode::Opaque, 0);
            } else {
                renderer.DrawG3({p[0].x, p[0].y, p[0].colour}, {p[1].x, p[1].y, p[1].colour},
                                {p[2].x, p[2].y, p[2].colour}, BlendMode::Opaque, 0);
            }
        }
        benchmark::DoNotOptimize(renderer.Pixels());
    }
}

// The worker must outlive the benchmark run, as only its address is registered.
void DrawGl(benchmark::State& state, size_t workload, GlWorker* worker) {
    if (!worker->Ready()) {
        state.SkipWithError("no llvmpipe worker");
        return;
    }
    for (auto _ : state) {
        const std::optional<double> seconds = worker->Draw(workload);
        if (!seconds) {
            state.SkipWithError("the llvmpipe worker stopped");
            return;
        }
        // The time reported is the worker's own measurement, so the trip through the pipes is left
        // out. This needs the benchmark to be registered with UseManualTime.
        state.SetIterationTime(*seconds);
    }
}

// One opaque 640-pixel span on every row of the frame, with colour and texel gradients.
void DrawSpans(benchmark::State& state, bool textured, SpanPath path) {
    static const TextureEntry texture = OpaqueTexture();
    std::vector<uint16_t> pixels(static_cast<size_t>(kWidth) * kHeight, 0x1234);
    SoftRasterState raster;
    raster.frameBuffer = pixels.data();
    raster.kernels = &KernelsFor(path);
    raster.texture = &texture;
    const SpanRoutine span = textured ? &SpanGT3Opaque : &SpanG3Opaque;
    for (auto _ : state) {
        // One iteration covers the full frame, the same pixel count that PrintTable divides by the
        // time.
        for (int row = 0; row < kHeight; ++row) {
            SetGradientSpan(raster, 0, kWidth, row);
            span(raster);
        }
        benchmark::DoNotOptimize(pixels.data());
    }
}

void CopyFrame(benchmark::State& state, SpanPath path) {
    CSoftRenderer renderer(SoftFrameSize::Size640x480, path);
    std::vector<uint16_t> surface(static_cast<size_t>(kWidth) * kHeight);
    // The pitch is in bytes, two per pixel, and the masks describe a 565 surface.
    const LockedSurface lock{surface.data(), 2 * kWidth, kWidth, kHeight, 0xF800, 0x07E0, 0x001F};
    for (auto _ : state) {
        renderer.CopyToSurface(lock);
        benchmark::DoNotOptimize(surface.data());
    }
}

// Keeps the median and the minimum real time of every benchmark by name (for a run without repetitions, its
// one time as both). On a machine whose cores are shared with other work, the minimum is the time least
// disturbed by it.
class StatisticsReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) {
                continue;
            }
            // The library gives the time in the run's own unit, and the multiplier is units per
            // second: 2.5 ms divided by 1000 is 0.0025 s.
            const double seconds =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.run_type == Run::RT_Aggregate) {
                // The key uses the function name as registered. The full name would also carry
                // suffixes such as the one for real time, and the lookups in PrintTable would miss
                // it.
                seconds_[{run.aggregate_name, run.run_name.function_name}] = seconds;
            } else if (run.repetitions <= 1) {
                seconds_[{"median", run.run_name.function_name}] = seconds;
                seconds_[{"min", run.run_name.function_name}] = seconds;
            }
        }
        // The base class still prints its usual console output.
        ConsoleReporter::ReportRuns(runs);
    }
    std::optional<double> Seconds(const std::string& statistic, const std::string& name) const {
        const auto found = seconds_.find({statistic, name});
        return found == seconds_.end() ? std::nullopt : std::optional<double>(found->second);
    }

private:
    std::map<std::pair<std::string, std::string>, double> seconds_;
};

// Needs at least one time, since an empty vector has no element to dereference.
double Minimum(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}

// Registration and table both build their names here, because a result is found only by an exact
// match, such as "Workload/flat 50 px/simd".
std::string WorkloadName(size_t workload, const char* side) {
    return std::string("Workload/") + kWorkloads[workload].name + "/" + side;
}

// The ratios against llvmpipe take the path chosen at start-up (the widest this processor has).
void PrintTable(const StatisticsReporter& reporter, const std::string& statistic, const char* title) {
    // A benchmark that was filtered out, failed or does not exist on this processor gives a rate
    // of 0, and ratio turns a zero divisor into 0, so the table prints zeros instead of dividing
    // by them.
    const auto rate = [&](const std::string& name, double items) -> double {
        const std::optional<double> s = reporter.Seconds(statistic, name);
        return s && *s > 0 ? items / *s : 0.0;
    };
    const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    const char* best = SpanPathName(StartupSpanPath());
    std::printf("\n%s (per second) and ratios, measured in this run (best: %s):\n", title, best);
    std::printf("%-20s %10s %10s %10s %10s %10s %10s | %9s %9s %9s %9s %9s\n", "workload", "avx2", "simd",
                "scalar", "ours all", "lp 1 thr", "lp all", "best/lp1", "best/lpN", "all/lpN", "simd/scal",
                "avx2/scal");
    for (size_t i = 0; i < std::size(kWorkloads); ++i) {
        const Workload& w = kWorkloads[i];
        // Small triangles count in millions of triangles, large ones in millions of pixels.
        const bool perPixel = w.area > 50;
        // The workload of 200 triangles of 20000 pixels is 4 million pixels, so 2 ms means 2000
        // Mpix/s. The flat one is 0.01 million triangles, so 1 ms means 10 Mtris/s.
        const double items = perPixel ? double(w.triangles) * w.area * 1e-6 : w.triangles * 1e-6;
        const double avx2 = rate(WorkloadName(i, "avx2"), items);
        const double simd = rate(WorkloadName(i, "simd"), items);
        const double scalar = rate(WorkloadName(i, "scalar"), items);
        // This is not a separate measurement but the column of the best path, looked up again by
        // its name.
        const double ours = rate(WorkloadName(i, best), items);
        const double oursAll = rate(WorkloadName(i, "ours all threads"), items);
        const double one = rate(WorkloadName(i, "llvmpipe 1 thread"), items);
        const double all = rate(WorkloadName(i, "llvmpipe all threads"), items);
        std::printf("%-20s %10.3f %10.3f %10.3f %10.3f %10.3f %10.3f | %9.2f %9.2f %9.2f %9.2f %9.2f  %s\n",
                    w.name, avx2, simd, scalar, oursAll, one, all, ratio(ours, one), ratio(ours, all),
                    ratio(oursAll, all), ratio(simd, scalar), ratio(avx2, scalar),
                    perPixel ? "Mpix/s" : "Mtris/s");
    }
    // Billions of pixels per frame, the work of one iteration of the span and copy benchmarks.
    const double pixels = double(kWidth) * kHeight * 1e-9;
    const double flatScalar = rate("Spans/flat/scalar", pixels);
    const double texturedScalar = rate("Spans/textured/scalar", pixels);
    const double copyScalar = rate("Copy/scalar", pixels);
    for (SpanPath path : ExistingSpanPaths()) {
        const std::string name = SpanPathName(path);
        const double flat = rate("Spans/flat/" + name, pixels);
        const double textured = rate("Spans/textured/" + name, pixels);
        std::printf("opaque spans, 640 px, %s: flat %.3f / textured %.3f Gpix/s, textured/flat %.2f; against "
                    "scalar: flat %.2f, textured %.2f, frame copy to 565 %.2f\n",
                    name.c_str(), flat, textured, ratio(textured, flat), ratio(flat, flatScalar),
                    ratio(textured, texturedScalar), ratio(rate("Copy/" + name, pixels), copyScalar));
    }
}

} // namespace

int main(int argc, char** argv) {
    // This test comes before any benchmark set-up: in a worker, standard output carries only the
    // protocol's answers.
    if (argc > 1 && std::strcmp(argv[1], "--gl-worker") == 0) {
        return RunGlWorker();
    }
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=7";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    std::string minTime = "--benchmark_min_time=0.2";
    // The defaults go right after the program name, ahead of the user's flags. The library reads
    // flags from left to right, so a value given by the user replaces the default.
    args.insert(args.begin() + 1, {repetitions.data(), interleave.data(), aggregates.data(), minTime.data()});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());

    // The second worker inherits this process's ends of the first one's pipes and keeps them open.
    // It must therefore exit first, or the first would never see end of file. Destruction in
    // reverse order of declaration ensures that.
    GlWorker one(argv[0], "1");
    GlWorker all(argv[0], "");
    const std::vector<SpanPath> paths = ExistingSpanPaths();
    for (size_t i = 0; i < std::size(kWorkloads); ++i) {
        for (SpanPath path : paths) {
            // The library computes the median of the repetitions by itself; the minimum has to be
            // added for each benchmark, under the name the reporter looks up.
            benchmark::RegisterBenchmark(WorkloadName(i, SpanPathName(path)).c_str(), DrawOurs, i, path, 1)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->ComputeStatistics("min", Minimum);
        }
        benchmark::RegisterBenchmark(WorkloadName(i, "ours all threads").c_str(), DrawOurs, i,
                                     StartupSpanPath(),
                                     static_cast<int32_t>(std::thread::hardware_concurrency()))
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->ComputeStatistics("min", Minimum);
        // Manual time makes the library use the seconds that DrawGl passes on, not the time this
        // process spent waiting.
        benchmark::RegisterBenchmark(WorkloadName(i, "llvmpipe 1 thread").c_str(), DrawGl, i, &one)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->ComputeStatistics("min", Minimum);
        benchmark::RegisterBenchmark(WorkloadName(i, "llvmpipe all threads").c_str(), DrawGl, i, &all)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->ComputeStatistics("min", Minimum);
    }
    for (SpanPath path : paths) {
        for (bool textured : {false, true}) {
            benchmark::RegisterBenchmark(
                (std::string("Spans/") + (textured ? "textured/" : "flat/") + SpanPathName(path)).c_str(),
                DrawSpans, textured, path)
                ->Unit(benchmark::kMicrosecond)
                ->UseRealTime()
                ->ComputeStatistics("min", Minimum);
        }
        benchmark::RegisterBenchmark((std::string("Copy/") + SpanPathName(path)).c_str(), CopyFrame, path)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime()
            ->ComputeStatistics("min", Minimum);
    }
    StatisticsReporter reporter;
    // The reporter collects the results during the run, so the tables can be printed only
    // afterwards.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintTable(reporter, "min", "Minima");
    PrintTable(reporter, "median", "Medians");
    benchmark::Shutdown();
    return 0;
}
