/*
 * Draws a sprite frame as a screen-aligned quad whose size shrinks with depth. Build copies the
 * stored factors, Link fetches the sprite and the 3D system, and Draw projects the placement's
 * position, culls, picks the frame and submits the quad. The placement's rotation plays no part;
 * only the stored angle turns the quad.
 */
#include "graphics/effects/BillBoard.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/resource/Resolve.h"
#include "foundation/util/ObjectArena.h"
#include "graphics/RenderFrame.h"
#include "graphics/camera/Camera.h"
#include "graphics/effects/ScreenProjection.h"
#include "graphics/engine/GraphicsIds.h"
#include "graphics/sprite/Sprite.h"
#include "graphics/system2d/2DSystem.h"
#include "graphics/system3d/3DSystem.h"
#include "graphics/system3d/Truncate.h"

#include <algorithm>
#include <cmath>

void CBillBoardInstance::Draw(const ObjectTransform& placement, int32_t a, float phase) {
    board_->Draw(placement, a, phase);
}

CBillBoard* CBillBoard::Build(const ResourceConstruction& construction, std::string& error) {
    const ByteView r = construction.record;
    if (!r.Has(0, kBillBoardRecordSize)) {
        error = "billboard record outside the image";
        return nullptr;
    }
    return construction.arena->New<CBillBoard>(r.U32(kBillBoardSpriteOffset), r.F32(kBillBoardAngleOffset),
                                               r.F32(kBillBoardWidthFactorOffset),
                                               r.F32(kBillBoardHeightFactorOffset));
}

void CBillBoard::Link(const ResourceConstruction& construction) {
    sprite_ = ResolveAs<ISprite>(construction.resolver, spriteReference_, "CBillBoard sprite");
    system_ = GetInterfaceAs<IRV3DSystem>(GraphicEngineComponentId, System3DInterfaceId);
}

void CBillBoard::Draw(const ObjectTransform& placement, int32_t, float phase) {
    RenderFrame* frame = GetRenderFrame();
    // The camera is fetched on each draw, so a change of camera takes effect without linking
    // again.
    const I3DCamera* camera = system_ ? system_->GetCamera() : nullptr;
    if (!frame || !camera || !sprite_) {
        return;
    }
    // The quad is taken before the visibility tests; the early returns below leave it unsubmitted.
    BillboardQuad* quad = frame->AllocRenderHeap(1);
    if (!quad) {
        return;
    }
    const ScreenSize screen = GetScreenSize(system_->GetDisplay());
    ScreenPoint at;
    if (!ProjectToScreen(*frame, screen, placement.position, at)) {
        return;
    }
    const float s = static_cast<float>(camera->GetProjectionDistance()) / at.depth;
    // The factors are half extents for a screen 256 units high. At height 480 the unit is 1.875,
    // so a width factor of 16 at projection distance 320 and depth 640 gives hw = 1.875 * 16 * 0.5
    // = 15.
    const float unit = static_cast<float>(Get2DScreenSize().height) / 256.0f;
    const float hw = unit * widthFactor_ * s;
    const float hh = unit * heightFactor_ * s;
    // The margins of large stored factors pass the 32-bit range, so they are summed in 64 bits.
    const int64_t m = TruncateToInt32(std::max(hw, hh));
    // The side margin is half as wide again as the larger half extent: m = 15 gives 22 after
    // integer division.
    const int64_t mx = m * 3 / 2;
    // The negated form also rejects a NaN position.
    if (!(at.x >= static_cast<float>(-mx) && at.x < static_cast<float>(screen.width + mx) &&
          at.y >= static_cast<float>(-m) && at.y < static_cast<float>(screen.height + m))) {
        return;
    }
    const int32_t count = sprite_->GetFrameCount();
    // With 8 frames, phase 0.5 selects frame 4 and phase 1.0 gives 8, which is limited to 7. The
    // inner max keeps the upper bound from falling below the lower one when the sprite has no
    // frames.
    const int32_t index =
        std::clamp(TruncateToInt32(static_cast<float>(count) * phase), 0, std::max(count - 1, 0));
    const SpriteFrame* image = sprite_->GetFrame(index);
    if (!image) {
        return;
    }
    const float a = angle_ * 6.2831855f;
    const float c = std::cos(a);
    const float sn = std::sin(a);
    // Rotates the corners (-hw, +hh), (+hw, +hh), (-hw, -hh) and (+hw, -hh) about the projected
    // point, in that order. A quarter turn has c = 0 and sn = 1, which puts the first corner at
    // (-hh, -hw) from the centre.
    const float xs[4] = {at.x - c * hw - sn * hh, at.x + c * hw - sn * hh, at.x - c * hw + sn * hh,
                         at.x + c * hw + sn * hh};
    const float ys[4] = {at.y - sn * hw + c * hh, at.y + sn * hw + c * hh, at.y - sn * hw - c * hh,
                         at.y + sn * hw - c * hh};
    for (int corner = 0; corner < 4; ++corner) {
        quad->corners[corner] = {255, 255, 255, 255, xs[corner], ys[corner]};
    }
    quad->depth = at.depth;
    quad->textureId = image->GetTextureId();
    quad->blend = sprite_->GetAttribute();
    frame->SubmitBillboards(quad);
}
