#pragma once

#include "core/component/ComponentRegistry.h"
#include "core/component/ComponentTable.h"
#include "core/component/EngineReset.h"
#include "core/component/Ids.h"
#include "core/resource/ResourceObject.h"
#include "foundation/util/ObjectArena.h"
#include "graphics/camera/Camera.h"
#include "graphics/engine/GfxLibResourceFactory.h"
#include "graphics/engine/GraphicEngine.h"
#include "graphics/engine/GraphicsRegistrar.h"
#include "graphics/mesh/Surface.h"
#include "graphics/mesh/SurfaceBuilder.h"
#include "graphics/system3d/3DSystem.h"
#include "graphics/system3d/FrustumPlanes.h"
#include "tools/archive/RecordBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace gfxtest {

// One Render call of a recording surface.
struct RenderCall {
    const C3DSurface* surface;
    int32_t farDistance;
    int32_t frameP;
    int32_t frameQ;
    float weight;
    float phase;
    uint32_t colour;
    ObjectTransform placement;
};

class RecordingSurface final : public C3DSurface {
public:
    RecordingSurface(const SurfaceRecord& record, std::vector<RenderCall>& calls)
        : C3DSurface(record), calls_(calls) {}

    void Render(IRVDisplay*, int32_t farDistance, int32_t frameP, int32_t frameQ, float weight, float phase,
                uint32_t colour, const ObjectTransform& placement) override {
        calls_.push_back({this, farDistance, frameP, frameQ, weight, phase, colour, placement});
    }

private:
    std::vector<RenderCall>& calls_;
};

// Builds recording surfaces of both kinds and counts them.
class RecordingSurfaceBuilder final : public ISurfaceBuilder {
public:
    C3DSurface* Build(const SurfaceRecord& record, ObjectArena& arena) override {
        ++built;
        return arena.Make<RecordingSurface>(record, calls);
    }

    int built = 0;
    std::vector<RenderCall> calls;
};

// A scope image of records laid one after another, built through the graphics factory and linked like a
// resource table; the objects are destroyed last first, then the arena is released.
class TestImage {
public:
    ~TestImage() {
        for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
            std::destroy_at(*it);
        }
    }

    // Appends a record; gives its offset.
    size_t Add(const archive::RecordBuilder& record) {
        const size_t at = bytes_.size();
        bytes_.insert(bytes_.end(), record.GetBytes().begin(), record.GetBytes().end());
        while (bytes_.size() % 4 != 0) {
            bytes_.push_back(0);
        }
        return at;
    }
    std::vector<uint8_t>& Bytes() { return bytes_; }

    // Builds and links the record at offset as typeCode; null when the factory did not build it.
    template <typename T>
    T* Build(int16_t typeCode, size_t offset) {
        const ResourceConstruction construction = Construction(typeCode, offset);
        CResourceObject* built = nullptr;
        EXPECT_EQ(factory_.Construct(construction, built), 1);
        if (!built) {
            return nullptr;
        }
        objects_.push_back(built);
        built->Link(construction);
        return dynamic_cast<T*>(built);
    }

    ObjectArena& Arena() { return arena_; }

private:
    ResourceConstruction Construction(int16_t typeCode, size_t offset) {
        const ByteView image(bytes_.data(), bytes_.size());
        return ResourceConstruction{image.From(offset),
                                    typeCode,
                                    nullptr,
                                    nullptr,
                                    0,
                                    static_cast<uint32_t>(objects_.size()),
                                    &arena_};
    }

    std::vector<uint8_t> bytes_;
    ObjectArena arena_;
    CGfxLibResourceFactory factory_;
    std::vector<CResourceObject*> objects_;
};

// Each test runs with a graphics engine (no display) in an otherwise empty component table, a recording
// surface builder and clear frustum planes.
class GraphicsTest : public ::testing::Test {
protected:
    GraphicsTest() {
        AddEngineReset(ResetGraphicsLibrary);
        ResetEngine();
        engine = new CGraphicEngine(DisplaySetup{});
        RegisterComponent(GraphicEngineComponentId, engine, 1);
        SetSurfaceBuilder(&surfaces);
    }
    ~GraphicsTest() override {
        delete engine;
        ResetEngine();
    }

    C3DPSXSystem& System() { return engine->Get3DSystem(); }
    I3DCamera& Camera() { return *System().GetCamera(); }

    CGraphicEngine* engine = nullptr;
    RecordingSurfaceBuilder surfaces;
};

inline ObjectTransform Placement(float x = 0.0f, float y = 0.0f, float z = 0.0f) {
    ObjectTransform placement;
    placement.rotation.SetIdentity();
    placement.position = {x, y, z};
    return placement;
}

} // namespace gfxtest
