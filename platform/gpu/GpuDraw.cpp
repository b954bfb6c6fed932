/*
 * Turns the device's render states and draws into GL calls. The blending, depth-write, cull and
 * texture setters record the value in state_ and send it to GL at once, while the matrices and the
 * alpha test are recorded and reach the shader as uniforms when UseDrawState runs before a draw.
 * Draws copy their vertices into a stream buffer, then draw from the offset the copy returned.
 * Code that disturbs the GL state for its own use calls ApplyState afterwards, so state_ has to
 * stay the true record of what the caller asked for.
 */
#include "platform/gpu/GlApi.h"
#include "platform/gpu/GpuDevice.h"
#include "platform/gpu/GpuProgram.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

GLenum Factor(GpuBlendFactor factor) {
    switch (factor) {
    case GpuBlendFactor::Zero:
        return GL_ZERO;
    case GpuBlendFactor::One:
        return GL_ONE;
    case GpuBlendFactor::SourceAlpha:
        return GL_SRC_ALPHA;
    case GpuBlendFactor::InverseSourceAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    case GpuBlendFactor::InverseSourceColour:
        return GL_ONE_MINUS_SRC_COLOR;
    }
    // A value that matches no case falls back to GL_ONE.
    return GL_ONE;
}

// out = a b for row-major matrices.
void Multiply(float out[16], const float a[16], const float b[16]) {
    // The product is built apart from out because out may be one of the inputs: UseDrawState
    // multiplies matrix into itself.
    float product[16];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            product[4 * r + c] = a[4 * r] * b[c] + a[4 * r + 1] * b[4 + c] + a[4 * r + 2] * b[8 + c] +
                                 a[4 * r + 3] * b[12 + c];
        }
    }
    std::memcpy(out, product, sizeof product);
}

} // namespace

// Sends the recorded states to GL again. The matrices and the alpha test are absent because
// UseDrawState passes them as uniforms, and so are multisampling and the depth test, which state_
// does not hold.
void GpuDevice::ApplyState() {
    if (state_.blending) {
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
    glBlendFunc(Factor(state_.source), Factor(state_.destination));
    glDepthMask(state_.depthWrites ? GL_TRUE : GL_FALSE);
    ApplyCull();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, state_.texture ? state_.texture->name_ : 0);
    // Without a render target the framebuffer binding is left as it is.
    if (framebuffer_) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    }
}

void GpuDevice::SetAntialias(bool on) {
    if (on) {
        glEnable(GL_MULTISAMPLE);
    } else {
        glDisable(GL_MULTISAMPLE);
    }
}

void GpuDevice::SetBlending(bool on) {
    state_.blending = on;
    if (on) {
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
}

void GpuDevice::SetBlendFactors(GpuBlendFactor source, GpuBlendFactor destination) {
    state_.source = source;
    state_.destination = destination;
    glBlendFunc(Factor(source), Factor(destination));
}

void GpuDevice::SetDepthWrites(bool on) {
    state_.depthWrites = on;
    glDepthMask(on ? GL_TRUE : GL_FALSE);
}

void GpuDevice::ApplyCull() {
    // The target's rows run top to bottom in GL's window coordinates, so a triangle that runs clockwise on
    // screen is one GL counts as counter-clockwise, its front.
    if (state_.cull == GpuCullMode::None) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        // Cull modes name the winding that is dropped: Clockwise drops GL's front faces,
        // CounterClockwise its back faces.
        glCullFace(state_.cull == GpuCullMode::Clockwise ? GL_FRONT : GL_BACK);
    }
}

void GpuDevice::SetCullMode(GpuCullMode mode) {
    state_.cull = mode;
    ApplyCull();
}

// Core-profile GL has no fixed alpha test, so the values are only stored here; the fragment shader
// does the test from the next draw on.
void GpuDevice::SetAlphaTest(bool on, std::uint8_t reference) {
    state_.alphaTest = on;
    state_.alphaReference = reference;
}

void GpuDevice::SetTexture(const GpuTexture* texture) {
    // The pointer is kept, not owned, and ApplyState reads name_ through it later, so the texture
    // must stay alive while it is set.
    state_.texture = texture;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture ? texture->name_ : 0);
}

void GpuDevice::SetWorld(const float matrix[16]) {
    std::memcpy(state_.world, matrix, sizeof state_.world);
}

