/*
 * Builds sample descriptors from resource records and declines every other type code.
 */
#include "devices/sound/SoundLibResourceFactory.h"

#include "devices/sound/SampleDescriptor.h"
#include "foundation/util/Trace.h"

int32_t CSoundLibResourceFactory::Construct(const ResourceConstruction& construction,
                                            CResourceObject*& built) {
    if (construction.typeCode != SampleDescriptorTypeId) {
        return 0;
    }
    std::string error;
    built = CSampleDescriptor::Build(construction, error);
    if (!built) {
        TraceFormat("CSoundLibResourceFactory: scope 0x%04X entry %u: %s\n", construction.key >> 16,
                    construction.key & 0xFFFF, error.c_str());
    }
    // A refused record also returns 1, with built null: the type was handled here, and the trace
    // gives the reason.
    return 1;
}
