/*
 * Chooses a builder by the type code of the resource. The return value tells only whether the type
 * belongs to this factory; success shows in the built object, which is null after a failed build.
 */
#include "graphics/engine/HighLvlGfxResourceFactory.h"

#include "foundation/util/Trace.h"
#include "graphics/character/CharacterVisual.h"
#include "graphics/character/VisualInstanceWrapper.h"
#include "graphics/transform/AnimatedValue.h"

#include <string>

int32_t CHighLvlGfxResourceFactory::Construct(const ResourceConstruction& construction,
                                              CResourceObject*& built) {
    std::string error;
    switch (construction.typeCode) {
    case VisualInstanceWrapperTypeId:
        built = CVisualInstanceWrapper::Build(construction, error);
        break;
    case CharacterVisualTypeId:
        built = CCharacterVisual::Build(construction, error);
        break;
    case AnimatedBoolTypeId:
    case AnimatedIntegerTypeId:
    case AnimatedFloatTypeId:
    case AnimatedDoubleTypeId:
        built = BuildAnimatedValue(construction, error);
        break;
    default:
        // Foreign type: built is left as the caller passed it.
        return 0;
    }
    if (!built) {
        // The upper half of the key is the scope and the lower half the entry: key 0x00120005 is
        // traced as scope 0x0012, entry 5.
        TraceFormat("CHighLvlGfxResourceFactory: scope 0x%04X entry %u: %s\n", construction.key >> 16,
                    construction.key & 0xFFFF, error.c_str());
    }
    return 1;
}
