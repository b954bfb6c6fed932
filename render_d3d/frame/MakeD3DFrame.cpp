/*
 * Builds the hardware render frame over a GPU device created here on the window system's native
 * window; the frame takes the device over.
 */
#include "render_d3d/frame/MakeD3DFrame.h"

#include "platform/gpu/GpuDevice.h"
#include "platform/window/SdlWindowSystem.h"
#include "render_d3d/frame/D3DFrame.h"

std::unique_ptr<RenderFrame> MakeD3DFrame(platform::SdlWindowSystem& windows) {
    return std::make_unique<CD3DFrame>(std::make_unique<platform::GpuDevice>(windows.NativeWindow()));
}
