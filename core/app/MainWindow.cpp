/*
 * Chooses a client size from the stored video settings, makes the window with it, and shows it
 * only once the processor check has passed. The size helper leaves a usable pair on every path, so
 * bad settings never stop the window from being made.
 */
#include "core/app/MainWindow.h"

#include "foundation/util/AppSettings.h"
#include "foundation/util/Trace.h"

namespace {

constexpr int kDefaultClientWidth = 640;
constexpr int kDefaultClientHeight = 480;
// Larger windowed sizes in the settings are taken as corrupt.
constexpr int kLargestClientSide = 16384;

void ReadClientSize(int& width, int& height) {
    width = kDefaultClientWidth;
    height = kDefaultClientHeight;
    CKNAppSettings settings("604");
    bool fsaa = false;
    bool useDefaultDevice = false;
    bool windowed = false;
    settings.GetVideoFlags(fsaa, useDefaultDevice, windowed);
    // The stored mode counts only for a window on a device other than the default; otherwise the
    // defaults set above stand.
    if (!windowed || useDefaultDevice) {
        return;
    }
    int32_t videoWidth = 0;
    int32_t videoHeight = 0;
    int32_t videoDepth = 0;
    settings.GetVideoMode(videoWidth, videoHeight, videoDepth);
    // Both sides must lie in 1..16384, or the pair is dropped as a whole: 800x0 gives 640x480, not
    // 800x480.
    if (videoWidth < 1 || videoWidth > kLargestClientSide || videoHeight < 1 ||
        videoHeight > kLargestClientSide) {
        TraceFormat("CreateMainWindow: windowed size %dx%d refused, using %dx%d\n", videoWidth, videoHeight,
                    kDefaultClientWidth, kDefaultClientHeight);
        return;
    }
    width = videoWidth;
    height = videoHeight;
}

} // namespace

bool CreateMainWindow(platform::WindowSystem& windows, SpanPathCheck hasSpanPath) {
    platform::MainWindowSpec spec{"VARN5", "Varn5", 0, 0};
    ReadClientSize(spec.clientWidth, spec.clientHeight);
    if (!windows.CreateMainWindow(spec)) {
        return false;
    }
    if (!hasSpanPath()) {
        windows.ShowMessageBox("No MMX support found, exiting application.", "Error",
                               platform::MessageBoxIcon::None);
        return false;
    }
    windows.ShowMainWindow();
    windows.HideCursor();
    return true;
}
