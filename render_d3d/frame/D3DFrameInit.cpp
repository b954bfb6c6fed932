/*
 * Brings the frame from nothing to a working display and renderer, and takes it down again. Init
 * settles the size, depth and windowed state first, then SetUpDisplay creates the primary and back
 * buffer, and SetUpDevice adds the depth buffer, renderer, heap and vertex buffers, each step
 * building on the one before. A failed step in these two ends the process through FatalError, so
 * their code carries on without error returns. IsReady is the test the drawing code makes before
 * it touches the device.
 */
#include "foundation/util/AppSettings.h"
#include "graphics/GammaTables.h"
#include "graphics/RenderLanguageFile.h"
#include "platform/display/CooperationName.h"
#include "render_d3d/frame/D3DFrame.h"
#include "render_d3d/frame/FatalErrorReport.h"
#include "render_d3d/texture/D3DTexture.h"

#include <cstdlib>
#include <vector>

namespace {

constexpr uint8_t kAlphaReference = 8;

} // namespace

int32_t CD3DFrame::Init(platform::WindowSystem& window, int32_t width, int32_t height, int32_t bpp,
                        int32_t heapBytes, int32_t antialias, int32_t windowed, int32_t statistics) {
    LoadGammaTables();
    if (!ReadRenderLan(window, renderLanLines_)) {
        return 0;
    }
    window_ = &window;
    width_ = width;
    height_ = height;
    depth_ = bpp;
    windowed_ = windowed;
    statisticsEnabled_ = statistics;
    {
        // A mode value the settings do not give keeps the caller's. The one device serves whatever device
        // and driver they name.
        const CKNAppSettings settings("604");
        int32_t videoWidth = 0;
        int32_t videoHeight = 0;
        int32_t videoDepth = 0;
        settings.GetVideoMode(videoWidth, videoHeight, videoDepth);
        // Each value falls back on its own: settings of 1024, 0, 0 with a caller's 800, 600, 16
        // give 1024x600 at 16 bits.
        width_ = videoWidth != 0 ? videoWidth : width_;
        height_ = videoHeight != 0 ? videoHeight : height_;
        depth_ = videoDepth != 0 ? videoDepth : depth_;
        bool defaultDevice = false;
        bool settingsWindowed = false;
        settings.GetVideoFlags(antialiasHint_, defaultDevice, settingsWindowed);
        // Unlike the mode values this has no fallback: the settings replace the caller's windowed
        // argument in either case.
        windowed_ = settingsWindowed ? 1 : 0;
    }
    for (std::unique_ptr<CD3DTexture>& texture : textures_) {
        texture.reset();
    }
    // In a window the client area and the desktop depth override both the caller and the settings.
    // This must precede SetUpDisplay, which sizes the back buffer from these fields.
    if (windowed_) {
        const platform::ScreenRect client = device_->ClientArea();
        width_ = client.width;
        height_ = client.height;
        depth_ = device_->DesktopBitsPerPixel();
    }
    SetUpDisplay();
    SetUpDevice(heapBytes, antialias);
    mediaFolder_.clear();
    return 1;
}

void CD3DFrame::SetUpDisplay() {
    if (!device_->Connect()) {
        FatalError("Could not initialize DirectDraw");
    }
    if (windowed_) {
        if (device_->SetCooperation(false) != platform::CooperationResult::Ok) {
            FatalError("Could not set cooperative status for windowed mode");
        }
    } else {
        const platform::CooperationResult result = device_->SetCooperation(true);
        if (result != platform::CooperationResult::Ok) {
            window_->ShowCursor();
            window_->ShowMessageBox(platform::CooperationName(result), "Error!",
                                    platform::MessageBoxIcon::None);
            FatalError("Could not set cooperative status for fullscreen mode");
        }
        if (!device_->SetMode(width_, height_, depth_)) {
            FatalError("Could not set display mode");
        }
    }
    // The antialiasing hint goes on the surface drawn into: the flipping primary, or the windowed back
    // buffer.
    if (!device_->CreatePrimary(!windowed_, !windowed_ && antialiasHint_)) {
        FatalError("Could not create primary surface");
    }
    // IsReady answers false until this is set, and again after ReleaseAll clears it.
    hasPrimary_ = true;
    // The back buffer is the device's render target; the movie streamer writes its pictures into a 565
    // surface of the same size, which ClearBackground puts into the target.
    backBuffer_ = platform::DisplaySurface::Create(width_, height_, platform::kRgb565);
    if (!device_->CreateBackBuffer(width_, height_, depth_, windowed_ && antialiasHint_) || !backBuffer_) {
        FatalError(windowed_ ? "Could not create back buffer surface (windowed mode)"
                             : "Could not create back buffer surface");
    }
}

