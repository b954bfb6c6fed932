#pragma once

#include "graphics/engine/DisplaySetup.h"
#include "platform/display/HeadlessDisplay.h"
#include "render_soft/frame/SoftFrame.h"

#include <cstdint>
#include <cstring>
#include <memory>

// A software frame of the size on a headless display, as the graphics engine asks for it; display is left
// pointing at the display, which the engine owns.
inline RenderFrameParts MakeHeadlessSoftFrame(SoftFrameSize size, platform::HeadlessDisplay*& display) {
    auto owned = std::make_unique<platform::HeadlessDisplay>();
    display = owned.get();
    auto frame = std::make_unique<CSoftFrame>(size, *owned);
    return RenderFrameParts{std::move(owned), std::move(frame)};
}

// Pixel (x, y) of the display's screen, RGB565.
inline uint16_t ScreenPixel(const platform::HeadlessDisplay& display, int32_t x, int32_t y) {
    const platform::DisplaySurface* primary = display.Primary();
    uint16_t pixel = 0;
    std::memcpy(&pixel,
                primary->Bits() + static_cast<size_t>(y) * primary->Pitch() + 2 * static_cast<size_t>(x), 2);
    return pixel;
}