void GpuDevice::SetView(const float matrix[16]) {
    std::memcpy(state_.view, matrix, sizeof state_.view);
}

void GpuDevice::SetProjection(const float matrix[16]) {
    std::memcpy(state_.projection, matrix, sizeof state_.projection);
}

// Row vectors meet the matrices from left to right, so the order is world, view, projection. The
// product is worked out anew for each draw, which lets the three matrix setters just copy. The
// braces fill Uniforms in its declaration order, so a member added there must be added here in the
// same place.
void GpuDevice::UseDrawState(bool pretransformed) {
    float matrix[16];
    Multiply(matrix, state_.world, state_.view);
    Multiply(matrix, matrix, state_.projection);
    program_->Use({matrix, pretransformed, static_cast<float>(state_.viewport[0]),
                   static_cast<float>(state_.viewport[1]), static_cast<float>(state_.viewport[2]),
                   static_cast<float>(state_.viewport[3]), state_.texture != nullptr, true, state_.alphaTest,
                   static_cast<float>(state_.alphaReference)});
}

void GpuDevice::Clear(std::uint32_t colour, float depth, std::uint32_t stencil) {
    if (!framebuffer_) {
        return;
    }
    // glClear obeys the depth mask, so with depth writes off the old depth would survive; the
    // recorded setting is put back after the clear.
    glDepthMask(GL_TRUE);
    // Each byte becomes 0 .. 1: 0x00FF8000 gives red 1, green 128 / 255 = 0.502, blue 0 and alpha
    // 0.
    glClearColor(static_cast<float>((colour >> 16) & 0xFF) / 255.0f,
                 static_cast<float>((colour >> 8) & 0xFF) / 255.0f,
                 static_cast<float>(colour & 0xFF) / 255.0f, static_cast<float>(colour >> 24) / 255.0f);
    glClearDepth(depth);
    glClearStencil(static_cast<GLint>(stencil));
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glDepthMask(state_.depthWrites ? GL_TRUE : GL_FALSE);
}

void GpuDevice::DrawIndexed(GpuVertexBuffer& buffer, std::int32_t vertexCount, const std::uint16_t* indices,
                            std::int32_t indexCount) {
    // A locked buffer, an empty or oversized vertex range, or too few indices for one triangle
    // draws nothing. The capacity check bounds the copy out of vertices_ below.
    if (!program_ || buffer.IsLocked() || vertexCount < 1 || vertexCount > buffer.Capacity() || !indices ||
        indexCount < 3) {
        return;
    }
    UseDrawState(false);
    glBindVertexArray(buffer.array_);
    const std::size_t size = buffer.VertexSize();
    const std::size_t first =
        buffer.stream_.Write(buffer.vertices_.data(), size * static_cast<std::size_t>(vertexCount), size);
    // The index buffer binding belongs to the vertex array bound above.
    const std::size_t indexOffset = indexStream_->Write(
        indices, sizeof(std::uint16_t) * static_cast<std::size_t>(indexCount), sizeof(std::uint16_t));
    // The indices count from the caller's vertex 0, so the vertices' place in the stream is given
    // as a base vertex: with 24-byte vertices written at offset 240 it is 10, and index 3 fetches
    // vertex 13. This needs first to be a whole multiple of size.
    glDrawElementsBaseVertex(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT,
                             reinterpret_cast<const void*>(indexOffset), static_cast<GLint>(first / size));
}

void GpuDevice::DrawScreenStrip(const GpuScreenVertex* vertices, std::int32_t count) {
    if (!program_ || !vertices || count < 3) {
        return;
    }
    // Pre-transformed vertices skip the matrix in the shader; the viewport, texture and alpha test
    // still apply.
    UseDrawState(true);
    glBindVertexArray(screenArray_);
    const std::size_t offset = screenStream_->Write(
        vertices, sizeof(GpuScreenVertex) * static_cast<std::size_t>(count), sizeof(GpuScreenVertex));
    glDrawArrays(GL_TRIANGLE_STRIP, static_cast<GLint>(offset / sizeof(GpuScreenVertex)), count);
}

