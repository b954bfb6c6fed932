#pragma once

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "foundation/util/ObjectArena.h"
#include "graphics/engine/GraphicEngine.h"
#include "graphics/mesh/MeshBlockMap.h"
#include "render_soft/surface/PSXSurface.h"
#include "tests/render_soft/FrameFixture.h"
#include "tools/archive/GraphicsRecords.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace surfacetest {

// A software frame set up at a build size with a camera at the origin looking along -z with a quarter-turn
// field of view.
class SurfaceFrame {
public:
    explicit SurfaceFrame(SoftFrameSize size = SoftFrameSize::Size640x480) : fixture(size) {
        fixture.Init();
        UploadCamera();
    }

    void UploadCamera() {
        ObjectTransform pose;
        pose.position = {0.0f, 0.0f, 0.0f};
        pose.rotation.SetIdentity();
        frame().SetProjection(30.0f, 1000.0f, 0.25f * 6.2831855f);
        frame().SetViewMatrix3x4(pose);
    }

    CSoftFrame& frame() { return *fixture.frame; }
    OrderingTable& table() { return frame().GetOrderingTable(); }

    // The surface record of a one-surface mesh visual, read as mesh loading reads it.
    SurfaceRecord Read(const archive::MeshSurface& surface) {
        archive::MeshVisual mesh;
        mesh.surfaces = {surface};
        archive::MeshVisualLayout layout;
        images.push_back(archive::MeshVisualRecord(mesh, &layout).GetBytes());
        const ByteView base(images.back().data(), images.back().size());
        SurfaceRecord record;
        std::string error;
        EXPECT_TRUE(ReadSurfaceRecord(base, base.From(layout.surfaces[0]), arena, CMeshBlockMap::Of(arena),
                                      record, error))
            << error;
        return record;
    }

    // All records of the G3 or GT3 buckets, with their bucket, nearest bucket first.
    template <typename Primitive>
    std::vector<std::pair<int32_t, Primitive>> Records() const {
        std::vector<std::pair<int32_t, Primitive>> found;
        for (int32_t bucket = 0; bucket < OrderingTable::kBucketCount; ++bucket) {
            const OrderingTable& t = fixture.frame->GetOrderingTable();
            if constexpr (std::is_same_v<Primitive, G3Primitive>) {
                for (const G3Primitive& p : t.G3Bucket(bucket)) {
                    found.push_back({bucket, p});
                }
            } else {
                for (const GT3Primitive& p : t.GT3Bucket(bucket)) {
                    found.push_back({bucket, p});
                }
            }
        }
        return found;
    }

    // Empties the buckets.
    void Clear() {
        table().DrainFarToNear([](GT3Primitive&) {}, [](const G3Primitive&) {});
    }

    frametest::FrameFixture fixture;
    ObjectArena arena;
    std::vector<std::vector<uint8_t>> images;
};

// A surface frame of the 640 x 480 build, and a graphics engine (for the depth-fade settings) in the
// component table.
class SurfaceTest : public ::testing::Test, public SurfaceFrame {
protected:
    SurfaceTest() {
        ResetComponentTable();
        RegisterComponent(GraphicEngineComponentId, &engine, 1);
    }
    ~SurfaceTest() override { ResetComponentTable(); }

    CGraphicEngine engine{DisplaySetup{}};
};

inline ObjectTransform Identity() {
    ObjectTransform placement;
    placement.position = {0.0f, 0.0f, 0.0f};
    placement.rotation.SetIdentity();
    return placement;
}

// One triangle over three vertices of one frame, all white.
inline archive::MeshSurface Triangle(uint8_t kind, archive::MeshVertex a, archive::MeshVertex b,
                                     archive::MeshVertex c) {
    archive::MeshSurface surface;
    surface.kind = kind;
    surface.frames = {{a, b, c}};
    surface.colours = {{{255, 255, 255}, {255, 255, 255}, {255, 255, 255}}};
    surface.triangles = {{0, 1, 2}};
    surface.textureIds = {3};
    return surface;
}

} // namespace surfacetest
