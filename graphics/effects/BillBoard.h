#pragma once

#include "core/resource/ResourceObject.h"
#include "graphics/camera/Visual.h"
#include "graphics/effects/BillBoardRecord.h"

#include <cstddef>
#include <cstdint>
#include <string>

class CBillBoard;
class IRV3DSystem;
class ISprite;

class CBillBoardInstance final : public IVisualInstance {
public:
    explicit CBillBoardInstance(CBillBoard* board) : board_(board) {}

    void Draw(const ObjectTransform& placement, int32_t a, float phase) override;
    int32_t GetKind() const override { return 0; }

private:
    CBillBoard* board_;
};

// Resource type 7700 (layout in BillBoardRecord.h). Drawing submits one camera-facing quad at the placement's
// position showing the sprite frame the phase selects.
class CBillBoard final : public CResourceObject, public CVisual {
public:
    // Null with the reason when the record does not fit the image.
    static CBillBoard* Build(const ResourceConstruction& construction, std::string& error);

    CBillBoard(uint32_t spriteReference, float angle, float widthFactor, float heightFactor)
        : spriteReference_(spriteReference), angle_(angle), widthFactor_(widthFactor),
          heightFactor_(heightFactor), instance_(this) {}

    // Resolves the sprite and takes the 3D system.
    void Link(const ResourceConstruction& construction) override;

    IVisualInstance* GetInstance() override { return &instance_; }
    int32_t GetTypeCode() const override { return 0; }
    // a is not used; frame = trunc(frame count x phase), limited to the frames. Nothing is drawn for a point
    // behind the camera, out of the ordering table's depth or off the screen by more than the quad's size.
    void Draw(const ObjectTransform& placement, int32_t a, float phase) override;

private:
    uint32_t spriteReference_;
    float angle_;
    float widthFactor_;
    float heightFactor_;
    CBillBoardInstance instance_;
    ISprite* sprite_ = nullptr;
    IRV3DSystem* system_ = nullptr;
};