void GpuDevice::WriteBackBuffer(const DisplaySurface& surface) {
    if (!framebuffer_ || !(surface.Format() == kRgb565) || surface.Width() != width_ ||
        surface.Height() != height_) {
        return;
    }
    glBindTexture(GL_TEXTURE_2D, colourTarget_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
    // GL counts the row length in pixels and the pitch is in bytes, two per pixel: a pitch of 1280
    // gives 640. The zero set after the upload returns to rows as long as the image, which
    // DrawOverlay's upload counts on.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, surface.Pitch() / 2);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, surface.Bits());
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // The upload left colourTarget_ bound as the texture; this binds the caller's texture again.
    ApplyState();
    // A multisampled target takes the picture from the texture it resolves into.
    if (resolveFramebuffer_) {
        DrawTextureOver(colourTarget_, width_, height_, false);
    }
}

void GpuDevice::DrawOverlay(const DisplaySurface& surface) {
    if (!program_ || !(surface.Format() == kRgb565)) {
        return;
    }
    const std::int32_t w = surface.Width();
    const std::int32_t h = surface.Height();
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
            std::uint16_t pixel = 0;
            std::memcpy(&pixel, surface.Bits() + static_cast<std::size_t>(y) * surface.Pitch() + 2 * x, 2);
            std::uint8_t* texel = &texels[(static_cast<std::size_t>(y) * w + x) * 4];
            // Scales 5 and 6 bits to the full 0 .. 255, rounding down: 31 gives 255 and 16 gives
            // 16 * 255 / 31 = 131. Only a pixel of exactly 0 gets alpha 0, which the cutClear draw
            // then leaves out.
            texel[0] = static_cast<std::uint8_t>((pixel >> 11) * 255 / 31);
            texel[1] = static_cast<std::uint8_t>(((pixel >> 5) & 63) * 255 / 63);
            texel[2] = static_cast<std::uint8_t>((pixel & 31) * 255 / 31);
            texel[3] = pixel != 0 ? 255 : 0;
        }
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, overlayTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The storage is specified anew on each call, so the overlay may change size from one call to
    // the next.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    DrawTextureOver(overlayTexture_, w, h, true);
}

void GpuDevice::DrawTextureOver(unsigned texture, std::int32_t width, std::int32_t height, bool cutClear) {
    // Drawn opaque over everything; the states are put back after.
    const State saved = state_;
    state_.blending = false;
    state_.depthWrites = false;
    state_.cull = GpuCullMode::None;
    state_.texture = nullptr;
    ApplyState();
    // The texture comes as a bare GL name, which state_.texture cannot hold, so it is bound by
    // hand. This must follow ApplyState, which has just bound 0.
    glBindTexture(GL_TEXTURE_2D, texture);
    // The depth test is not part of State, so restoring saved would not bring it back; it is
    // switched on again by hand below.
    glDisable(GL_DEPTH_TEST);
    // Corners half a pixel out put every pixel centre on a texel centre.
    const float left = -0.5f;
    // At width 640 the quad runs from -0.5 to 639.5, so pixel 0 lies 0.5 / 640 of the way across,
    // the centre of texel 0.
    const float top = -0.5f;
    const float right = static_cast<float>(width) - 0.5f;
    const float bottom = static_cast<float>(height) - 0.5f;
    const GpuScreenVertex quad[4] = {{left, bottom, 0, 1, 0xFFFFFFFF, 0, 0, 1},
                                     {left, top, 0, 1, 0xFFFFFFFF, 0, 0, 0},
                                     {right, bottom, 0, 1, 0xFFFFFFFF, 0, 1, 1},
                                     {right, top, 0, 1, 0xFFFFFFFF, 0, 1, 0}};
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Modulation is off, so the texture's colours arrive unchanged. Reference 1 drops just alpha 0
    // when cutClear is set. The identity matrix merely fills the uniform, as pre-transformed
    // vertices do not use it.
    program_->Use({identity, true, static_cast<float>(state_.viewport[0]),
                   static_cast<float>(state_.viewport[1]), static_cast<float>(state_.viewport[2]),
                   static_cast<float>(state_.viewport[3]), true, false, cutClear, 1.0f});
    glBindVertexArray(screenArray_);
    const std::size_t offset = screenStream_->Write(quad, sizeof quad, sizeof(GpuScreenVertex));
    glDrawArrays(GL_TRIANGLE_STRIP, static_cast<GLint>(offset / sizeof(GpuScreenVertex)), 4);
    glEnable(GL_DEPTH_TEST);
    state_ = saved;
    ApplyState();
}

} // namespace platform
