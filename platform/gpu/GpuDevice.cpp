/*
 * Renders into an offscreen framebuffer with OpenGL and copies the finished picture to an SDL
 * window. Set-up builds up in order: Connect, SetCooperation, SetMode for full screen,
 * CreatePrimary, CreateBackBuffer, CreateDepthBuffer, AttachDepthBuffer, CreateRenderer; steps
 * refuse when what they need is absent. Flip and Blit both present through ShowTarget, which first
 * resolves a multisampled target. Surface loss is only a set of flags, raised while a full-screen
 * window is minimised or hidden and cleared by the Restore methods.
 */
#include "platform/gpu/GpuDevice.h"

#include "platform/gpu/GlApi.h"
#include "platform/gpu/GlTextureLayout.h"
#include "platform/gpu/GpuProgram.h"

#include <SDL.h>

#include <algorithm>
#include <array>

namespace platform {
namespace {

constexpr std::array<GpuDepthFormat, 3> kDepthFormats{{{16, 0}, {24, 0}, {32, 8}}};
// Samples per pixel of an antialiased target, when the device has that many.
constexpr GLint kAntialiasSamples = 4;

// Room for the streamed indices and pre-transformed vertices of several draws before a segment turns over.
constexpr std::size_t kIndexSegmentBytes = 64 * 1024;
constexpr std::size_t kScreenSegmentBytes = 256 * sizeof(GpuScreenVertex);

constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

GLenum DepthStorage(const GpuDepthFormat& format) {
    switch (format.bits) {
    case 16:
        return GL_DEPTH_COMPONENT16;
    case 24:
        return GL_DEPTH_COMPONENT24;
    // Of the formats in kDepthFormats only the 32-bit one is left: 24 bits of depth and 8 of
    // stencil in one word.
    default:
        return GL_DEPTH24_STENCIL8;
    }
}

// GL leaves value alone when it rejects a query, so an unknown limit reads as 0 and the size
// checks built on it refuse.
GLint Limit(GLenum which) {
    GLint value = 0;
    glGetIntegerv(which, &value);
    return value;
}

} // namespace

// Only fills state_, because no GL call is possible until Connect has made a context.
GpuDevice::GpuDevice(SDL_Window* window) : window_(window) {
    std::copy(std::begin(kIdentity), std::end(kIdentity), state_.world);
    std::copy(std::begin(kIdentity), std::end(kIdentity), state_.view);
    std::copy(std::begin(kIdentity), std::end(kIdentity), state_.projection);
    std::fill(std::begin(state_.viewport), std::end(state_.viewport), 0);
}

GpuDevice::~GpuDevice() {
    Release();
}

std::int32_t GpuDevice::DesktopBitsPerPixel() const {
    SDL_DisplayMode mode;
    // SDL reports a failed lookup as a negative index, which max turns into display 0.
    const int display = window_ ? std::max(SDL_GetWindowDisplayIndex(window_), 0) : 0;
    if (SDL_GetDesktopDisplayMode(display, &mode) != 0) {
        return 32;
    }
    // Counts the bytes a pixel occupies, not its used bits: a format with 24 colour bits in four
    // bytes gives 32.
    return static_cast<std::int32_t>(SDL_BYTESPERPIXEL(mode.format)) * 8;
}

ScreenRect GpuDevice::ClientArea() const {
    ScreenRect area;
    if (window_) {
        SDL_GetWindowPosition(window_, &area.left, &area.top);
        SDL_GetWindowSize(window_, &area.width, &area.height);
    }
    return area;
}

bool GpuDevice::Connect() {
    if (!window_) {
        return false;
    }
    // A repeated Connect keeps the context and the objects in it, and only makes it current again.
    if (!context_) {
        context_ = SDL_GL_CreateContext(window_);
    }
    if (!context_ || SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) != 0) {
        return false;
    }
    glDisable(GL_DITHER);
    glEnable(GL_DEPTH_TEST);
    // Equal depth passes, so geometry drawn again at the same depth replaces what is there.
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CCW);
    ApplyState();
    return true;
}

