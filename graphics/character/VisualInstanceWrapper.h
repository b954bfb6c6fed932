#pragma once

#include "core/resource/ResourceObject.h"
#include "graphics/camera/Visual.h"
#include "graphics/character/VisualInstanceWrapperRecord.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Resource type 8003 (layout in VisualInstanceWrapperRecord.h): a visual drawn through the referenced
// instance, or nothing without one.
class CVisualInstanceWrapper final : public CResourceObject, public CVisual {
public:
    // Null with the reason when the record does not fit the image.
    static CVisualInstanceWrapper* Build(const ResourceConstruction& construction, std::string& error);

    explicit CVisualInstanceWrapper(uint32_t reference) : reference_(reference) {}

    void Link(const ResourceConstruction& construction) override;

    IVisualInstance* GetInstance() override { return instance_; }
    int32_t GetTypeCode() const override { return 0; }
    void Draw(const ObjectTransform& placement, int32_t a, float phase) override;

private:
    uint32_t reference_;
    IVisualInstance* instance_ = nullptr;
};
