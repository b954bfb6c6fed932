#pragma once

#include "core/stream/TextureUpload.h"
#include "foundation/math/ObjectTransform.h"
#include "foundation/math/Vector3.h"
#include "foundation/matrix44/Matrix44.h"
#include "graphics/BillboardQuad.h"
#include "graphics/SpriteDraw.h"
#include "platform/display/DisplaySurface.h"
#include "platform/window/WindowSystem.h"

#include <cstdint>
#include <string>

// The one object through which the system reaches the display. Each program links one implementation.
// Within a frame the calls come in this order: BeginFrame, ClearBackground, the submissions of the draw
// pass, the sprite submissions of the 2D pass, the camera upload (SetProjection, SetViewMatrix4x4,
// SetViewPoint, SetViewMatrix3x4), EndScene, Present. Submissions are projected with the camera uploaded
// in the frame before. Textures arrive through the texture upload, the received texels being copied.
class RenderFrame : public ITextureUpload {
public:
    // Written by SetViewPoint; every frame type keeps them as its two leading fields.
    Vector3 viewPosition{};
    Vector3 viewForward{};

    ~RenderFrame() override = default;

    // Sets up the display for the main window; 1 when it is ready, 0 when it failed. width and height are
    // the display size afterwards.
    virtual int32_t Init(platform::WindowSystem& window, int32_t width, int32_t height, int32_t bpp,
                         int32_t heapBytes, int32_t option, int32_t windowed, int32_t statistics) = 0;
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;

    // Opens a frame; invalidates everything AllocRenderHeap gave in the frame before.
    virtual void BeginFrame() = 0;
    virtual void ClearBackground(int32_t red, int32_t green, int32_t blue) = 0;

    virtual void SetProjection(float nearDistance, float farDistance, float fov) = 0;
    virtual void SetViewMatrix4x4(const Matrix44& view) = 0;
    // viewPosition = position, viewForward = forward normalised; up is not used.
    void SetViewPoint(Vector3 forward, Vector3 up, Vector3 position);
    virtual void SetViewMatrix3x4(const ObjectTransform& pose) = 0;
    // The last uploaded view and projection matrices.
    virtual const Matrix44& GetViewMatrix() const = 0;
    virtual const Matrix44& GetProjectionMatrix() const = 0;

    // count zero-filled quads valid until the next BeginFrame; null when the request is refused.
    virtual BillboardQuad* AllocRenderHeap(int32_t count) = 0;
    // Queues one quad; the caller may reuse it at once.
    virtual void SubmitBillboards(const BillboardQuad* quad) = 0;
    // Queues one image of the 2D pass, in the frame's form of sprites and glyphs; they are drawn over the
    // scene in submission order.
    virtual void SubmitSprite(const SpriteDraw& sprite) = 0;

    virtual void EndScene() = 0;
    // Draws the frame and shows it.
    virtual int32_t Present(int32_t waitForVerticalBlank) = 0;
    // The surface the movie streamer may write between two Presents; null before a successful Init.
    virtual platform::DisplaySurface* GetBackBuffer() = 0;
    // Put in front of movie file names.
    virtual const std::string& GetMediaFolder() const = 0;
};

// The frame of the process; null before one is made.
RenderFrame* GetRenderFrame();
// Frames install themselves when made and take themselves out when destroyed; tests may install a fake.
void SetRenderFrame(RenderFrame* frame);

// Set by the movie streamer after it has copied a movie frame into the back buffer: the next Present shows
// that picture instead of drawing the scene, and clears the flag.
extern int32_t MovieFrameDrawn;
