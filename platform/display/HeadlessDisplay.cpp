/*
 * Plays a display in memory, so that set-up and presenting can be tested by reading back pixels,
 * counters and last arguments. SetCooperation chooses windowed or full screen, SetMode fixes the
 * full-screen size and format, and CreatePrimary then allocates to match. Flip copies the chain's
 * back buffer, and Blit a given surface, into the primary surface through one clipping copy.
 */
#include "platform/display/HeadlessDisplay.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// Copies source to (left, top) of dest, at most width x height pixels, clipped to dest; nothing when the
// formats differ.
void CopySurface(DisplaySurface& dest, std::int32_t left, std::int32_t top, const DisplaySurface& source,
                 std::int32_t width, std::int32_t height) {
    if (!(dest.Format() == source.Format())) {
        return;
    }
    // The edges are 64-bit so that left plus width cannot overflow. With left -10, a width of 100
    // and a dest 640 wide, x0 is 0 and x1 is 90.
    const std::int64_t x0 = std::max<std::int64_t>(left, 0);
    const std::int64_t y0 = std::max<std::int64_t>(top, 0);
    const std::int64_t x1 =
        std::min<std::int64_t>({std::int64_t{left} + std::min(width, source.Width()), dest.Width()});
    const std::int64_t y1 =
        std::min<std::int64_t>({std::int64_t{top} + std::min(height, source.Height()), dest.Height()});
    // Zero or negative extents end here too, before the difference becomes an unsigned size.
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    const std::size_t bytesPerPixel = static_cast<std::size_t>(dest.Format().bitsPerPixel / 8);
    const std::size_t lineBytes = static_cast<std::size_t>(x1 - x0) * bytesPerPixel;
    for (std::int64_t y = y0; y < y1; ++y) {
        // What is cut off at the left or top is skipped in the source as well: with left -10,
        // reading starts at source pixel 0 - (-10) = 10.
        const std::uint8_t* from = source.Bits() + static_cast<std::size_t>(y - top) * source.Pitch() +
                                   static_cast<std::size_t>(x0 - left) * bytesPerPixel;
        std::uint8_t* to = dest.Bits() + static_cast<std::size_t>(y) * dest.Pitch() +
                           static_cast<std::size_t>(x0) * bytesPerPixel;
        std::memcpy(to, from, lineBytes);
    }
}

} // namespace

HeadlessDisplay::HeadlessDisplay(HeadlessDisplayConfig config) : config_(config) {}

bool HeadlessDisplay::Connect() {
    return !Failing(Step::Connect);
}

CooperationResult HeadlessDisplay::SetCooperation(bool fullScreen) {
    // A refused request keeps the earlier choice of screen.
    if (cooperationAnswer_ == CooperationResult::Ok) {
        fullScreen_ = fullScreen;
    }
    return cooperationAnswer_;
}

bool HeadlessDisplay::SetMode(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel) {
    if (Failing(Step::Mode) || !fullScreen_ || width < 1 || width > DisplaySurface::kLargestSide ||
        height < 1 || height > DisplaySurface::kLargestSide) {
        return false;
    }
    if (bitsPerPixel == 16) {
        modeFormat_ = config_.sixteenBitModeFormat;
    } else if (bitsPerPixel == 32) {
        modeFormat_ = kXrgb8888;
    } else {
        return false;
    }
    // Refused calls return before this point, so the previous mode survives them.
    mode_ = ScreenRect{0, 0, width, height};
    modeBitsPerPixel_ = bitsPerPixel;
    return true;
}

bool HeadlessDisplay::CreatePrimary(bool flipChain, bool antialiasHint) {
    // A flip chain belongs to full screen and to nothing else, and full screen needs a SetMode
    // first for its size.
    if (Failing(Step::Primary) || flipChain != fullScreen_ || (fullScreen_ && !mode_)) {
        return false;
    }
    if (fullScreen_) {
        primary_ = DisplaySurface::Create(mode_->width, mode_->height, modeFormat_);
        chainBack_ = DisplaySurface::Create(mode_->width, mode_->height, modeFormat_);
    } else {
        primary_ = DisplaySurface::Create(config_.screenWidth, config_.screenHeight, config_.desktopFormat);
    }
    primaryHint_ = antialiasHint;
    return primary_ != nullptr;
}

DisplaySurface* HeadlessDisplay::FlipChainBackBuffer() {
    // Step::BackBuffer stands for both kinds of back surface, this one and the one of
    // CreateOffscreen. The display keeps ownership.
    return Failing(Step::BackBuffer) ? nullptr : chainBack_.get();
}

DisplaySurface* HeadlessDisplay::CreateOffscreen(std::int32_t width, std::int32_t height,
                                                 bool antialiasHint) {
    if (Failing(Step::BackBuffer) || !primary_) {
        return nullptr;
    }
    // This frees the previous offscreen surface, so pointers to it end here. It has the windowed
    // primary's format because CopySurface copies only between equal formats.
    offscreen_ = DisplaySurface::Create(width, height, config_.desktopFormat);
    offscreenHint_ = antialiasHint;
    return offscreen_.get();
}

void HeadlessDisplay::Flip(bool waitForVerticalBlank) {
    if (!chainBack_) {
        return;
    }
    ++flips_;
    lastFlipWaited_ = waitForVerticalBlank;
    CopySurface(*primary_, 0, 0, *chainBack_, chainBack_->Width(), chainBack_->Height());
}

void HeadlessDisplay::Blit(const DisplaySurface& source, const ScreenRect& destination) {
    if (!primary_) {
        return;
    }
    // The call is counted and its rectangle kept even when clipping or a format mismatch leaves
    // nothing to copy.
    ++blits_;
    lastBlit_ = destination;
    CopySurface(*primary_, destination.left, destination.top, source, destination.width, destination.height);
}

void HeadlessDisplay::RestoreAllSurfaces() {
    // Only the flag changes; the surfaces and their pixels stay as they were.
    lost_ = false;
    ++restores_;
}

} // namespace platform