bool GpuDevice::CheckVersion() const {
    if (!context_) {
        return false;
    }
    // Contexts before 3.0 do not know this query, so Limit gives 0 and they fail. The minor number
    // matters only for major 3: 3.2 fails, while 4.0 passes.
    const GLint major = Limit(GL_MAJOR_VERSION);
    return major > 3 || (major == 3 && Limit(GL_MINOR_VERSION) >= 3);
}

CooperationResult GpuDevice::SetCooperation(bool fullScreen) {
    if (!context_) {
        return CooperationResult::InvalidObject;
    }
    // The choice is stored before SDL is asked, so it holds even when leaving full screen fails.
    // Entering full screen waits for SetMode.
    fullScreen_ = fullScreen;
    if (!fullScreen && SDL_SetWindowFullscreen(window_, 0) != 0) {
        return CooperationResult::Other;
    }
    return CooperationResult::Ok;
}

bool GpuDevice::SetMode(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel) {
    if (!fullScreen_ || width < 1 || width > GpuImage::kLargestSide || height < 1 ||
        height > GpuImage::kLargestSide || (bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32)) {
        return false;
    }
    // The window takes the desktop's size whatever mode is asked for; Flip scales the back buffer
    // to fit it.
    if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        return false;
    }
    modeWidth_ = width;
    modeHeight_ = height;
    modeBits_ = bitsPerPixel;
    return true;
}

bool GpuDevice::CreatePrimary(bool flipChain, bool antialiasHint) {
    // Nothing is allocated, since the window's own framebuffer serves as the primary. A refused
    // call also withdraws an earlier primary, which makes CreateBackBuffer refuse.
    primary_ = context_ && flipChain == fullScreen_;
    // Kept for CreateBackBuffer, which antialiases when either this hint or its own is set.
    primaryAntialiasHint_ = primary_ && antialiasHint;
    return primary_;
}

bool GpuDevice::CreateBackBuffer(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel,
                                 bool antialiasHint) {
    // An error left by earlier calls would make the check at the end reject a good target.
    ForgetGlErrors();
    // The size must fit both limits because a multisampled target has a renderbuffer beside the
    // texture.
    const GLint largest = std::min(Limit(GL_MAX_TEXTURE_SIZE), Limit(GL_MAX_RENDERBUFFER_SIZE));
    if (!primary_ || width < 1 || height < 1 || width > largest || height > largest) {
        return false;
    }
    // This drops the depth buffer too, as its size and sample count must match the colour target.
    // CreateDepthBuffer and AttachDepthBuffer therefore have to follow each CreateBackBuffer.
    DeleteTarget();
    // Any depth but 16 gets RGBA8 and is recorded as 32, so a request for 24 ends as 32.
    const bool sixteen = bitsPerPixel == 16;
    const GLenum colourFormat = sixteen ? GL_RGB565 : GL_RGBA8;
    glGenTextures(1, &colourTarget_);
    glBindTexture(GL_TEXTURE_2D, colourTarget_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // The null pointer reserves storage without filling it; the contents are undefined until
    // something is drawn.
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(colourFormat), width, height, 0,
                 sixteen ? GL_RGB : GL_RGBA, sixteen ? GL_UNSIGNED_SHORT_5_6_5 : GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &resolveFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colourTarget_, 0);
    // A multisampled target draws into renderbuffers of its own and is resolved into the texture when its
    // picture is shown or read; a plain one draws into the texture.
    samples_ =
        antialiasHint || primaryAntialiasHint_ ? std::min(kAntialiasSamples, Limit(GL_MAX_SAMPLES)) : 0;
    // One sample is no antialiasing, so it takes the plain path like 0.
    if (samples_ > 1) {
        glGenRenderbuffers(1, &multisampleColour_);
        glBindRenderbuffer(GL_RENDERBUFFER, multisampleColour_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, colourFormat, width, height);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, multisampleColour_);
    } else {
        samples_ = 0;
        // The framebuffer holding the texture becomes the one drawn to. Zeroing
        // resolveFramebuffer_ tells ResolvedTarget that there is nothing to resolve, and keeps one
        // object from being held under two names.
        framebuffer_ = resolveFramebuffer_;
        resolveFramebuffer_ = 0;
    }
    ApplyState();
    // On failure DeleteTarget leaves the size at 0; the real size is stored only once the target
    // is known to be good.
    if (glGetError() != GL_NO_ERROR) {
        DeleteTarget();
        return false;
    }
    width_ = width;
    height_ = height;
    backBufferBits_ = sixteen ? 16 : 32;
    return true;
}

