#include "programs/ProgramFrame.h"

#include "platform/gpu/GpuWindows.h"
#include "platform/window/SdlWindowSystem.h"
#include "render_d3d/frame/MakeD3DFrame.h"
#include "render_d3d/surface/D3DSurfaceBuilder.h"

// The hardware build: the frame draws through the GPU layer on the main window.
void PrepareProgramWindows(platform::SdlWindowSystem& windows) {
    platform::PrepareGpuWindows(windows);
}

RenderFrameParts MakeProgramFrame(platform::SdlWindowSystem& windows) {
    return MakeD3DFrame(windows);
}

ISurfaceBuilder& ProgramSurfaces() {
    static CD3DSurfaceBuilder surfaces;
    return surfaces;
}
