#pragma once

#include "platform/display/Display.h"

#include <memory>
#include <optional>

namespace platform {

struct HeadlessDisplayConfig {
    PixelFormat desktopFormat = kRgb565;
    // The layout a 16-bit full-screen mode gets (display hardware has one or the other).
    PixelFormat sixteenBitModeFormat = kRgb565;
    std::int32_t screenWidth = 640;
    std::int32_t screenHeight = 480;
    ScreenRect clientArea{0, 0, 640, 480};
};

// A display in memory: the primary surface is a memory surface the test reads back; nothing waits. Steps
// of the set-up can be made to fail, and the surfaces to be lost.
class HeadlessDisplay final : public Display {
public:
    enum class Step { Connect, Mode, Primary, BackBuffer };

    explicit HeadlessDisplay(HeadlessDisplayConfig config = {});

    PixelFormat DesktopFormat() override { return config_.desktopFormat; }
    ScreenRect ClientArea() override { return config_.clientArea; }
    bool Connect() override;
    CooperationResult SetCooperation(bool fullScreen) override;
    bool SetMode(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel) override;
    bool CreatePrimary(bool flipChain, bool antialiasHint) override;
    DisplaySurface* CreateOffscreen(std::int32_t width, std::int32_t height, bool antialiasHint) override;
    DisplaySurface* FlipChainBackBuffer() override;
    void Flip(bool waitForVerticalBlank) override;
    void Blit(const DisplaySurface& source, const ScreenRect& destination) override;
    bool IsPrimaryLost() override { return lost_; }
    void RestoreAllSurfaces() override;

    // Makes that set-up step fail.
    void Fail(Step step) { failing_ = step; }
    void SetCooperationAnswer(CooperationResult answer) { cooperationAnswer_ = answer; }
    void LoseSurfaces() { lost_ = true; }

    // What is on screen; null before CreatePrimary.
    const DisplaySurface* Primary() const { return primary_.get(); }
    bool IsFullScreen() const { return fullScreen_; }
    // The mode set, when one was.
    const std::optional<ScreenRect>& Mode() const { return mode_; }
    std::int32_t ModeBitsPerPixel() const { return modeBitsPerPixel_; }
    bool PrimaryAntialiasHint() const { return primaryHint_; }
    bool OffscreenAntialiasHint() const { return offscreenHint_; }
    int FlipCount() const { return flips_; }
    bool LastFlipWaited() const { return lastFlipWaited_; }
    int BlitCount() const { return blits_; }
    const ScreenRect& LastBlitDestination() const { return lastBlit_; }
    int RestoreCount() const { return restores_; }

private:
    bool Failing(Step step) const { return failing_ == step; }

    HeadlessDisplayConfig config_;
    std::optional<Step> failing_;
    CooperationResult cooperationAnswer_ = CooperationResult::Ok;
    bool fullScreen_ = false;
    std::optional<ScreenRect> mode_;
    std::int32_t modeBitsPerPixel_ = 0;
    PixelFormat modeFormat_;
    std::unique_ptr<DisplaySurface> primary_;
    std::unique_ptr<DisplaySurface> chainBack_;
    std::unique_ptr<DisplaySurface> offscreen_;
    bool primaryHint_ = false;
    bool offscreenHint_ = false;
    bool lost_ = false;
    int flips_ = 0;
    bool lastFlipWaited_ = false;
    int blits_ = 0;
    ScreenRect lastBlit_;
    int restores_ = 0;
};

} // namespace platform
