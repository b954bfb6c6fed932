/*
 * Turns a resource's type code into a game object and reports through the return value whether the
 * code belongs to this factory.
 */
#include "game/world/factory/GameResourceFactory.h"

#include "foundation/util/Trace.h"
#include "game/world/factory/GameClassTable.h"

#include <string>

int32_t GameResourceFactory::Construct(const ResourceConstruction& construction, CResourceObject*& built) {
    const GameClassEntry* entry = FindGameClass(construction.typeCode);
    if (!entry) {
        return 0;
    }
    if (!entry->className) {
        return 1;
    }
    std::string error;
    if (entry->build) {
        built = entry->build(construction, error);
    } else if (classes_ && classes_->Builds(entry->id)) {
        built = classes_->Build(entry->id, construction, error);
    } else {
        error = std::string(entry->className) + " is not built by this version";
    }
    // A failed build still returns 1, as the code is known. built must come in null, because the
    // branch without a builder leaves it untouched.
    if (!built) {
        TraceFormat("GameResourceFactory: scope 0x%04X entry %u (class %d): %s\n", construction.key >> 16,
                    construction.key & 0xFFFF, construction.typeCode, error.c_str());
    }
    return 1;
}
