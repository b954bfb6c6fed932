// Arbitrary bytes as a mesh visual record and the mesh block behind it, through construction with the
// software surfaces and one DrawFrame into a software frame. The record's first run-time words pick the
// draw: bytes 4..7 the track, 8..11 the phase; bytes 12..19 a ground query point.
#include "core/component/ComponentTable.h"
#include "core/component/EngineReset.h"
#include "core/component/Ids.h"
#include "foundation/util/ObjectArena.h"
#include "graphics/engine/GfxLibResourceFactory.h"
#include "graphics/engine/GraphicEngine.h"
#include "graphics/engine/GraphicsIds.h"
#include "graphics/engine/GraphicsRegistrar.h"
#include "graphics/mesh/MeshVisual.h"
#include "graphics/mesh/SurfaceBuilder.h"
#include "platform/display/HeadlessDisplay.h"
#include "render_soft/frame/SoftFrame.h"
#include "render_soft/surface/SoftSurfaceBuilder.h"

#include <memory>
#include <vector>

namespace {

// The engine, the frame and the surface builder, made once.
struct Scene {
    Scene() {
        AddEngineReset(ResetGraphicsLibrary);
        ResetEngine();
        RegisterComponent(GraphicEngineComponentId, &engine, 1);
        SetSurfaceBuilder(&surfaces);
        ObjectTransform pose;
        pose.position = {0.0f, 0.0f, 1000.0f};
        pose.rotation.SetIdentity();
        frame.SetViewMatrix3x4(pose);
    }

    CGraphicEngine engine{DisplaySetup{}};
    CSoftSurfaceBuilder surfaces;
    platform::HeadlessDisplay display;
    CSoftFrame frame{SoftFrameSize::Size640x480, display};
    CGfxLibResourceFactory factory;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Scene scene;
    // A copy of exactly the input, so reads past it are caught.
    const std::vector<uint8_t> image(data, data + size);
    ObjectArena arena;
    const ByteView bytes(image.data(), image.size());
    const ResourceConstruction construction{bytes, MeshVisualTypeId, nullptr, nullptr, 0, 1, &arena};
    CResourceObject* built = nullptr;
    scene.factory.Construct(construction, built);
    if (auto* visual = dynamic_cast<CMeshVisual*>(built)) {
        visual->Link(construction);
        ObjectTransform placement;
        placement.position = {0.0f, 0.0f, 0.0f};
        placement.rotation.SetIdentity();
        visual->Draw(placement, bytes.I32(4), bytes.F32(8));
        GroundHit hit{};
        visual->GetCollisionObject()->QueryGround(hit, bytes.F32(12), bytes.F32(16), placement);
        scene.frame.GetOrderingTable().DrainFarToNear([](GT3Primitive&) {}, [](const G3Primitive&) {});
    }
    if (built) {
        std::destroy_at(built);
    }
    return 0;
}
