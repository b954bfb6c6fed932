/*
 * Turns the display size into fixed-point projection factors and keeps the aspect values, while
 * interface queries go on to the graphics engine.
 */
#include "graphics/engine/Screen.h"

#include "graphics/engine/GraphicEngine.h"
#include "graphics/system3d/Truncate.h"

CScreen::CScreen(IRVGraphicSystem* engine) : engine_(engine) {
    SetAspect(50.0f);
}

int32_t CScreen::QueryInterface(uint32_t interfaceId, void** out) {
    return engine_->QueryInterface(interfaceId, out);
}

void CScreen::SetAspect(float aspect) {
    aspect_ = aspect;
    const float r = aspectBase_ / aspect;
    aspectRatioIndex_ = r >= 1.5f ? TruncateToInt32(r) : 0;
}

int32_t CScreen::SetMode(int32_t width, int32_t height, int32_t, int32_t narrow) {
    width_ = width;
    height_ = height;
    // Width 640 gives 640 x 4096 / 320 = 8192, or 6144 when narrow. The product is taken in 64
    // bits so that a large width can't overflow it.
    projectionX_ = static_cast<int32_t>(int64_t{width} * 4096 / 320);
    if (narrow != 0) {
        projectionX_ = TruncateToInt32(static_cast<float>(projectionX_) * 0.75f);
    }
    projectionY_ = height > 256 ? 9433 : 4716;
    return 1;
}
