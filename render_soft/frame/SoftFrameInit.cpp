/*
 * Brings the software frame's display up. Init loads the gamma tables and the message lines, lets
 * the settings override what the caller passed, and leaves the display steps to SetUpDisplay.
 * Those steps depend on each other: connection, cooperation, mode, primary surface, then back
 * buffer. A step that fails ends in Report, whose 0 becomes Init's result.
 */
#include "render_soft/frame/SoftFrame.h"

#include "foundation/util/AppSettings.h"
#include "foundation/util/Trace.h"
#include "graphics/GammaTables.h"
#include "graphics/RenderLanguageFile.h"
#include "platform/display/CooperationName.h"

namespace {

constexpr int32_t kFullScreenWidth = 640;
constexpr int32_t kFullScreenHeight = 480;

} // namespace

int32_t CSoftFrame::Init(platform::WindowSystem& window, int32_t width, int32_t height, int32_t bpp,
                         int32_t heapBytes, int32_t option, int32_t windowed, int32_t statistics) {
    LoadGammaTables();
    RenderLanLines lines;
    // Read before anything that can fail through Report, which shows these lines in its box.
    if (!ReadRenderLan(window, lines)) {
        return 0;
    }
    errorCaption_ = lines[0];
    errorText_ = lines[1];
    errorLine3_ = lines[2];
    mediaFolder_.clear();
    width_ = width;
    height_ = height;
    windowed_ = windowed;
    statistics_ = statistics;
    bpp_ = bpp;

    {
        // A depth the settings do not give (no settings file, or one the reader refused) keeps the caller's.
        const CKNAppSettings settings("604");
        int32_t videoDepth = 0;
        // Only the depth survives from this call: width and height are overwritten just below.
        settings.GetVideoMode(width_, height_, videoDepth);
        // With bpp 16, a settings depth of 32 gives 32, and a depth of 0 leaves 16.
        bpp_ = videoDepth != 0 ? videoDepth : bpp_;
        // Full screen is 640 x 480 whatever the caller or the settings say; in a window the client
        // area replaces it further down.
        width_ = kFullScreenWidth;
        height_ = kFullScreenHeight;
        bool antialias = false;
        bool defaultDevice = false;
        bool settingsWindowed = false;
        settings.GetVideoFlags(antialias, defaultDevice, settingsWindowed);
        if (!defaultDevice) {
            return Report(window,
                          "The settings name a video device or driver, which the software builds cannot use");
        }
        // From here option means antialiasing. The caller's option and windowed values are both
        // discarded.
        option = antialias ? 1 : 0;
        windowed_ = settingsWindowed ? 1 : 0;
    }

    // A window cannot choose its own mode, so size and depth follow the client area and the
    // desktop.
    if (windowed_) {
        const platform::ScreenRect client = display_.ClientArea();
        width_ = client.width;
        height_ = client.height;
        bpp_ = display_.DesktopFormat().bitsPerPixel;
    }
    if (SetUpDisplay(window, heapBytes, option) == 0) {
        return 0;
    }
    // Started only after a complete set-up; DrawStatistics measures its first ten frames from
    // here.
    timer_.Start();
    return 1;
}

// Returns 0 so that a failing step can report and leave in one statement. It uses the stored
// message lines, so Init must have read them.
int32_t CSoftFrame::Report(platform::WindowSystem& window, const char* text) {
    TraceFormat("CSoftFrame::Init: %s\n", text);
    window.ShowFatalMessage(errorText_, errorCaption_, text);
    return 0;
}

int32_t CSoftFrame::SetUpDisplay(platform::WindowSystem& window, int32_t heapBytes, int32_t option) {
    if (!display_.Connect()) {
        return Report(window, "Could not initialize DirectDraw");
    }
    if (windowed_) {
        if (display_.SetCooperation(false) != platform::CooperationResult::Ok) {
            return Report(window, "Could not set cooperative status for windowed mode");
        }
    } else {
        // The mode is changed only after full-screen cooperation was granted. A refusal shows two
        // boxes: the name of the result first, then the fatal one from Report.
        const platform::CooperationResult result = display_.SetCooperation(true);
        if (result != platform::CooperationResult::Ok) {
            window.ShowCursor();
            window.ShowMessageBox(platform::CooperationName(result), "Error!",
                                  platform::MessageBoxIcon::None);
            return Report(window, "Could not set cooperative status for fullscreen mode");
        }
        if (!display_.SetMode(width_, height_, bpp_)) {
            return Report(window, "Could not set display mode");
        }
    }
    // The back buffer decides the arguments: full screen takes it from the primary's flip chain
    // below, while a window creates its own and passes the antialias choice there instead.
    if (!display_.CreatePrimary(!windowed_, !windowed_ && option != 0)) {
        return Report(window, "Could not create primary surface");
    }
    // Until this point AllocRenderHeap refuses every request and BeginFrame skips the reset.
    renderHeap_ = std::make_unique<C3DHeapManager>(heapBytes);
    renderHeap_->Reset();
    if (windowed_) {
        backBuffer_ = display_.CreateOffscreen(width_, height_, option != 0);
        if (backBuffer_ == nullptr) {
            return Report(window, "Could not create back buffer surface (windowed mode)");
        }
    } else {
        // The display hands this surface out from its flip chain, so nothing is created here; null
        // still fails the set-up.
        backBuffer_ = display_.FlipChainBackBuffer();
        if (backBuffer_ == nullptr) {
            return Report(window, "Could not create back buffer surface");
        }
    }
    return 1;
}
