#pragma once

#include "platform/display/DisplaySurface.h"

#include <cstdint>
#include <string_view>

namespace platform {

// White text with a transparent background, written into a display surface with a small bitmap font of
// our own: 5 x 7 glyphs of printable ASCII in cells of 6 x 8 pixels. Holds the surface locked while it
// lives; nothing is written when the lock fails.
class SurfaceText {
public:
    static constexpr std::int32_t kCellWidth = 6;
    static constexpr std::int32_t kCellHeight = 8;

    explicit SurfaceText(DisplaySurface& surface);
    ~SurfaceText();
    SurfaceText(const SurfaceText&) = delete;
    SurfaceText& operator=(const SurfaceText&) = delete;

    bool IsReady() const { return lock_.bits != nullptr; }

    // Draws text with its top-left corner at (x, y); pixels outside the surface are left out. A character
    // without a glyph leaves an empty cell.
    void Write(std::int32_t x, std::int32_t y, std::string_view text);

private:
    void Plot(std::int64_t x, std::int64_t y);

    DisplaySurface& surface_;
    SurfaceLock lock_;
    std::uint32_t white_ = 0;
};

} // namespace platform
