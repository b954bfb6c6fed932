#include "graphics/engine/GfxLibResourceFactory.h"

#include "foundation/util/Trace.h"
#include "graphics/camera/CameraVisual.h"
#include "graphics/engine/GraphicsIds.h"
#include "graphics/mesh/MeshVisual.h"

#include <string>

int32_t CGfxLibResourceFactory::Construct(const ResourceConstruction& construction, CResourceObject*& built) {
    std::string error;
    switch (construction.typeCode) {
    case CameraVisualTypeId:
        built = CCameraVisual::Build(construction, error);
        break;
    case MeshVisualTypeId:
        built = CMeshVisual::Build(construction, error);
        break;
    default:
        return 0;
    }
    if (!built) {
        TraceFormat("CGfxLibResourceFactory: scope 0x%04X entry %u: %s\n", construction.key >> 16,
                    construction.key & 0xFFFF, error.c_str());
    }
    return 1;
}
