/*
 * Ties each texture format on offer to the GL enums that store and upload it, in one constant
 * table that serves both listing and lookup.
 */
#include "platform/gpu/GlTextureLayout.h"

#include <array>

namespace platform {
namespace {

// GL_BGRA with a _REV type puts blue in the lowest bits, as the masks ending in 0x001F, 0x000F and
// 0xFF require.
constexpr std::array<GlTextureLayout, 5> kLayouts{{
    {{16, 0, 0xF800, 0x07E0, 0x001F}, GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, true},
    {{16, 0x8000, 0x7C00, 0x03E0, 0x001F}, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, false},
    {{16, 0xF000, 0x0F00, 0x00F0, 0x000F}, GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, false},
    {{32, 0xFF000000, 0xFF0000, 0xFF00, 0xFF}, GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, false},
    {{32, 0, 0xFF0000, 0xFF00, 0xFF}, GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, true},
}};

} // namespace

std::span<const GlTextureLayout> GlTextureLayouts() {
    return kLayouts;
}

const GlTextureLayout* FindGlTextureLayout(const GpuTextureFormat& format) {
    for (const GlTextureLayout& layout : kLayouts) {
        if (layout.format == format) {
            return &layout;
        }
    }
    return nullptr;
}

} // namespace platform
