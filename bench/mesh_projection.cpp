// Mesh projection: a mesh visual of four 1024-vertex surfaces (a rippling 32 x 32 grid each, two vertex
// frames) drawn through the keyframed DrawFrame into the software frame's ordering table, in vertices per
// second; textured and untextured, on one frame and blended between two.

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "foundation/util/ObjectArena.h"
#include "graphics/camera/Camera.h"
#include "graphics/engine/GfxLibResourceFactory.h"
#include "graphics/engine/GraphicEngine.h"
#include "graphics/engine/GraphicsIds.h"
#include "graphics/mesh/MeshVisual.h"
#include "graphics/mesh/SurfaceBuilder.h"
#include "graphics/system3d/3DSystem.h"
#include "render_soft/surface/SoftSurfaceBuilder.h"
#include "tests/support/SoftBenchFrame.h"
#include "tools/archive/GraphicsRecords.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int kGrid = 32;
constexpr int kSurfaces = 4;

// Builds one surface: two frames of 1024 vertices with their colours, then one triangle list that
// serves both frames, as the vertex order is the same in each.
archive::MeshSurface Grid(uint8_t kind, int16_t offsetX) {
    archive::MeshSurface surface;
    surface.kind = kind;
    surface.flags = 0x04;
    for (int frame = 0; frame < 2; ++frame) {
        std::vector<archive::MeshVertex> vertices;
        std::vector<archive::MeshColour> colours;
        for (int y = 0; y < kGrid; ++y) {
            for (int x = 0; x < kGrid; ++x) {
                // The second frame shifts the wave by 1.5 radians, and its first colour component
                // is 188 instead of 128, so a blend has differing positions and colours to work
                // on.
                const auto ripple = static_cast<int16_t>(20.0 * std::sin(0.4 * (x + y) + 1.5 * frame));
                // With offsets of 0 to 620 in x and -310 to 310 in y, the grid is centred on y =
                // 0. The texture coordinates end at 31 * 8 = 248, within a byte.
                vertices.push_back({static_cast<int16_t>(offsetX + x * 20),
                                    static_cast<int16_t>(y * 20 - 310), ripple, static_cast<uint8_t>(x * 8),
                                    static_cast<uint8_t>(y * 8)});
                colours.push_back({static_cast<uint8_t>(128 + frame * 60), 128, 128});
            }
        }
        surface.frames.push_back(vertices);
        surface.colours.push_back(colours);
    }
    // Each of the 31 x 31 cells gives two triangles, 1922 in all. The first cell gives (0, 1, 32)
    // and (1, 33, 32), which wind the same way, so the whole grid faces one side.
    for (int y = 0; y + 1 < kGrid; ++y) {
        for (int x = 0; x + 1 < kGrid; ++x) {
            const auto at = [](int cx, int cy) { return static_cast<uint16_t>(cy * kGrid + cx); };
            surface.triangles.push_back({at(x, y), at(x + 1, y), at(x, y + 1)});
            surface.triangles.push_back({at(x + 1, y), at(x + 1, y + 1), at(x, y + 1)});
        }
    }
    // The middle of the grid. A corner is about 438 units away, or 439 with the ripple, so the
    // radius of 500 encloses every vertex.
    surface.centre = {static_cast<int16_t>(offsetX + 310), 0, 0};
    surface.radius = 500;
    surface.textureIds = {1};
    return surface;
}

