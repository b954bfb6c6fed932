#pragma once

#include "platform/display/Display.h"

#include <memory>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace platform {

// The display over SDL2: the back surfaces are memory surfaces, presented through a streaming texture of
// their size and format. Full screen covers the desktop and scales the mode to it. Windowed surfaces are
// RGB565. The window must outlive the display.
class SdlDisplay final : public Display {
public:
    explicit SdlDisplay(SDL_Window* window);
    ~SdlDisplay() override;
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    PixelFormat DesktopFormat() override { return kRgb565; }
    ScreenRect ClientArea() override;
    bool Connect() override;
    CooperationResult SetCooperation(bool fullScreen) override;
    bool SetMode(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel) override;
    bool CreatePrimary(bool flipChain, bool antialiasHint) override;
    DisplaySurface* CreateOffscreen(std::int32_t width, std::int32_t height, bool antialiasHint) override;
    DisplaySurface* FlipChainBackBuffer() override { return chainBack_.get(); }
    void Flip(bool waitForVerticalBlank) override;
    void Blit(const DisplaySurface& source, const ScreenRect& destination) override;
    bool IsPrimaryLost() override { return lost_; }
    void RestoreAllSurfaces() override;

private:
    void Show(const DisplaySurface& source, bool waitForVerticalBlank);
    bool MatchTexture(const DisplaySurface& source);
    void DropTexture();

    SDL_Window* window_;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::int32_t textureWidth_ = 0;
    std::int32_t textureHeight_ = 0;
    PixelFormat textureFormat_;
    int vsync_ = -1;
    bool fullScreen_ = false;
    std::int32_t modeWidth_ = 0;
    std::int32_t modeHeight_ = 0;
    PixelFormat modeFormat_;
    std::unique_ptr<DisplaySurface> chainBack_;
    std::unique_ptr<DisplaySurface> offscreen_;
    bool lost_ = false;
};

} // namespace platform
