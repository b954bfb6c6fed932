#pragma once

#include "core/resource/ResourceFactory.h"

// The sound library's resource factory: sample descriptors (1000).
class CSoundLibResourceFactory final : public IRVResourceFactory {
public:
    int32_t Construct(const ResourceConstruction& construction, CResourceObject*& built) override;
};
