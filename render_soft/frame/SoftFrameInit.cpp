#include "render_soft/frame/SoftFrame.h"

#include "foundation/util/AppSettings.h"
#include "foundation/util/Trace.h"
#include "graphics/GammaTables.h"
#include "graphics/ReadTextLine.h"
#include "platform/Files.h"
#include "platform/display/CooperationName.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

namespace {

constexpr const char* kLanguageFileName = "Render.lan";
// Room of one text of "Render.lan"; longer lines are cut.
constexpr size_t kLanguageTextLength = 511;
constexpr int32_t kFullScreenWidth = 640;
constexpr int32_t kFullScreenHeight = 480;

// The fatal-error report of the software frame: shows nothing, leaves a trace, fails Init.
int32_t Report(const char* text) {
    TraceFormat("CSoftFrame::Init: %s\n", text);
    return 0;
}

std::FILE* OpenLanguageFile() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    if (error) {
        return nullptr;
    }
    const std::optional<std::filesystem::path> path = platform::FindInFolder(folder, kLanguageFileName);
    return path ? std::fopen(path->c_str(), "r") : nullptr;
}

} // namespace

int32_t CSoftFrame::Init(platform::WindowSystem& window, int32_t width, int32_t height, int32_t bpp,
                         int32_t heapBytes, int32_t option, int32_t windowed, int32_t statistics) {
    LoadGammaTables();
    if (!ReadRenderLan(window)) {
        return 0;
    }
    mediaFolder_.clear();
    width_ = width;
    height_ = height;
    windowed_ = windowed;
    statistics_ = statistics;
    bpp_ = bpp;

    {
        const CKNAppSettings settings("604");
        settings.GetVideoMode(width_, height_, bpp_);
        width_ = kFullScreenWidth;
        height_ = kFullScreenHeight;
        bool antialias = false;
        bool defaultDevice = false;
        bool settingsWindowed = false;
        settings.GetVideoFlags(antialias, defaultDevice, settingsWindowed);
        if (!defaultDevice) {
            return Report("the settings name a video device or driver, which the software builds cannot use");
        }
        option = antialias ? 1 : 0;
        windowed_ = settingsWindowed ? 1 : 0;
    }

    if (windowed_) {
        const platform::ScreenRect client = display_.ClientArea();
        width_ = client.width;
        height_ = client.height;
        bpp_ = display_.DesktopFormat().bitsPerPixel;
    }
    if (SetUpDisplay(window, heapBytes, option) == 0) {
        return 0;
    }
    timer_.Start();
    return 1;
}

bool CSoftFrame::ReadRenderLan(platform::WindowSystem& window) {
    std::FILE* file = OpenLanguageFile();
    if (file == nullptr) {
        window.ShowMessageBox("Could not open Render.lan", "Error!");
        return false;
    }
    // A line missing at the end of the file repeats the one before it; an empty file gives empty texts.
    char line[kTextLineBytes] = {};
    for (std::string* text : {&errorCaption_, &errorText_, &errorLine3_}) {
        ReadTextLine(file, line);
        text->assign(line, std::min(std::strlen(line), kLanguageTextLength));
    }
    std::fclose(file);
    return true;
}

int32_t CSoftFrame::SetUpDisplay(platform::WindowSystem& window, int32_t heapBytes, int32_t option) {
    if (!display_.Connect()) {
        return Report("Could not initialize DirectDraw");
    }
    if (windowed_) {
        if (display_.SetCooperation(false) != platform::CooperationResult::Ok) {
            return Report("Could not set cooperative status for windowed mode");
        }
    } else {
        const platform::CooperationResult result = display_.SetCooperation(true);
        if (result != platform::CooperationResult::Ok) {
            window.ShowMessageBox(platform::CooperationName(result), "Error!");
            return Report("Could not set cooperative status for fullscreen mode");
        }
        if (!display_.SetMode(width_, height_, bpp_)) {
            return Report("Could not set display mode");
        }
    }
    if (!display_.CreatePrimary(!windowed_, !windowed_ && option != 0)) {
        return Report("Could not create primary surface");
    }
    renderHeap_ = std::make_unique<C3DHeapManager>(heapBytes);
    renderHeap_->Reset();
    if (windowed_) {
        backBuffer_ = display_.CreateOffscreen(width_, height_, option != 0);
        if (backBuffer_ == nullptr) {
            return Report("Could not create back buffer surface (windowed mode)");
        }
    } else {
        backBuffer_ = display_.FlipChainBackBuffer();
        if (backBuffer_ == nullptr) {
            return Report("Could not create back buffer surface");
        }
    }
    return 1;
}
