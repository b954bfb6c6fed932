#pragma once

#include "platform/display/DisplaySurface.h"

#include <cstdint>

namespace platform {

// A rectangle in screen pixels.
struct ScreenRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Answers of SetCooperation.
enum class CooperationResult {
    Ok,
    InvalidObject,
    InvalidParams,
    OutOfMemory,
    WindowSubclassed,
    WindowAlreadySet,
    ExclusiveModeAlreadySet,
    Other,
};

// The display of the main window: a primary surface shown on screen and lockable back surfaces in memory,
// in a window or full screen. Set-up runs in the order of the declarations below; the surfaces it makes
// belong to the display and live as long as it does. Main thread only.
class Display {
public:
    virtual ~Display() = default;

    // The pixel format of surfaces that a window on the desktop gets.
    virtual PixelFormat DesktopFormat() = 0;
    // The main window's client area, in screen coordinates.
    virtual ScreenRect ClientArea() = 0;

    virtual bool Connect() = 0;
    virtual CooperationResult SetCooperation(bool fullScreen) = 0;
    // Full screen only: the mode shown, width x height at bitsPerPixel.
    virtual bool SetMode(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel) = 0;
    // The surface on screen; full screen with a flipping chain of one back buffer.
    virtual bool CreatePrimary(bool flipChain, bool antialiasHint) = 0;
    // Windowed: a surface of that size in the desktop format, shown with Blit. Null when it cannot be made.
    virtual DisplaySurface* CreateOffscreen(std::int32_t width, std::int32_t height, bool antialiasHint) = 0;
    // Full screen: the back buffer of the flipping chain, shown with Flip. Null without a chain.
    virtual DisplaySurface* FlipChainBackBuffer() = 0;

    // Shows the flipping chain's back buffer, after the next vertical blank when asked to wait.
    virtual void Flip(bool waitForVerticalBlank) = 0;
    // Copies the whole source into that rectangle of the screen; returns when it is done.
    virtual void Blit(const DisplaySurface& source, const ScreenRect& destination) = 0;
    // Whether the primary surface has lost its memory (another program took the screen).
    virtual bool IsPrimaryLost() = 0;
    virtual void RestoreAllSurfaces() = 0;
};

} // namespace platform
