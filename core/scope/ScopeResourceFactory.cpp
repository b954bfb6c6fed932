/*
 * Builds the scope library's two resource types from their stored form, choosing by type code.
 */
#include "core/scope/ScopeResourceFactory.h"

#include "core/scope/ScopeDataBlock.h"
#include "core/scope/ScopeDescriptor.h"
#include "foundation/util/Trace.h"

#include <string>

int32_t CResourceFactory::Construct(const ResourceConstruction& construction, CResourceObject*& built) {
    std::string error;
    if (construction.typeCode == ScopeDescriptorTypeId) {
        built = CScopeDescriptor::Build(construction, error);
    } else if (construction.typeCode == ScopeDataBlockTypeId) {
        built = ScopeDataBlock::Build(construction, error);
    } else {
        return 0;
    }
    // A failed build still returns 1, as the type was recognised; built is then null. Key
    // 0x00120003 is traced as scope 0x0012, entry 3.
    if (!built) {
        TraceFormat("CResourceFactory: scope 0x%04X entry %u: %s\n", construction.key >> 16,
                    construction.key & 0xFFFF, error.c_str());
    }
    return 1;
}