// The mesh visual built and linked as the resource manager would, in front of the default camera.
class MeshBench {
public:
    // Writes the mesh as a record, has the factory construct the visual from its bytes, links it
    // and makes one trial draw. The frame and engine members already exist by then, as they are
    // declared first.
    explicit MeshBench(uint8_t kind) {
        RegisterComponent(GraphicEngineComponentId, &engine_, 1);
        SetSurfaceBuilder(&surfaces_);
        archive::MeshVisual mesh;
        for (int i = 0; i < kSurfaces; ++i) {
            // Offsets of -1280, -640, 0 and 640 put the 620-unit grids side by side with gaps of
            // 20.
            mesh.surfaces.push_back(Grid(kind, static_cast<int16_t>(-1280 + 640 * i)));
        }
        mesh.tracks = {{2, 2, true, 0}};
        mesh.keys = {{0, 0}, {0, 1}};
        // Kept in a member because the construction below holds only a view of the bytes, not a
        // copy.
        image_ = archive::MeshVisualRecord(mesh).GetBytes();
        const ResourceConstruction construction{
            ByteView(image_.data(), image_.size()), MeshVisualTypeId, nullptr, nullptr, 0, 1, &arena_};
        CResourceObject* built = nullptr;
        factory_.Construct(construction, built);
        // The cast yields null both when nothing was built and when the object is of another type,
        // so one test covers both.
        visual_ = dynamic_cast<CMeshVisual*>(built);
        if (!visual_) {
            std::abort();
        }
        visual_->Link(construction);
        I3DCamera* camera = engine_.Get3DSystem().GetCamera();
        camera->SetFov(0.25f, 20000.0f);
        camera->UploadToFrame();
        // The grid faces the camera 3000 units ahead: mesh x, y, z go to world y, z, x.
        placement_.position = {3000.0f, 0.0f, 0.0f};
        // For example, mesh point (-1280, -310, 20) lands at world (3020, -1280, -310): the ripple
        // becomes depth.
        placement_.rotation = {{0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f}};
        // Counts what the trial draw put into the ordering table. With none, the benchmark would
        // time a mesh that is not drawn, so it stops here. The drain also leaves the table empty
        // for the timed draws.
        size_t inserted = 0;
        visual_->Draw(placement_, 0, 0.0f);
        frame_.Frame().GetOrderingTable().DrainFarToNear([&](GT3Primitive&) { ++inserted; },
                                                         [&](const G3Primitive&) { ++inserted; });
        if (inserted == 0) {
            std::abort();
        }
    }
    // Runs the destructor without freeing memory, as the object was constructed with the arena.
    // The members are destroyed only after this body, so the arena and image still exist here.
    ~MeshBench() { std::destroy_at(visual_); }

    // The table is emptied after each draw, or primitives would pile up from one iteration to the
    // next. The time of this drain is therefore part of the result.
    void Draw(float phase) {
        visual_->Draw(placement_, 0, phase);
        frame_.Frame().GetOrderingTable().DrainFarToNear([](GT3Primitive&) {}, [](const G3Primitive&) {});
    }

private:
    // Declared first and so destroyed last, after the engine and the arena.
    SoftBenchFrame frame_;
    CGraphicEngine engine_{DisplaySetup{}};
    CSoftSurfaceBuilder surfaces_;
    CGfxLibResourceFactory factory_;
    ObjectArena arena_;
    std::vector<uint8_t> image_;
    CMeshVisual* visual_ = nullptr;
    ObjectTransform placement_;
};

void Project(benchmark::State& state, uint8_t kind, float phase) {
    MeshBench bench(kind);
    for (auto _ : state) {
        bench.Draw(phase);
    }
    // Counts vertices, not triangles: 4 * 32 * 32 = 4096 per draw.
    state.SetItemsProcessed(state.iterations() * kSurfaces * kGrid * kGrid);
    state.counters["vertices/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kSurfaces * kGrid * kGrid, benchmark::Counter::kIsRate);
}

void BM_TexturedOneFrame(benchmark::State& state) {
    Project(state, 3, 0.0f);
}
// Phase 0.25 falls between the two vertex frames, so this case adds the blending to the work of
// phase 0.
void BM_TexturedBlended(benchmark::State& state) {
    Project(state, 3, 0.25f);
}
void BM_UntexturedOneFrame(benchmark::State& state) {
    Project(state, 1, 0.0f);
}
void BM_UntexturedBlended(benchmark::State& state) {
    Project(state, 1, 0.25f);
}
BENCHMARK(BM_TexturedOneFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TexturedBlended)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UntexturedOneFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UntexturedBlended)->Unit(benchmark::kMicrosecond);

} // namespace