// Works like an enumeration callback: true asks for the next format, false stops. With a request
// of 16 bits and formats of 24, 16 and 32, the first is passed over, the second is copied into the
// request, and the third is not looked at. A null argument also stops.
bool CD3DFrame::ChooseZBufferFormat(const platform::GpuDepthFormat* format, ZBufferRequest* request) {
    if (!format || !request) {
        return false;
    }
    if (format->bits != request->format.bits) {
        return true;
    }
    request->format = *format;
    return false;
}

void CD3DFrame::SetUpDevice(int32_t heapBytes, int32_t antialias) {
    if (!device_->CheckVersion()) {
        FatalError("Could not get Direct3D7 interface");
    }
    const int32_t bits = device_->BackBufferBits();
    if (bits == 0) {
        FatalError("Could not get back buffer surface description");
    }
    // A request that matches no format stays as built, with the back buffer's depth: the creation decides.
    ZBufferRequest request{{bits, 0}};
    std::vector<platform::GpuDepthFormat> formats;
    if (!device_->EnumerateDepthFormats(formats)) {
        FatalError("Could not get valid z-buffer format");
    }
    for (const platform::GpuDepthFormat& format : formats) {
        if (!ChooseZBufferFormat(&format, &request)) {
            break;
        }
    }
    if (!device_->CreateDepthBuffer(request.format)) {
        FatalError("Could not create z-buffer");
    }
    // The depth buffer joins the back buffer before CreateRenderer, so the renderer is created on
    // a target that already has one.
    if (!device_->AttachDepthBuffer()) {
        FatalError("Could not attach z-buffer");
    }
    if (!device_->CreateRenderer()) {
        FatalError("Could create device");
    }
    if (!device_->SetViewport(0, 0, width_, height_, 0.0f, 1.0f)) {
        FatalError("Could not set viewport");
    }
    device_->SetAntialias(antialias != 0);
    // From here on EndScene, Present and UploadTexture do their work; without a heap they return
    // early.
    renderHeap_ = std::make_unique<C3DHeapManager>(heapBytes);
    renderHeap_->Reset();
    stopwatch_.Start();
    CreateVertexBuffers();
    device_->SetAlphaTest(true, kAlphaReference);
    device_->SetCullMode(platform::GpuCullMode::Clockwise);
    heapSize_ = heapBytes;
}

int32_t CD3DFrame::CreateVertexBuffers() {
    // The flags must not outlive the old buffers, or IsReady would take a new, unlocked buffer for
    // a locked one and skip its test. RestoreLostSurfaces also comes through here.
    g3BufferLocked_ = false;
    gt3BufferLocked_ = false;
    g3VertexBuffer_.reset();
    gt3VertexBuffer_.reset();
    g3VertexBuffer_ = device_->CreateVertexBuffer(platform::GpuVertexFormat::Colour, kVertexBufferSize);
    if (!g3VertexBuffer_) {
        FatalError("Could not create G3 vertex buffer");
    }
    gt3VertexBuffer_ = device_->CreateVertexBuffer(platform::GpuVertexFormat::Textured, kVertexBufferSize);
    if (!gt3VertexBuffer_) {
        FatalError("Could not create GT3 vertex buffer");
    }
    return 1;
}

bool CD3DFrame::BufferUsable(platform::GpuVertexBuffer* buffer, bool locked) {
    if (!buffer) {
        return false;
    }
    // A buffer the frame holds locked has its memory; any other must lock.
    if (locked) {
        return true;
    }
    // A trial lock shows whether the memory is still there. It is undone at once, so the caller's
    // lock flag stays true to the buffer.
    if (!buffer->Lock()) {
        return false;
    }
    buffer->Unlock();
    return true;
}

// The checks run from left to right and stop at the first failure. A call may lock and unlock both
// buffers, so it is more than a flag test.
bool CD3DFrame::IsReady() {
    return hasPrimary_ && !device_->IsPrimaryLost() && BufferUsable(g3VertexBuffer_.get(), g3BufferLocked_) &&
           BufferUsable(gt3VertexBuffer_.get(), gt3BufferLocked_);
}

void CD3DFrame::ReleaseAll() {
    for (std::unique_ptr<CD3DTexture>& texture : textures_) {
        texture.reset();
    }
    g3VertexBuffer_.reset();
    gt3VertexBuffer_.reset();
    g3BufferLocked_ = false;
    gt3BufferLocked_ = false;
    device_->Release();
    hasPrimary_ = false;
    backBuffer_.reset();
    // Empties the lists while the heap still exists, so that no list outlasts it.
    EmptyLists();
    renderHeap_.reset();
}

// Does not return. The device is released before the message appears, so the box does not have to
// compete with a full-screen display. Before Init has set window_, only the report is written.
// std::exit does not unwind the stack, so destructors of the callers' locals do not run.
void CD3DFrame::FatalError(const char* text) {
    ReleaseAll();
    if (window_) {
        window_->ShowFatalMessage(renderLanLines_[1], renderLanLines_[0], text);
    }
    WriteFatalReport(text);
    std::exit(platform::kFatalExitCode);
}
