#pragma once

#include "graphics/3DHeapManager.h"
#include "graphics/RenderFrame.h"
#include "graphics/RenderLanguageFile.h"
#include "graphics/Timer.h"
#include "graphics/engine/GraphicsSettings.h"
#include "platform/display/DisplaySurface.h"
#include "platform/gpu/GpuDevice.h"
#include "render_d3d/frame/DrawRecords.h"

#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

class C3DSurface;
class CD3DTexture;
struct SpriteRecord;

// The render frame of the hardware build, drawn by the GPU device with a depth buffer. Submissions only
// queue records in the per-frame render heap; EndScene draws them: opaque untextured surfaces, opaque
// textured surfaces texture by texture, the extra bucket of cut-out surfaces (and opaque quads), the
// blended records of 4096 depth buckets from far to near, then the sprites of the 2D pass in submission
// order. Present shows the back buffer and restores lost surfaces.
class CD3DFrame final : public RenderFrame {
public:
    static constexpr int32_t kBucketCount = 4096;
    static constexpr int32_t kExtraBucket = kBucketCount;
    static constexpr int32_t kVertexBufferSize = 1024;
    static constexpr uint32_t kTextureCount = kTextureTableSize;
    static constexpr int32_t kNoTexture = -1;

    // The frame draws with device, which has not been set up yet. Installs itself as the process's frame.
    explicit CD3DFrame(std::unique_ptr<platform::GpuDevice> device);
    ~CD3DFrame() override;
    CD3DFrame(const CD3DFrame&) = delete;
    CD3DFrame& operator=(const CD3DFrame&) = delete;

    // What ChooseZBufferFormat looks for, a depth buffer of format.bits bits, and the format it took.
    struct ZBufferRequest {
        platform::GpuDepthFormat format;
    };

    // 1 when the display is set up; 0 when "Render.lan" is missing. A failure of the display or the device
    // ends the process through FatalError.
    int32_t Init(platform::WindowSystem& window, int32_t width, int32_t height, int32_t bpp,
                 int32_t heapBytes, int32_t option, int32_t windowed, int32_t statistics) override;
    int32_t GetWidth() const override { return width_; }
    int32_t GetHeight() const override { return height_; }

    // Resets the render heap and the counters, and empties every draw list.
    void BeginFrame() override;
    // Clears the back buffer and the depth buffer, unless a movie frame was just written into the back
    // buffer: then that picture is kept for this frame.
    void ClearBackground(int32_t red, int32_t green, int32_t blue) override;

    void SetProjection(float nearDistance, float farDistance, float fov) override;
    void SetViewMatrix4x4(const Matrix44& view) override;
    // This frame has no use for the camera's pose.
    void SetViewMatrix3x4(const ObjectTransform&) override {}
    const Matrix44& GetViewMatrix() const override { return viewMatrix_; }
    const Matrix44& GetProjectionMatrix() const override { return projectionMatrix_; }
    void SetWorldMatrix(const float world[16]);
    const float* GetWorldMatrix() const { return worldMatrix_; }

    // The quads of billboards and environment effects, with their depth along the view.
    BillboardQuad* AllocRenderHeap(int32_t count) override;
    void SubmitBillboards(const BillboardQuad* quad) override;
    // The hardware form of a 2D-pass image: a sprite record of its texture in console colours, the part of
    // the image shown (uRight - uLeft) x width wide at the image's aligned corner; sprites blended by source
    // alpha (mode 0), glyphs opaque (mode 3). An image whose texture is not there is not drawn.
    void SubmitSprite(const SpriteDraw& sprite) override;
    void UploadTexture(uint32_t id, uint32_t width, uint32_t height, uint32_t bitsPerTexel,
                       const uint8_t* texels, uint32_t flags) override;

    // Queues an untextured surface: opaque ones into the opaque list, the others into their depth bucket.
    // Null when the heap refuses the record.
    SurfaceDrawRecord* SubmitG3Surface(const C3DSurface& surface, const float world[16], float t,
                                       int32_t keyA, int32_t keyB, BlendMode mode);
    // Queues a quad already projected; modes above Opaque draw opaque. Opaque quads go into the extra
    // bucket, the others into the bucket of their depth.
    void SubmitQuad(const QuadRecord& quad);
    CD3DTexture* GetTexture(uint32_t id) const { return id < kTextureCount ? textures_[id].get() : nullptr; }

    void EndScene() override;
    // 0 when the surfaces are intact or were restored; nonzero when a lost back buffer cannot be restored.
    int32_t Present(int32_t waitForVerticalBlank) override;
    platform::DisplaySurface* GetBackBuffer() override { return backBuffer_.get(); }
    const std::string& GetMediaFolder() const override { return mediaFolder_; }

