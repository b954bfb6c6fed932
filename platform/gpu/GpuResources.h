#pragma once

#include "platform/gpu/GpuImage.h"
#include "platform/gpu/GpuStreamBuffer.h"
#include "platform/gpu/GpuTypes.h"

#include <cstdint>
#include <vector>

namespace platform {

// A texture of the device, filtered linearly and clamped at its edges. Made by GpuDevice::CreateTexture;
// must be gone before the device is released.
class GpuTexture {
public:
    ~GpuTexture();
    GpuTexture(const GpuTexture&) = delete;
    GpuTexture& operator=(const GpuTexture&) = delete;

    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    const GpuTextureFormat& Format() const { return format_; }

    // Copies the image into the texture; false when its size or format differs from the texture's.
    bool Load(const GpuImage& image);

private:
    friend class GpuDevice;
    GpuTexture(unsigned name, std::int32_t width, std::int32_t height, const GpuTextureFormat& format);

    unsigned name_;
    std::int32_t width_;
    std::int32_t height_;
    GpuTextureFormat format_;
};

// A write-only vertex buffer in ordinary memory. Lock gives its vertices with their content discarded; a
// draw streams the vertices written since into the GL buffer behind it. Made by
// GpuDevice::CreateVertexBuffer; must be gone before the device is released.
class GpuVertexBuffer {
public:
    ~GpuVertexBuffer();
    GpuVertexBuffer(const GpuVertexBuffer&) = delete;
    GpuVertexBuffer& operator=(const GpuVertexBuffer&) = delete;

    GpuVertexFormat Format() const { return format_; }
    std::int32_t Capacity() const { return capacity_; }

    // Null while it is locked already.
    void* Lock();
    void Unlock() { locked_ = false; }
    bool IsLocked() const { return locked_; }

private:
    friend class GpuDevice;
    GpuVertexBuffer(GpuVertexFormat format, std::int32_t capacity);
    std::size_t VertexSize() const;

    GpuVertexFormat format_;
    std::int32_t capacity_;
    unsigned array_ = 0;
    GpuStreamBuffer stream_;
    std::vector<std::uint8_t> vertices_;
    bool locked_ = false;
};

} // namespace platform
