/*
 * Stands in for a renderer in tests: constructing it makes it the current render frame, and the
 * library's calls then append to public vectors that a test reads afterwards. The drawing and
 * set-up calls log their name in calls, while the plain getters leave no trace. Nothing is drawn,
 * and apart from heap the records pile up until the test clears them.
 */
#pragma once

#include "graphics/RenderFrame.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A render frame that keeps what the graphics library hands it: the calls in order, the camera, the
// quads, sprites and textures. AllocRenderHeap lends quads from storage that BeginFrame empties.
class RecordingRenderFrame final : public RenderFrame {
public:
    struct Texture {
        uint32_t id, width, height, bitsPerTexel, flags;
        std::vector<uint8_t> texels;
    };

    RecordingRenderFrame() { SetRenderFrame(this); }
    ~RecordingRenderFrame() override {
        // Another frame may have been installed since; only this frame's own registration is
        // withdrawn.
        if (GetRenderFrame() == this) {
            SetRenderFrame(nullptr);
        }
    }

    int32_t Init(platform::WindowSystem&, int32_t w, int32_t h, int32_t, int32_t, int32_t, int32_t,
                 int32_t) override {
        calls.push_back("Init");
        width = w;
        height = h;
        return initResult;
    }
    int32_t GetWidth() const override { return width; }
    int32_t GetHeight() const override { return height; }
    void BeginFrame() override {
        calls.push_back("BeginFrame");
        // Pointers lent by AllocRenderHeap end here; submitted quads survive, as they are copies.
        heap.clear();
    }
    void ClearBackground(int32_t, int32_t, int32_t) override { calls.push_back("ClearBackground"); }
    void SetProjection(float nearDistance, float farDistance, float fov) override {
        calls.push_back("SetProjection");
        projection = {nearDistance, farDistance, fov};
    }
    void SetViewMatrix4x4(const Matrix44& view) override {
        calls.push_back("SetViewMatrix4x4");
        viewMatrix = view;
    }
    void SetViewMatrix3x4(const ObjectTransform& pose) override {
        calls.push_back("SetViewMatrix3x4");
        cameraPose = pose;
    }
    const Matrix44& GetViewMatrix() const override { return viewMatrix; }
    const Matrix44& GetProjectionMatrix() const override { return projectionMatrix; }
    BillboardQuad* AllocRenderHeap(int32_t count) override {
        calls.push_back("AllocRenderHeap");
        // Each request gets its own inner vector, so quads lent earlier stay in place when heap
        // grows.
        heap.emplace_back(static_cast<size_t>(count), BillboardQuad{});
        return heap.back().data();
    }
    void SubmitBillboards(const BillboardQuad* quad) override {
        calls.push_back("SubmitBillboards");
        // Copies just the one quad pointed to, even when it belongs to a longer run from
        // AllocRenderHeap.
        quads.push_back(*quad);
    }
    // Keeps the image and its software form, when that draws anything.
    void SubmitSprite(const SpriteDraw& sprite) override {
        calls.push_back("SubmitSprite");
        draws.push_back(sprite);
        // A sprite without a rectangle is still in draws, so the indices of draws and sprites can
        // differ.
        if (const std::optional<SpriteRect> rect = SoftwareSpriteRect(sprite)) {
            sprites.push_back(*rect);
        }
    }
    void UploadTexture(uint32_t id, uint32_t w, uint32_t h, uint32_t bits, const uint8_t* texels,
                       uint32_t flags) override {
        calls.push_back("UploadTexture");
        // Reads four bytes per texel whatever bits says: a 2 x 1 texture copies 8 bytes, so texels
        // must hold that many.
        textures.push_back({id, w, h, bits, flags, std::vector<uint8_t>(texels, texels + size_t{w} * h * 4)});
    }
    void EndScene() override { calls.push_back("EndScene"); }
    int32_t Present(int32_t) override {
        calls.push_back("Present");
        return 0;
    }
    platform::DisplaySurface* GetBackBuffer() override { return nullptr; }
    const std::string& GetMediaFolder() const override { return mediaFolder; }

    std::vector<std::string> calls;
    // What Init returns; a test changes it beforehand to play a different outcome.
    int32_t initResult = 1;
    int32_t width = 640;
    int32_t height = 480;
    std::vector<float> projection;
    Matrix44 viewMatrix{};
    // SetProjection doesn't touch this matrix; a test that needs one sets it directly.
    Matrix44 projectionMatrix{};
    ObjectTransform cameraPose{};
    std::vector<std::vector<BillboardQuad>> heap;
    std::vector<BillboardQuad> quads;
    std::vector<SpriteDraw> draws;
    std::vector<SpriteRect> sprites;
    std::vector<Texture> textures;
    std::string mediaFolder;
};
