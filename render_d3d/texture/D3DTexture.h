#pragma once

#include "graphics/BlendMode.h"
#include "platform/gpu/GpuImage.h"
#include "platform/gpu/GpuResources.h"

#include <cstdint>
#include <memory>

class C3DSurface;
class CD3DFrame;
class CD3DTexture;

// An opaque textured surface queued on its texture (mode always Opaque).
struct OpaqueGT3Record {
    const C3DSurface* surface;
    float world[16];
    float t;
    int32_t keyA;
    int32_t keyB;
    BlendMode mode;
    OpaqueGT3Record* next;
};

// A sprite or text character of the 2D pass: the part [uLeft, uRight] x [vTop, vBottom] of the texture,
// (uRight - uLeft) x w by (vBottom - vTop) x h pixels with its top-left corner at (x, y). Colours are
// 0xAARRGGBB; overBrightColour is added in a second pass when overBright is set.
struct SpriteRecord {
    BlendMode mode;
    int32_t x;
    int32_t y;
    int32_t w;
    int32_t h;
    float vTop;
    float vBottom;
    float uLeft;
    float uRight;
    uint32_t diffuse;
    int32_t overBright;
    uint32_t overBrightColour;
    SpriteRecord* next;
    CD3DTexture* texture;
};

// The hardware texture of one texture id. It keeps the converted image for reloading, and queues the opaque
// textured surfaces that use it, so that EndScene draws them texture by texture: pure translations of
// single-sided surfaces share vertex batches, the others are drawn one by one.
class CD3DTexture {
public:
    // Vertices and indices of one batch.
    static constexpr int32_t kBatchVertices = 1024;
    static constexpr int32_t kBatchIndices = 3000;

    explicit CD3DTexture(CD3DFrame& frame);
    virtual ~CD3DTexture();
    CD3DTexture(const CD3DTexture&) = delete;
    CD3DTexture& operator=(const CD3DTexture&) = delete;

    // Converts width x height texels (bytes red, green, blue, alpha, row by row) through the gamma tables
    // into a texture of the device, sized as the device requires. A failure of the device ends the process
    // through the frame's FatalError.
    bool Upload(int32_t width, int32_t height, int32_t bitsPerPixel, const uint8_t* texels,
                int32_t alphaWanted);
    // Makes this the texture of stage 0, reloading it first when it was marked.
    void Bind();
    void MarkForReload() { reloadNeeded_ = true; }

    // Queues a textured surface: opaque ones on this texture, the others as records of the depth buckets
    // (Half of a cut-out texture into the extra bucket).
    void SubmitGT3Surface(const C3DSurface& surface, const float world[16], float t, int32_t keyA,
                          int32_t keyB, BlendMode mode);
    void DrawSingleList();
    void DrawBatchedList();
    // Queues a sprite on the frame's overlay list. Colours are in console units, 128 full intensity; the
    // excess of a channel above 128 is added in a second pass.
    void SubmitSprite(int32_t x, int32_t y, int32_t w, int32_t h, BlendMode mode, int32_t red, int32_t green,
                      int32_t blue, float vTop, float vBottom, float uLeft, float uRight);
    void DrawSprite(const SpriteRecord& record);
    // Forgets the queued surfaces.
    void EmptyLists();

    uint32_t GetId() const { return id_; }
    void SetId(uint32_t id) { id_ = id; }
    int32_t GetWidth() const { return width_; }
    int32_t GetHeight() const { return height_; }
    int32_t GetSourceWidth() const { return sourceWidth_; }
    int32_t GetSourceHeight() const { return sourceHeight_; }
    bool IsCutOut() const { return cutOut_; }
    bool IsReloadNeeded() const { return reloadNeeded_; }

private:
    CD3DFrame& frame_;
    OpaqueGT3Record* singleList_ = nullptr;
    OpaqueGT3Record* batchList_ = nullptr;
    std::unique_ptr<platform::GpuTexture> textureSurface_;
    std::unique_ptr<platform::GpuImage> sourceSurface_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t sourceWidth_ = 0;
    int32_t sourceHeight_ = 0;
    uint32_t id_ = 0;
    bool reloadNeeded_ = false;
    bool cutOut_ = false;
};
