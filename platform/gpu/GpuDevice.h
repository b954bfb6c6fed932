#pragma once

#include "platform/display/Display.h"
#include "platform/display/DisplaySurface.h"
#include "platform/gpu/GpuResources.h"
#include "platform/gpu/GpuTypes.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

struct SDL_Window;

namespace platform {

class GpuProgram;

// The hardware renderer's device over OpenGL 3.3 core on an SDL window that can carry a GL context
// (PrepareGpuWindows). It draws into a render target of its own (colour and depth) and shows it in the
// window. The target's pixel (0, 0) is its top-left corner, pixel centres lie on whole numbers and depth
// runs 0 (near) .. 1 (far), whatever GL's conventions; world, view and projection are row-vector matrices
// (p' = p M) and the projection maps view depth to 0 .. w. Depth is tested less-or-equal.
//
// Set-up runs in the order of the declarations below. The device's surfaces are lost when its full-screen
// window is minimised or hidden: each then reports lost until restored, which the cooperative-level test
// allows once the window is back. Main thread only.
class GpuDevice {
public:
    // window must outlive the device.
    explicit GpuDevice(SDL_Window* window);
    ~GpuDevice();
    GpuDevice(const GpuDevice&) = delete;
    GpuDevice& operator=(const GpuDevice&) = delete;

    // Bits per pixel of the desktop; the window's client area in screen coordinates.
    std::int32_t DesktopBitsPerPixel() const;
    ScreenRect ClientArea() const;

    // Makes the window's GL context; false when there is none.
    bool Connect();
    // Whether the context gives OpenGL 3.3 or later.
    bool CheckVersion() const;
    CooperationResult SetCooperation(bool fullScreen);
    // Full screen only: the mode width x height at 16, 24 or 32 bits per pixel, scaled to the screen.
    bool SetMode(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel);
    // What is shown on screen: the window's own buffers, with a flip chain in full screen. The antialiasing
    // hint of either surface makes the render target multisampled.
    bool CreatePrimary(bool flipChain, bool antialiasHint);
    // The render target's colour: 16 bits per pixel (RGB565) when asked for 16, else 32.
    bool CreateBackBuffer(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel,
                          bool antialiasHint);
    // Samples per pixel of the render target; 0 when it is not multisampled.
    std::int32_t BackBufferSamples() const { return samples_; }
    std::int32_t BackBufferBits() const { return backBufferBits_; }
    std::int32_t BackBufferWidth() const { return width_; }
    std::int32_t BackBufferHeight() const { return height_; }
    // The depth-buffer formats the device offers, in its order: 16 and 24 bits, and 32 bits of which 8 are
    // stencil. False when there is no context to ask.
    bool EnumerateDepthFormats(std::vector<GpuDepthFormat>& formats) const;
    // Fails for a format the device does not offer.
    bool CreateDepthBuffer(const GpuDepthFormat& format);
    bool AttachDepthBuffer();
    // The shaders and vertex layouts that draw.
    bool CreateRenderer();
    // The viewport within the render target, with its depth range.
    bool SetViewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, float minZ,
                     float maxZ);
    // Releases every device object and the context, and leaves full screen. Textures and vertex buffers
    // must be gone before.
    void Release();

    GpuTextureCaps TextureCaps() const;
    // The texture formats, in the device's order.
    static std::span<const GpuTextureFormat> TextureFormats();
    // Null when the size or format cannot be made.
    std::unique_ptr<GpuTexture> CreateTexture(std::int32_t width, std::int32_t height,
                                              const GpuTextureFormat& format);
    std::unique_ptr<GpuVertexBuffer> CreateVertexBuffer(GpuVertexFormat format, std::int32_t count);

    // Render states.
    // Antialiasing of a multisampled target: the samples of a pixel are rasterised apart when on.
    void SetAntialias(bool on);
    void SetBlending(bool on);
    void SetBlendFactors(GpuBlendFactor source, GpuBlendFactor destination);
    void SetDepthWrites(bool on);
    void SetCullMode(GpuCullMode mode);
    // Drops pixels whose alpha (0..255) is below reference.
    void SetAlphaTest(bool on, std::uint8_t reference);
    // The texture of stage 0: its colour modulates the vertex colour and its alpha replaces the vertex alpha
    // (the device's default alpha operation); null for none: the vertex colour and alpha as they are.
    void SetTexture(const GpuTexture* texture);
    void SetWorld(const float matrix[16]);
    void SetView(const float matrix[16]);
    void SetProjection(const float matrix[16]);

