/*
 * Builds a track player in the construction's arena for type code 8002; other codes return 0 with
 * built untouched.
 */
#include "core/io/IOLibResourceFactory.h"

#include "core/io/CDTrackPlayer.h"
#include "foundation/util/ObjectArena.h"

int32_t CIOLibResourceFactory::Construct(const ResourceConstruction& construction, CResourceObject*& built) {
    if (construction.typeCode != CDTrackPlayerTypeId) {
        return 0;
    }
    built = construction.arena->New<CCDTrackPlayer>();
    return 1;
}