    // What the surfaces and textures draw with.
    int32_t CreateVertexBuffers();
    // Whether drawing may proceed: the primary surface is there and not lost, and both vertex buffers can be
    // locked.
    bool IsReady();
    platform::GpuDevice* GetDevice() { return device_.get(); }
    // Locks a vertex buffer for one draw, discarding its content; null when it cannot be locked.
    platform::GpuColourVertex* LockG3();
    platform::GpuTexturedVertex* LockGT3();
    void UnlockGT3();
    // Triangle lists from the G3 and GT3 vertex buffers, which they unlock first.
    void DrawIndexedG3(const uint16_t* indices, int32_t vertexCount, int32_t indexCount);
    void DrawIndexedGT3(const uint16_t* indices, int32_t vertexCount, int32_t indexCount);
    // The blend state of a mode; Opaque draws with the given depth writes.
    void SetBlendState(BlendMode mode, bool opaqueDepthWrites);
    // The depth bucket of a surface placed by world.
    int32_t SurfaceBucket(const C3DSurface& surface, const float world[16]) const;
    void PutInBucket(int32_t bucket, DrawRecord* record);
    // Appends to the sprite overlay list.
    void AppendSprite(SpriteRecord* sprite);
    void CountTextureChange() { ++textureChanges_; }
    // An index scratch of at least count entries.
    uint16_t* IndexScratch(size_t count);
    // The graphics engine's settings words, as EndScene found them; null without a graphics engine.
    const GraphicsSettings* GetSettings() const { return settings_; }

    // A zero-filled record from the render heap, counted in the heap use; null when the heap refuses.
    template <typename T>
    T* NewRecord() {
        void* memory = AllocHeap(sizeof(T));
        return memory ? new (memory) T{} : nullptr;
    }

    // One step of the depth-format enumeration: a format of the requested depth is taken and ends it, as
    // does a null format or request; true goes on to the next format.
    static bool ChooseZBufferFormat(const platform::GpuDepthFormat* format, ZBufferRequest* request);

    // Releases the textures, vertex buffers, the device's objects and the render heap.
    void ReleaseAll();
    // Releases everything, tells the user in the box of "Render.lan", writes "RError.txt" and ends the
    // process with exit code 1.
    [[noreturn]] void FatalError(const char* text);

    // The three lines of "Render.lan" as Init read them: the fatal-error caption, its text, a line not used.
    const std::string& GetRenderLanLine(int index) const {
        return renderLanLines_[static_cast<size_t>(index)];
    }
    int32_t IsWindowed() const { return windowed_; }
    int32_t GetDepth() const { return depth_; }
    float GetNearDistance() const { return nearDistance_; }
    float GetFarDistance() const { return farDistance_; }
    float GetFieldOfView() const { return fieldOfView_; }
    int32_t GetHighestTextureId() const { return highestTextureId_; }
    int32_t GetTextureChanges() const { return textureChanges_; }
    int32_t GetTriangles() const { return triangles_; }
    int32_t GetVertices() const { return vertices_; }
    int32_t GetDrawCalls() const { return drawCalls_; }
    int64_t GetHeapBytesUsed() const { return heapBytesUsed_; }
    int64_t GetHeapPeak() const { return heapPeak_; }
    double GetFrameRate() const { return frameRate_; }

private:
    void SetUpDisplay();
    void SetUpDevice(int32_t heapBytes, int32_t antialias);
    void* AllocHeap(size_t bytes);
    void EmptyLists();
    void DrawOpaqueG3List();
    void DrawRecordList(DrawRecord* list, bool opaque);
    // One surface record at its placement; false when no vertex buffer could be locked.
    bool DrawG3Record(const SurfaceDrawRecord& record);
    bool DrawGT3Record(const SurfaceDrawRecord& record);
    // Projects with the camera's near distance and field of view and that far distance; the stored camera
    // values and projectionMatrix stay as uploaded.
    void UseProjection(float farDistance);
    void DrawQuad(const QuadRecord& quad);
    void DrawOverlayList();
    void DrawStatistics();
    int32_t RestoreLostSurfaces();
    bool BufferUsable(platform::GpuVertexBuffer* buffer, bool locked);

    std::unique_ptr<platform::GpuDevice> device_;
    bool hasPrimary_ = false;
    float farDistance_ = 0.0f;
    float nearDistance_ = 0.0f;
    int32_t statisticsEnabled_ = 0;
    bool gt3BufferLocked_ = false;
    bool g3BufferLocked_ = false;
    RenderLanLines renderLanLines_;
    bool antialiasHint_ = false;
    int32_t fpsFrameCount_ = 0;
    double frameRate_ = 0.0;
    int32_t textureChanges_ = 0;
    int32_t windowed_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t depth_ = 0;
    CTimer stopwatch_;
    std::unique_ptr<C3DHeapManager> renderHeap_;
    platform::WindowSystem* window_ = nullptr;
    std::unique_ptr<platform::DisplaySurface> backBuffer_;
    std::unique_ptr<platform::GpuVertexBuffer> g3VertexBuffer_;
    std::unique_ptr<platform::GpuVertexBuffer> gt3VertexBuffer_;
    std::array<std::unique_ptr<CD3DTexture>, kTextureCount> textures_;
    DrawRecord* opaqueG3List_ = nullptr;
    int32_t highestTextureId_ = 0;
    int64_t heapSize_ = 0;
    int64_t heapBytesUsed_ = 0;
    int64_t heapPeak_ = 0;
    int32_t triangles_ = 0;
    int32_t vertices_ = 0;
    int32_t drawCalls_ = 0;
    std::array<DrawRecord*, kBucketCount + 1> buckets_{};
    SpriteRecord* overlayHead_ = nullptr;
    SpriteRecord* overlayTail_ = nullptr;
    Matrix44 projectionMatrix_{};
    Matrix44 viewMatrix_{};
    float worldMatrix_[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float fieldOfView_ = 0.0f;
    int32_t boundTextureId_ = kNoTexture;
    const GraphicsSettings* settings_ = nullptr;
    std::vector<uint16_t> indexScratch_;
    std::string mediaFolder_;
};