    // Clears the whole target to colour 0x00RRGGBB (alpha 0), depth and stencil, whatever the depth writes.
    void Clear(std::uint32_t colour, float depth, std::uint32_t stencil);
    // Triangles of vertices 0 .. vertexCount - 1 of the buffer (unlocked). Each index must lie below
    // vertexCount; the draw does not look through them.
    void DrawIndexed(GpuVertexBuffer& buffer, std::int32_t vertexCount, const std::uint16_t* indices,
                     std::int32_t indexCount);
    // A strip of pre-transformed vertices.
    void DrawScreenStrip(const GpuScreenVertex* vertices, std::int32_t count);
    // Replaces the target's colour by the surface's pixels (16-bit 565, of the target's size).
    void WriteBackBuffer(const DisplaySurface& surface);
    // Puts the surface's non-black pixels (16-bit 565) over the top-left corner of the target.
    void DrawOverlay(const DisplaySurface& surface);

    // Windowed: the target's top-left width x height pixels into the top-left corner of the client area.
    void Blit(std::int32_t width, std::int32_t height);
    // Full screen: the whole target scaled to the screen, after the next vertical blank when asked.
    void Flip(bool waitForVerticalBlank);

    bool IsPrimaryLost();
    bool IsDepthBufferLost();
    bool IsBackBufferLost();
    // Whether the surfaces can be restored now.
    bool TestCooperativeLevel() const;
    bool RestorePrimary();
    bool RestoreDepthBuffer();
    bool RestoreBackBuffer();

    // The target's colours as 0x00RRGGBB, top row first; waits for the drawing to finish.
    std::vector<std::uint32_t> ReadBackBuffer() const;
    // Waits until everything drawn so far is done.
    void Finish() const;

private:
    struct State {
        bool blending = false;
        GpuBlendFactor source = GpuBlendFactor::One;
        GpuBlendFactor destination = GpuBlendFactor::Zero;
        bool depthWrites = true;
        GpuCullMode cull = GpuCullMode::CounterClockwise;
        bool alphaTest = false;
        std::uint8_t alphaReference = 0;
        const GpuTexture* texture = nullptr;
        float world[16];
        float view[16];
        float projection[16];
        std::int32_t viewport[4];
    };

    void ApplyState();
    void ApplyCull();
    void UseDrawState(bool pretransformed);
    bool WindowAway() const;
    void NoteLoss();
    void ShowTarget(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                    std::int32_t sourceWidth, std::int32_t sourceHeight);
    void DeleteTarget();
    // The framebuffer holding the target's picture, resolved from its samples when it has them; the target
    // is left bound for drawing.
    unsigned ResolvedTarget() const;
    // Draws the texture's width x height texels one to one over the top-left corner of the target,
    // opaque; with cutClear, texels of alpha 0 are left out.
    void DrawTextureOver(unsigned texture, std::int32_t width, std::int32_t height, bool cutClear);

    SDL_Window* window_;
    void* context_ = nullptr;
    bool fullScreen_ = false;
    std::int32_t modeWidth_ = 0;
    std::int32_t modeHeight_ = 0;
    std::int32_t modeBits_ = 0;
    bool primary_ = false;
    bool primaryAntialiasHint_ = false;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::int32_t backBufferBits_ = 0;
    // The framebuffer drawn into; with samples_ it holds multisampleColour_ and resolves into
    // resolveFramebuffer_, which holds colourTarget_; else it holds colourTarget_ itself.
    unsigned framebuffer_ = 0;
    unsigned resolveFramebuffer_ = 0;
    unsigned multisampleColour_ = 0;
    std::int32_t samples_ = 0;
    unsigned colourTarget_ = 0;
    unsigned depthTarget_ = 0;
    std::int32_t depthBits_ = 0;
    std::unique_ptr<GpuProgram> program_;
    unsigned screenArray_ = 0;
    std::unique_ptr<GpuStreamBuffer> screenStream_;
    std::unique_ptr<GpuStreamBuffer> indexStream_;
    unsigned overlayTexture_ = 0;
    int swapInterval_ = -1;
    bool primaryLost_ = false;
    bool depthLost_ = false;
    bool backLost_ = false;
    State state_;
};

} // namespace platform
