#pragma once

#include "core/resource/ResourceFactory.h"

// The graphics library's resource factory: camera visuals (2000), mesh visuals (2001), sprites (2002),
// transformations (3000-3003), fonts (6008), environment effects (7000), emitters (7500), billboards (7700).
class CGfxLibResourceFactory final : public IRVResourceFactory {
public:
    int32_t Construct(const ResourceConstruction& construction, CResourceObject*& built) override;
};
