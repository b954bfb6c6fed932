#pragma once

#include "core/resource/ResourceFactory.h"

// The scope library's resource factory: scope descriptors (4000) and data blocks (4001).
class CResourceFactory final : public IRVResourceFactory {
public:
    int32_t Construct(const ResourceConstruction& construction, CResourceObject*& built) override;
};
