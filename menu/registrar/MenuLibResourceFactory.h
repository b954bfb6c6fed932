#pragma once

#include "core/resource/ResourceFactory.h"

// The menu library's resource factory: menu screens (6000), texts (6001), sprites (6005), string tables
// (6006), localized string tables (6007), navigatable items (6031) and frame-rate displays (8006).
class CMenuLibResourceFactory final : public IRVResourceFactory {
public:
    int32_t Construct(const ResourceConstruction& construction, CResourceObject*& built) override;
};
