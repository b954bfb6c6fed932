#pragma once

#include "core/resource/ResourceFactory.h"

// The IO library's resource factory: CD-audio track players (8002), whose records hold nothing it reads.
class CIOLibResourceFactory final : public IRVResourceFactory {
public:
    int32_t Construct(const ResourceConstruction& construction, CResourceObject*& built) override;
};
