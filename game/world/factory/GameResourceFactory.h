#pragma once

#include "core/resource/ResourceFactory.h"

// The game's resource factory: builds every game object of a scope image by its class id (type codes
// compared as signed 16-bit values). A known class that is not built yet stays unconstructed with one
// trace line; 10811 is accepted and builds nothing; other codes go on to the next factory.
class GameResourceFactory final : public IRVResourceFactory {
public:
    int32_t Construct(const ResourceConstruction& construction, CResourceObject*& built) override;
};
