/*
 * Keeps the process-wide frame pointer, which it does not own, and stores the camera position and
 * normalised view direction.
 */
#include "graphics/RenderFrame.h"

namespace {

RenderFrame* currentFrame = nullptr;

} // namespace

int32_t MovieFrameDrawn = 0;

void RenderFrame::SetViewPoint(Vector3 forward, Vector3, Vector3 position) {
    viewPosition = position;
    Vector3Normalize(viewForward, forward);
}

RenderFrame* GetRenderFrame() {
    return currentFrame;
}

void SetRenderFrame(RenderFrame* frame) {
    currentFrame = frame;
}
