#pragma once

#include "core/resource/ResourceFactory.h"

// The high-level graphics library's resource factory. It keeps the library's place in the factory order;
// its resource types come with the characters, transformations and animated values.
class CHighLvlGfxResourceFactory final : public IRVResourceFactory {
public:
    int32_t Construct(const ResourceConstruction&, CResourceObject*&) override { return 0; }
};
