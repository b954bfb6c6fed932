/*
 * Supplies the software renderer's frame, display and mesh surfaces, taking the native window as
 * it is when MakeProgramFrame is called, so the main window must have been created by then.
 */
#include "programs/ProgramFrame.h"

#include "platform/display/SdlDisplay.h"
#include "platform/window/SdlWindowSystem.h"
#include "render_soft/frame/SoftFrame.h"
#include "render_soft/surface/SoftSurfaceBuilder.h"

// The software builds: VARN5_SOFT_FRAME_SIZE names the internal frame-buffer size.
void PrepareProgramWindows(platform::SdlWindowSystem&) {}

RenderFrameParts MakeProgramFrame(platform::SdlWindowSystem& windows) {
    auto display = std::make_unique<platform::SdlDisplay>(windows.NativeWindow());
    // The frame is given the display by reference; moving the unique_ptr below leaves the display
    // at its address.
    auto frame = std::make_unique<CSoftFrame>(SoftFrameSize::VARN5_SOFT_FRAME_SIZE, *display);
    return RenderFrameParts(std::move(display), std::move(frame));
}

ISurfaceBuilder& ProgramSurfaces() {
    static CSoftSurfaceBuilder surfaces;
    return surfaces;
}
