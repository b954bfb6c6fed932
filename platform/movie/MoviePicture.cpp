/*
 * Scales a decoded picture into a rectangle of a 16-bit surface. Copy checks the rectangle,
 * converts into a buffer of its own and then copies row by row, so a failed conversion leaves the
 * target untouched. The scaler and the buffer are kept for the next frame.
 */
#include "platform/movie/MoviePicture.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

#include <cstring>

namespace platform {
namespace {

constexpr std::int64_t kBytesPerPixel = 2;
// Lines of the conversion buffer start on this boundary; the scaler may write this far past a line.
constexpr std::int64_t kLineAlignment = 64;

// Subtracting the sizes avoids overflow in x + width: on a target 640 wide, a rectangle 320 wide
// may start at 320 at most.
bool Inside(const MovieTarget& target, const MovieRect& rect) {
    return target.bits && target.width > 0 && target.height > 0 &&
           std::int64_t{target.pitch} >= kBytesPerPixel * target.width && rect.width > 0 && rect.height > 0 &&
           rect.x >= 0 && rect.y >= 0 && rect.x <= target.width - rect.width &&
           rect.y <= target.height - rect.height;
}

} // namespace

MoviePicture::~MoviePicture() {
    sws_freeContext(scaler_);
    av_free(scratch_);
}

bool MoviePicture::Reserve(std::size_t bytes) {
    if (bytes <= scratchSize_) {
        return true;
    }
    // The old contents are not kept, since each conversion fills the buffer anew.
    av_free(scratch_);
    scratch_ = static_cast<std::uint8_t*>(av_malloc(bytes));
    scratchSize_ = scratch_ ? bytes : 0;
    return scratch_ != nullptr;
}

bool MoviePicture::Copy(const AVFrame& picture, const MovieTarget& target, const MovieRect& rect) {
    if (!Inside(target, rect) || target.type == MovieSurfaceType::Unsupported || picture.width <= 0 ||
        picture.height <= 0) {
        return false;
    }
    const AVPixelFormat layout =
        target.type == MovieSurfaceType::Rgb555 ? AV_PIX_FMT_RGB555LE : AV_PIX_FMT_RGB565LE;
    // Returns the same scaler while sizes and formats stay equal, and otherwise replaces it.
    scaler_ = sws_getCachedContext(scaler_, picture.width, picture.height,
                                   static_cast<AVPixelFormat>(picture.format), rect.width, rect.height,
                                   layout, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler_) {
        return false;
    }
    // Rounds up to the boundary: 100 pixels are 200 bytes and take a line of 256.
    const std::int64_t line =
        (kBytesPerPixel * rect.width + kLineAlignment - 1) / kLineAlignment * kLineAlignment;
    // The extra line leaves room for writes past the end of the last row.
    if (!Reserve(static_cast<std::size_t>(line * (rect.height + 1)))) {
        return false;
    }
    std::uint8_t* planes[4] = {scratch_, nullptr, nullptr, nullptr};
    int strides[4] = {static_cast<int>(line), 0, 0, 0};
    if (sws_scale(scaler_, picture.data, picture.linesize, 0, picture.height, planes, strides) !=
        rect.height) {
        return false;
    }
    const auto rowBytes = static_cast<std::size_t>(kBytesPerPixel * rect.width);
    for (std::int32_t row = 0; row < rect.height; ++row) {
        std::uint8_t* to =
            target.bits + std::int64_t{target.pitch} * (rect.y + row) + kBytesPerPixel * rect.x;
        // Copies only the pixels of the rectangle, so neighbouring pixels and pitch padding keep
        // their values.
        std::memcpy(to, scratch_ + line * row, rowBytes);
    }
    return true;
}

} // namespace platform
