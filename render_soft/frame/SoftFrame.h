#pragma once

#include "graphics/3DHeapManager.h"
#include "graphics/RenderFrame.h"
#include "graphics/Timer.h"
#include "platform/display/Display.h"
#include "render_soft/frame/OrderingTable.h"
#include "render_soft/raster/FrameSize.h"
#include "render_soft/raster/Primitives.h"
#include "render_soft/raster/SoftRenderer.h"
#include "render_soft/raster/TextureTable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The render frame of the software builds. Submissions go as records into the ordering table and the
// sprite list; Present paints them into the renderer's frame buffer from the farthest bucket to the
// nearest, then the sprites, copies the frame buffer to the display's back buffer and shows it.
class CSoftFrame final : public RenderFrame {
public:
    // A frame whose buffer has the build's size, shown on display, which must outlive it. Installs itself
    // as the process's render frame.
    CSoftFrame(SoftFrameSize size, platform::Display& display);
    ~CSoftFrame() override;
    CSoftFrame(const CSoftFrame&) = delete;
    CSoftFrame& operator=(const CSoftFrame&) = delete;

    // 1 when the display is set up; 0 when "Render.lan" is missing (its box) or a step fails (the fatal box
    // of "Render.lan", naming the step on standard error). A depth the settings do not give keeps bpp.
    int32_t Init(platform::WindowSystem& window, int32_t width, int32_t height, int32_t bpp,
                 int32_t heapBytes, int32_t option, int32_t windowed, int32_t statistics) override;
    int32_t GetWidth() const override { return width_; }
    int32_t GetHeight() const override { return height_; }

    void BeginFrame() override;
    // The frame buffer is black already: Present clears it after every copy.
    void ClearBackground(int32_t, int32_t, int32_t) override {}

    void SetProjection(float nearDistance, float farDistance, float fov) override;
    void SetViewMatrix4x4(const Matrix44& view) override { viewMatrix_ = view; }
    void SetViewMatrix3x4(const ObjectTransform& pose) override { cameraPose_ = pose; }
    const Matrix44& GetViewMatrix() const override { return viewMatrix_; }
    const Matrix44& GetProjectionMatrix() const override { return projectionMatrix_; }

    BillboardQuad* AllocRenderHeap(int32_t count) override;
    // Two GT3 records in the bucket of the quad's depth, scaled to the frame buffer.
    void SubmitBillboards(const BillboardQuad* quad) override;
    // The software form of the image (SoftwareSpriteRect).
    void SubmitSprite(const SpriteDraw& sprite) override;
    void SubmitSprite(const SpriteRect& sprite);

    void UploadTexture(uint32_t id, uint32_t width, uint32_t height, uint32_t bitsPerTexel,
                       const uint8_t* texels, uint32_t flags) override;

    void EndScene() override;
    // 0 when the display is intact, 1 after its lost surfaces were restored.
    int32_t Present(int32_t waitForVerticalBlank) override;
    platform::DisplaySurface* GetBackBuffer() override { return backBuffer_; }
    const std::string& GetMediaFolder() const override { return mediaFolder_; }

    // What the surfaces project with and submit to.
    SoftFrameSize GetFrameSize() const { return frameSize_; }
    float GetProjScaleX() const { return projScaleX_; }
    float GetProjScaleY() const { return projScaleY_; }
    const ObjectTransform& GetCameraPose() const { return cameraPose_; }
    OrderingTable& GetOrderingTable() { return orderingTable_; }
    const std::vector<SpritePrimitive>& GetSpriteList() const { return spriteList_; }
    const TextureTable& GetTextureTable() const { return textureTable_; }
    CSoftRenderer& GetRenderer() { return renderer_; }

    // The three lines of "Render.lan", as Init read them.
    const std::string& GetErrorCaption() const { return errorCaption_; }
    const std::string& GetErrorText() const { return errorText_; }
    const std::string& GetErrorLine3() const { return errorLine3_; }
    int32_t IsWindowed() const { return windowed_; }
    int32_t GetBitsPerPixel() const { return bpp_; }
    int32_t GetTrianglesDrawn() const { return trianglesDrawn_; }
    int64_t GetHeapUsage() const { return heapUsage_; }
    int64_t GetHeapPeak() const { return heapPeak_; }
    double GetFrameRate() const { return frameRate_; }

private:
    // The fatal-error report of a failed set-up: the box of "Render.lan" naming text on standard error, and
    // a trace; gives Init's 0.
    int32_t Report(platform::WindowSystem& window, const char* text);
    int32_t SetUpDisplay(platform::WindowSystem& window, int32_t heapBytes, int32_t option);
    void PaintScene();
    void CopyToBackBuffer();
    void DrawStatistics();
    void Show(int32_t waitForVerticalBlank);
    const TextureEntry* DrawableTexture(uint32_t id) const;

    SoftFrameSize frameSize_;
    platform::Display& display_;
    float projScaleX_ = 0.0f;
    float projScaleY_ = 0.0f;
    OrderingTable orderingTable_;
    TextureTable textureTable_;
    std::vector<SpritePrimitive> spriteList_;
    CSoftRenderer renderer_;
    int32_t statistics_ = 0;
    std::string errorCaption_;
    std::string errorText_;
    std::string errorLine3_;
    int32_t statFrames_ = 0;
    double frameRate_ = 0.0;
    int32_t windowed_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t bpp_ = 0;
    CTimer timer_;
    std::unique_ptr<C3DHeapManager> renderHeap_;
    platform::DisplaySurface* backBuffer_ = nullptr;
    int64_t heapUsage_ = 0;
    int64_t heapPeak_ = 0;
    int32_t trianglesDrawn_ = 0;
    Matrix44 projectionMatrix_{};
    Matrix44 viewMatrix_{};
    ObjectTransform cameraPose_{};
    std::string mediaFolder_;
};