bool GpuDevice::EnumerateDepthFormats(std::vector<GpuDepthFormat>& formats) const {
    if (!context_) {
        return false;
    }
    formats.assign(kDepthFormats.begin(), kDepthFormats.end());
    return true;
}

bool GpuDevice::CreateDepthBuffer(const GpuDepthFormat& format) {
    ForgetGlErrors();
    if (!framebuffer_ ||
        std::find(kDepthFormats.begin(), kDepthFormats.end(), format) == kDepthFormats.end()) {
        return false;
    }
    // The replacement takes no part in drawing until AttachDepthBuffer is called.
    if (depthTarget_) {
        glDeleteRenderbuffers(1, &depthTarget_);
    }
    glGenRenderbuffers(1, &depthTarget_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthTarget_);
    // The sample count must equal that of the colour buffer or the framebuffer is incomplete; a
    // count of 0 gives ordinary storage.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, DepthStorage(format), width_, height_);
    depthBits_ = format.bits;
    return glGetError() == GL_NO_ERROR;
}

bool GpuDevice::AttachDepthBuffer() {
    if (!framebuffer_ || !depthTarget_) {
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // The 32-bit format holds stencil as well and has to be attached to both points at once; the
    // others have depth only.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER,
                              depthBits_ == 32 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                              GL_RENDERBUFFER, depthTarget_);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

bool GpuDevice::CreateRenderer() {
    ForgetGlErrors();
    if (!framebuffer_ || !depthTarget_) {
        return false;
    }
    program_ = GpuProgram::Create();
    if (!program_) {
        return false;
    }
    glGenVertexArrays(1, &screenArray_);
    glGenTextures(1, &overlayTexture_);
    // The array is bound before the streams are made because the index buffer binding is part of
    // it. The attribute calls below record whichever buffer is bound to GL_ARRAY_BUFFER at that
    // moment, which has to be the one of screenStream_.
    glBindVertexArray(screenArray_);
    indexStream_ = std::make_unique<GpuStreamBuffer>(GL_ELEMENT_ARRAY_BUFFER, kIndexSegmentBytes);
    screenStream_ = std::make_unique<GpuStreamBuffer>(GL_ARRAY_BUFFER, kScreenSegmentBytes);
    // With a buffer bound, GL takes the pointer argument as a byte offset into it.
    const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(GpuScreenVertex), at(0));
    glEnableVertexAttribArray(1);
    // GL_BGRA reads the four bytes as blue, green, red, alpha, and GL_TRUE scales 0 to 255 down to
    // 0 to 1. On a little-endian machine 0xFFFF0000 is thus opaque red.
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuScreenVertex),
                          at(offsetof(GpuScreenVertex, diffuse)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(GpuScreenVertex),
                          at(offsetof(GpuScreenVertex, u)));
    glBindTexture(GL_TEXTURE_2D, overlayTexture_);
    // The default minifying filter expects mipmaps, and a texture without them would count as
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    ApplyState();
    return glGetError() == GL_NO_ERROR;
}

