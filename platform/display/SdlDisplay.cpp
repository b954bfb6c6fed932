/*
 * Presents memory surfaces in an SDL window by uploading them to a texture and letting the
 * renderer scale it. Connect must come first, since the other set-up steps need its renderer; for
 * full screen, SetCooperation, SetMode and CreatePrimary follow in that order. Flip and Blit both
 * end in Show, where a failed step marks the display lost until RestoreAllSurfaces.
 */
#include "platform/display/SdlDisplay.h"

#include <SDL.h>

namespace platform {
namespace {

// Whatever is not one of the two 16-bit layouts counts as kXrgb8888; SDL's RGB888 also takes four
// bytes per pixel.
Uint32 SdlFormat(const PixelFormat& format) {
    if (format == kRgb565) {
        return SDL_PIXELFORMAT_RGB565;
    }
    if (format == kRgb555) {
        return SDL_PIXELFORMAT_RGB555;
    }
    return SDL_PIXELFORMAT_RGB888;
}

} // namespace

SdlDisplay::SdlDisplay(SDL_Window* window) : window_(window) {}

// The texture goes first because destroying a renderer frees its textures, after which texture_
// would dangle.
SdlDisplay::~SdlDisplay() {
    DropTexture();
    if (renderer_) {
        SDL_DestroyRenderer(renderer_);
    }
}

ScreenRect SdlDisplay::ClientArea() {
    ScreenRect area;
    if (window_) {
        SDL_GetWindowPosition(window_, &area.left, &area.top);
        SDL_GetWindowSize(window_, &area.width, &area.height);
    }
    return area;
}

bool SdlDisplay::Connect() {
    if (!window_) {
        return false;
    }
    // A repeated Connect keeps the renderer, and with it the texture made from it.
    if (!renderer_) {
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
    }
    return renderer_ != nullptr;
}

CooperationResult SdlDisplay::SetCooperation(bool fullScreen) {
    if (!window_ || !renderer_) {
        return CooperationResult::InvalidObject;
    }
    // Entering full screen is only noted here; the window changes in SetMode, when the size is
    // known. Leaving it happens at once.
    fullScreen_ = fullScreen;
    if (!fullScreen && SDL_SetWindowFullscreen(window_, 0) != 0) {
        return CooperationResult::Other;
    }
    return CooperationResult::Ok;
}

bool SdlDisplay::SetMode(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel) {
    // A set fullScreen_ also proves that window and renderer exist, since SetCooperation checks
    // both before setting it.
    if (!fullScreen_ || width < 1 || width > DisplaySurface::kLargestSide || height < 1 ||
        height > DisplaySurface::kLargestSide || (bitsPerPixel != 16 && bitsPerPixel != 32)) {
        return false;
    }
    // The monitor keeps its desktop resolution and the renderer scales with the shape kept: 640 x
    // 480 on 1920 x 1080 shows as 1440 x 1080 with bars at the sides.
    if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0 ||
        SDL_RenderSetLogicalSize(renderer_, width, height) != 0) {
        return false;
    }
    modeWidth_ = width;
    modeHeight_ = height;
    modeFormat_ = bitsPerPixel == 16 ? kRgb565 : kXrgb8888;
    return true;
}

bool SdlDisplay::CreatePrimary(bool flipChain, bool) {
    if (!renderer_ || flipChain != fullScreen_) {
        return false;
    }
    if (flipChain) {
        // Without an earlier SetMode the sizes are 0, so Create returns null and the call fails.
        chainBack_ = DisplaySurface::Create(modeWidth_, modeHeight_, modeFormat_);
        return chainBack_ != nullptr;
    }
    return true;
}

DisplaySurface* SdlDisplay::CreateOffscreen(std::int32_t width, std::int32_t height, bool) {
    if (!renderer_) {
        return nullptr;
    }
    // Replaces the previous offscreen surface, so pointers to that one become invalid.
    offscreen_ = DisplaySurface::Create(width, height, DesktopFormat());
    return offscreen_.get();
}

void SdlDisplay::Flip(bool waitForVerticalBlank) {
    if (chainBack_) {
        Show(*chainBack_, waitForVerticalBlank);
    }
}

void SdlDisplay::Blit(const DisplaySurface& source, const ScreenRect&) {
    // The renderer draws into the window's client area, which is the destination.
    Show(source, false);
}

void SdlDisplay::RestoreAllSurfaces() {
    DropTexture();
    lost_ = false;
}

void SdlDisplay::Show(const DisplaySurface& source, bool waitForVerticalBlank) {
    if (!renderer_ || lost_) {
        return;
    }
    const int vsync = waitForVerticalBlank ? 1 : 0;
    // vsync_ starts at -1, so the first call always sets it. A refusal is not a loss: vsync_ keeps
    // its old value and the next Show tries again.
    if (vsync != vsync_ && SDL_RenderSetVSync(renderer_, vsync) == 0) {
        vsync_ = vsync;
    }
    // The texture must match before the upload, which replaces all its pixels. Clearing comes
    // before the copy so that bars around a scaled picture hold no old content.
    if (!MatchTexture(source) || SDL_UpdateTexture(texture_, nullptr, source.Bits(), source.Pitch()) != 0 ||
        SDL_RenderClear(renderer_) != 0 || SDL_RenderCopy(renderer_, texture_, nullptr, nullptr) != 0) {
        lost_ = true;
        return;
    }
    SDL_RenderPresent(renderer_);
}

bool SdlDisplay::MatchTexture(const DisplaySurface& source) {
    // The texture is reused from frame to frame and made anew only when size or format changes.
    if (texture_ && textureWidth_ == source.Width() && textureHeight_ == source.Height() &&
        textureFormat_ == source.Format()) {
        return true;
    }
    DropTexture();
    texture_ = SDL_CreateTexture(renderer_, SdlFormat(source.Format()), SDL_TEXTUREACCESS_STREAMING,
                                 source.Width(), source.Height());
    if (!texture_) {
        return false;
    }
    textureWidth_ = source.Width();
    textureHeight_ = source.Height();
    textureFormat_ = source.Format();
    return true;
}

// Clearing the pointer makes a second call harmless and forces MatchTexture to create a new
// texture.
void SdlDisplay::DropTexture() {
    if (texture_) {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }
}

} // namespace platform
