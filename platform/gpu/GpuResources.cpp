/*
 * Uploads images into GL textures and keeps the CPU-side memory that vertices are written to. A
 * texture takes over a GL name when constructed and deletes it when destroyed, so both classes
 * need the device's context current up to their end. A vertex buffer sizes its stream buffer and
 * its CPU copy alike.
 */
#include "platform/gpu/GpuResources.h"

#include "platform/gpu/GlApi.h"
#include "platform/gpu/GlTextureLayout.h"

namespace platform {

GpuTexture::GpuTexture(unsigned name, std::int32_t width, std::int32_t height, const GpuTextureFormat& format)
    : name_(name), width_(width), height_(height), format_(format) {}

GpuTexture::~GpuTexture() {
    glDeleteTextures(1, &name_);
}

bool GpuTexture::Load(const GpuImage& image) {
    const GlTextureLayout* layout = FindGlTextureLayout(format_);
    if (!layout || !(image.Format() == format_) || image.Width() != width_ || image.Height() != height_) {
        return false;
    }
    ForgetGlErrors();
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, name_);
    // Rows are read without padding; at GL's default alignment of 4, a 16-bit image 3 pixels wide
    // would have its 6-byte rows read as 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, layout->pixelFormat, layout->pixelType,
                    image.Bits());
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    return glGetError() == GL_NO_ERROR;
}

// format_ has to be initialised first because VertexSize() reads it here: 100 textured vertices
// give 2400 bytes.
GpuVertexBuffer::GpuVertexBuffer(GpuVertexFormat format, std::int32_t capacity)
    : format_(format), capacity_(capacity),
      stream_(GL_ARRAY_BUFFER, VertexSize() * static_cast<std::size_t>(capacity)),
      vertices_(VertexSize() * static_cast<std::size_t>(capacity)) {
    glGenVertexArrays(1, &array_);
}

GpuVertexBuffer::~GpuVertexBuffer() {
    glDeleteVertexArrays(1, &array_);
}

std::size_t GpuVertexBuffer::VertexSize() const {
    return format_ == GpuVertexFormat::Colour ? sizeof(GpuColourVertex) : sizeof(GpuTexturedVertex);
}

void* GpuVertexBuffer::Lock() {
    if (locked_) {
        return nullptr;
    }
    locked_ = true;
    return vertices_.data();
}

} // namespace platform