bool GpuDevice::SetViewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                            float minZ, float maxZ) {
    // Subtracting keeps the edge test from overflowing as x + width could: in a target 640 wide, x
    // 600 with width 41 fails because 600 > 599. The depth test is written as a negated "in range"
    // so that NaN is refused too.
    if (!program_ || x < 0 || y < 0 || width < 1 || height < 1 || x > width_ - width ||
        y > height_ - height || !(minZ >= 0.0f && minZ <= maxZ && maxZ <= 1.0f)) {
        return false;
    }
    state_.viewport[0] = x;
    state_.viewport[1] = y;
    state_.viewport[2] = width;
    state_.viewport[3] = height;
    // No vertical flip is needed, because ShowTarget puts the target's row 0 at the top of the
    // window.
    glViewport(x, y, width, height);
    glDepthRange(minZ, maxZ);
    return true;
}

void GpuDevice::DeleteTarget() {
    // Names are zeroed after deletion, so DeleteTarget may run on a partly built target or twice
    // in a row.
    for (unsigned* framebuffer : {&framebuffer_, &resolveFramebuffer_}) {
        if (*framebuffer) {
            glDeleteFramebuffers(1, framebuffer);
            *framebuffer = 0;
        }
    }
    if (multisampleColour_) {
        glDeleteRenderbuffers(1, &multisampleColour_);
        multisampleColour_ = 0;
    }
    samples_ = 0;
    if (colourTarget_) {
        glDeleteTextures(1, &colourTarget_);
        colourTarget_ = 0;
    }
    if (depthTarget_) {
        glDeleteRenderbuffers(1, &depthTarget_);
        depthTarget_ = 0;
    }
    // A size of 0 makes SetViewport refuse until there is a new target.
    width_ = 0;
    height_ = 0;
    backBufferBits_ = 0;
}

void GpuDevice::Release() {
    if (context_) {
        // GL objects have to go while their context still exists, so the program, streams and
        // target are freed before the context is deleted.
        program_.reset();
        screenStream_.reset();
        indexStream_.reset();
        // GL ignores the name 0, so this also works when CreateRenderer never ran.
        glDeleteVertexArrays(1, &screenArray_);
        glDeleteTextures(1, &overlayTexture_);
        screenArray_ = overlayTexture_ = 0;
        DeleteTarget();
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
        context_ = nullptr;
    }
    if (fullScreen_ && window_) {
        SDL_SetWindowFullscreen(window_, 0);
    }
    fullScreen_ = false;
    primary_ = false;
    primaryAntialiasHint_ = false;
    primaryLost_ = depthLost_ = backLost_ = false;
    // -1 matches neither 0 nor 1, so the first Flip or Blit in a new context sets the swap
    // interval afresh.
    swapInterval_ = -1;
}

GpuTextureCaps GpuDevice::TextureCaps() const {
    GpuTextureCaps caps;
    if (context_) {
        caps.maxWidth = caps.maxHeight = Limit(GL_MAX_TEXTURE_SIZE);
    }
    return caps;
}

std::span<const GpuTextureFormat> GpuDevice::TextureFormats() {
    // Built on the first call and kept for the life of the program, so the returned span stays
    // valid.
    static const auto formats = [] {
        std::array<GpuTextureFormat, 5> all{};
        const std::span<const GlTextureLayout> layouts = GlTextureLayouts();
        static_assert(std::tuple_size_v<decltype(all)> == 5);
        for (std::size_t i = 0; i < all.size() && i < layouts.size(); ++i) {
            all[i] = layouts[i].format;
        }
        return all;
    }();
    return formats;
}

