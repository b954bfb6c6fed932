#pragma once

#include "core/resource/ResourceFactory.h"

// The high-level graphics library's resource factory: visual-instance wrappers (8003), character visuals
// (8004) and animated values (9004-9007).
class CHighLvlGfxResourceFactory final : public IRVResourceFactory {
public:
    int32_t Construct(const ResourceConstruction& construction, CResourceObject*& built) override;
};
