#pragma once

#include "platform/gpu/GlApi.h"
#include "platform/gpu/GpuTypes.h"

#include <span>

namespace platform {

// How GL stores and reads the pixels of one texture format; opaque formats read alpha as 1.
struct GlTextureLayout {
    GpuTextureFormat format;
    GLenum internalFormat;
    GLenum pixelFormat;
    GLenum pixelType;
    bool opaque;
};

// The formats the device offers, in its order.
std::span<const GlTextureLayout> GlTextureLayouts();
// Null for a format the device does not offer.
const GlTextureLayout* FindGlTextureLayout(const GpuTextureFormat& format);

} // namespace platform
