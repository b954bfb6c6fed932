#pragma once

#include "core/resource/ResourceFactory.h"

// The graphics library's resource factory: camera visuals (2000) and mesh visuals (2001).
class CGfxLibResourceFactory final : public IRVResourceFactory {
public:
    int32_t Construct(const ResourceConstruction& construction, CResourceObject*& built) override;
};