std::unique_ptr<GpuTexture> GpuDevice::CreateTexture(std::int32_t width, std::int32_t height,
                                                     const GpuTextureFormat& format) {
    const GlTextureLayout* layout = FindGlTextureLayout(format);
    // Without a context the limit is 0, which refuses every size before any further GL call.
    const GLint largest = context_ ? Limit(GL_MAX_TEXTURE_SIZE) : 0;
    if (!layout || width < 1 || height < 1 || width > largest || height > largest) {
        return nullptr;
    }
    ForgetGlErrors();
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Opaque formats read alpha as 1 whatever is stored. The 32-bit format without an alpha mask
    // needs this, since its unused byte lands in the alpha channel of GL_RGBA8.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, layout->opaque ? GL_ONE : GL_ALPHA);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(layout->internalFormat), width, height, 0,
                 layout->pixelFormat, layout->pixelType, nullptr);
    // The name gets its owner before the error check, so the failure path does not return with a
    // bare GL name.
    std::unique_ptr<GpuTexture> texture(new GpuTexture(name, width, height, format));
    // The new texture took over the current binding, so the device state is applied again; errors
    // from that count in the check below.
    ApplyState();
    if (glGetError() != GL_NO_ERROR) {
        return nullptr;
    }
    return texture;
}

std::unique_ptr<GpuVertexBuffer> GpuDevice::CreateVertexBuffer(GpuVertexFormat format, std::int32_t count) {
    if (!program_ || count < 1 || count > 65536) {
        return nullptr;
    }
    ForgetGlErrors();
    std::unique_ptr<GpuVertexBuffer> vertices(new GpuVertexBuffer(format, count));
    // The array comes first, then the buffer: each attribute call stores the current buffer in the
    // current array.
    glBindVertexArray(vertices->array_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices->stream_.Name());
    const bool textured = format == GpuVertexFormat::Textured;
    const GLsizei stride = textured ? sizeof(GpuTexturedVertex) : sizeof(GpuColourVertex);
    const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(0));
    glEnableVertexAttribArray(1);
    // The colour offset of GpuColourVertex is used for both formats, so GpuTexturedVertex must
    // keep diffuse at the same place.
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          at(offsetof(GpuColourVertex, diffuse)));
    if (textured) {
        // In colour-only arrays attribute 2 stays disabled, and GL supplies one constant value for
        // all vertices.
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(GpuTexturedVertex, u)));
    }
    if (glGetError() != GL_NO_ERROR) {
        return nullptr;
    }
    return vertices;
}

