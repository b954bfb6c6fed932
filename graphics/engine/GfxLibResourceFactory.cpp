/*
 * Picks the builder for a graphics resource by its type code and reports whether the type belongs
 * to this library, which is separate from whether the build succeeded.
 */
#include "graphics/engine/GfxLibResourceFactory.h"

#include "foundation/util/Trace.h"
#include "graphics/camera/CameraVisual.h"
#include "graphics/effects/BillBoard.h"
#include "graphics/effects/Emitter.h"
#include "graphics/effects/FXEnviroment.h"
#include "graphics/engine/GraphicsIds.h"
#include "graphics/mesh/MeshVisual.h"
#include "graphics/sprite/Sprite.h"
#include "graphics/system2d/Font.h"
#include "graphics/transform/Transformation.h"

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
    case SpriteTypeId:
        built = CPSXSprite::Build(construction, error);
        break;
    // One builder serves these four types; the construction it receives carries the type code that
    // tells them apart.
    case TransformationTypeId:
    case TransformPosTypeId:
    case TransformRotTypeId:
    case TransformRotPosTypeId:
        built = CTransformation::Build(construction, error);
        break;
    case FontTypeId:
        built = C2DFont::Build(construction, error);
        break;
    case FXEnviromentTypeId:
        built = CFXEnviroment::Build(construction, error);
        break;
    case EmitterTypeId:
        built = CEmitter::Build(construction, error);
        break;
    case BillBoardTypeId:
        built = CBillBoard::Build(construction, error);
        break;
    default:
        // The type is not handled here, and built is left as the caller set it.
        return 0;
    }
    // A failed build still returns 1, with built null, so callers must check both. For key
    // 0x00120005 the trace names scope 0x0012, entry 5.
    if (!built) {
        TraceFormat("CGfxLibResourceFactory: scope 0x%04X entry %u: %s\n", construction.key >> 16,
                    construction.key & 0xFFFF, error.c_str());
    }
    return 1;
}