void GpuDevice::ShowTarget(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                           std::int32_t sourceWidth, std::int32_t sourceHeight) {
    int drawableWidth = 0;
    int drawableHeight = 0;
    SDL_GL_GetDrawableSize(window_, &drawableWidth, &drawableHeight);
    // Resolving changes both framebuffer bindings, so it has to come before the window is bound
    // for drawing.
    const unsigned picture = ResolvedTarget();
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Only the part of the window that the target does not cover needs clearing.
    if (x > 0 || y > 0 || x + width < drawableWidth || y + height < drawableHeight) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // The target's top row goes to the top of the window, whose rows GL counts from the bottom.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, picture);
    // Swapped vertical edges do the flip: with y 0 and height 1080 in a window 1080 high, source
    // row 0 lands at the upper edge 1080 and the last row at 0.
    glBlitFramebuffer(0, 0, sourceWidth, sourceHeight, x, drawableHeight - y, x + width,
                      drawableHeight - y - height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    SDL_GL_SwapWindow(window_);
    // Later draws must go to the offscreen target again and not to the window.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

void GpuDevice::Blit(std::int32_t width, std::int32_t height) {
    if (!framebuffer_) {
        return;
    }
    // Windowed pictures do not wait for the vertical blank. If SDL refuses, swapInterval_ keeps
    // its value and the next call tries again.
    if (swapInterval_ != 0 && SDL_GL_SetSwapInterval(0) == 0) {
        swapInterval_ = 0;
    }
    // Source and destination get the same clamped size, so nothing is scaled; a client area larger
    // than the target stays black beyond it.
    const std::int32_t w = std::clamp(width, 0, width_);
    const std::int32_t h = std::clamp(height, 0, height_);
    ShowTarget(0, 0, w, h, w, h);
}

void GpuDevice::Flip(bool waitForVerticalBlank) {
    if (!framebuffer_) {
        return;
    }
    const int interval = waitForVerticalBlank ? 1 : 0;
    if (swapInterval_ != interval && SDL_GL_SetSwapInterval(interval) == 0) {
        swapInterval_ = interval;
    }
    int drawableWidth = 0;
    int drawableHeight = 0;
    SDL_GL_GetDrawableSize(window_, &drawableWidth, &drawableHeight);
    // The mode fills the screen as far as its shape allows, centred.
    const double scale =
        std::min(static_cast<double>(drawableWidth) / width_, static_cast<double>(drawableHeight) / height_);
    // For 640 x 480 on 1920 x 1080 the scale is min(3, 2.25) = 2.25, which gives 1440 x 1080 with
    // 240 columns free on each side.
    const auto w = static_cast<std::int32_t>(width_ * scale);
    const auto h = static_cast<std::int32_t>(height_ * scale);
    ShowTarget((drawableWidth - w) / 2, (drawableHeight - h) / 2, w, h, width_, height_);
}

// Returns the framebuffer that holds a single-sample picture, copying it there first when the
// target is multisampled.
unsigned GpuDevice::ResolvedTarget() const {
    if (!resolveFramebuffer_) {
        return framebuffer_;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
    // GL demands equal rectangles when it resolves samples, so scaling has to wait for the second
    // copy in ShowTarget.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Only the draw binding is put back; callers bind the read framebuffer themselves.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
    return resolveFramebuffer_;
}

// A minimised window matters in full screen only; in windowed mode nothing counts as lost.
bool GpuDevice::WindowAway() const {
    return fullScreen_ && (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

void GpuDevice::NoteLoss() {
    if (primary_ && WindowAway()) {
        // The flags stay set after the window comes back, until each Restore method clears its
        // own. Because the loss is noticed only when asked for, an absence between two queries
        // goes unseen.
        primaryLost_ = depthLost_ = backLost_ = true;
    }
}

bool GpuDevice::IsPrimaryLost() {
    NoteLoss();
    return primaryLost_;
}

bool GpuDevice::IsDepthBufferLost() {
    NoteLoss();
    return depthLost_;
}

bool GpuDevice::IsBackBufferLost() {
    NoteLoss();
    return backLost_;
}

// True when restoring can succeed: there is a context and the window is not away.
bool GpuDevice::TestCooperativeLevel() const {
    return context_ && !WindowAway();
}

bool GpuDevice::RestorePrimary() {
    if (!TestCooperativeLevel()) {
        return false;
    }
    // The GL object was kept, so clearing the flag is all there is to do. While the window is away
    // this is refused, as the next query would raise the flag again.
    primaryLost_ = false;
    return true;
}

bool GpuDevice::RestoreDepthBuffer() {
    if (!TestCooperativeLevel()) {
        return false;
    }
    depthLost_ = false;
    return true;
}

bool GpuDevice::RestoreBackBuffer() {
    if (!TestCooperativeLevel()) {
        return false;
    }
    // The flag says nothing about the pixels: nothing is redrawn or cleared here.
    backLost_ = false;
    return true;
}

std::vector<std::uint32_t> GpuDevice::ReadBackBuffer() const {
    std::vector<std::uint32_t> colours;
    if (!framebuffer_) {
        return colours;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    // The argument is evaluated first, so this binding replaces the one ResolvedTarget leaves for
    // reading.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, ResolvedTarget());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Reading begins at row 0, the row shown at the top of the window, so the result runs from top
    // to bottom. Four-byte pixels leave no padding between rows.
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    colours.resize(bytes.size() / 4);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // Packs red, green and blue as 0x00RRGGBB and drops alpha: bytes 0x12, 0x34, 0x56 become
        // 0x00123456.
        colours[i] =
            std::uint32_t{bytes[4 * i]} << 16 | std::uint32_t{bytes[4 * i + 1]} << 8 | bytes[4 * i + 2];
    }
    return colours;
}

void GpuDevice::Finish() const {
    if (context_) {
        // Blocks until GL has carried out all commands given so far.
        glFinish();
    }
}

} // namespace platform
