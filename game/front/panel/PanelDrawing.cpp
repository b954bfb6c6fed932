/*
 * Draws the pieces that panels share: sprites, a time, a score, and the slide and pulse effects.
 * The functions keep no state between frames; the caller owns the slide offset, pulse time and
 * animation clock and passes them in each frame. One CPanelText serves string after string, so its
 * text and scale carry over until they are set again.
 */
#include "game/front/panel/PanelDrawing.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "foundation/math/Scalar.h"
#include "graphics/sprite/Sprite.h"
#include "graphics/system2d/2DSystem.h"
#include "graphics/system2d/VisualString.h"
#include "graphics/system3d/Truncate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Centre of the first column, 2503. Times fill 11 columns, so the last one is centred at 2503 + 10
// * 101 = 3513.
constexpr int32_t kTimeColumnX = 3573 - 1070;
constexpr int32_t kTimeColumnStep = 101;
constexpr float kTimeY = 2670.0f;
constexpr float kScoreRightX = 3573.0f - 7.0f;
constexpr float kScoreY = 2202.0f;
constexpr float kSlideSpeed = 3000.0f;
// Both jitter rates, 4 and 4.3 turns a second, complete whole turns in this span, so the wrap
// causes no visible jump in the shake.
constexpr float kClockWrap = 10000.0f;
constexpr float kHourSeconds = 3600.0f;

} // namespace

void DrawPanelSprite(ISprite* sprite, float x, float y, int32_t frame, uint32_t colour, float scale) {
    if (sprite) {
        sprite->Draw(TruncateToInt32(x), TruncateToInt32(y), frame, colour, scale, scale, 0, 0);
    }
}

CPanelText::~CPanelText() {
    // Looked up again: at shutdown the 2-D system may be gone before the scopes.
    if (text_ && GetInterfaceAs<IRV2DSystem>(GraphicEngineComponentId, System2DInterfaceId) == system_) {
        system_->DestroyVisualString(text_);
    }
}

void CPanelText::Create(IFont* font) {
    system_ = GetInterfaceAs<IRV2DSystem>(GraphicEngineComponentId, System2DInterfaceId);
    if (system_ && font) {
        text_ = system_->CreateVisualString(font);
    }
    SetScale(1.0f);
}

void CPanelText::SetScale(float scale) {
    if (text_) {
        text_->SetScale(scale);
    }
}

void CPanelText::SetText(const char* text) {
    if (text_) {
        text_->SetText(text);
    }
}

int32_t CPanelText::Measure(int32_t* height) {
    int32_t h = 0;
    int32_t w = 0;
    if (text_) {
        // GetExtent takes the height first, then the width.
        text_->GetExtent(&h, &w);
    }
    if (height) {
        *height = h;
    }
    return w;
}

void CPanelText::Draw(float x, float y) {
    if (text_) {
        text_->Draw(TruncateToInt32(x), TruncateToInt32(y));
    }
}

PanelPulse ApplyPulse(CPanelText& text, float& pulseSeconds, float clockSeconds, float frameSeconds) {
    PanelPulse pulse;
    const float p = pulseSeconds;
    if (p > 0.0f) {
        // Growth is quadratic: 1 second left gives a scale of about 1.17, 3 seconds give 1.9. Once
        // the pulse is over the scale is not touched, so the caller has to restore it.
        text.SetScale((p * 0.06666667f + 0.1f) * p + 1.0f);
        // The swing shrinks with the time left: at 1 second it reaches about 39 units across and
        // 59 down.
        pulse.jitterX = std::sin(clockSeconds * 4.0f * kTurnsToRadians) * p * 5.0f * kSpriteUnitsAcross;
        pulse.jitterY = std::sin(clockSeconds * 4.3f * kTurnsToRadians) * p * 5.0f * kSpriteUnitsDown;
        pulseSeconds = p - frameSeconds;
    }
    return pulse;
}

void FormatPanelTime(float seconds, char (&out)[kPanelTimeTextSize]) {
    // Negative, infinite and NaN times are shown as zero.
    const float t = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
    const int32_t whole = TruncateToInt32(t);
    const int32_t tenths = TruncateToInt32((t - static_cast<float>(whole)) * 10.0f) % 10;
    // The factor is slightly above 1/60, so an exact 60 seconds truncates to 1 minute, not 0.
    const int32_t minutes = TruncateToInt32(t * 0.016666668f);
    if (t < kHourSeconds) {
        std::snprintf(out, sizeof out, "    %2i:%02i:%i", minutes, whole % 60, tenths);
    } else {
        // For example, 3725.5 seconds give "  1:02:05:5".
        std::snprintf(out, sizeof out, "%3i:%02i:%02i:%i", TruncateToInt32(t * 0.00027777778f), minutes % 60,
                      whole % 60, tenths);
    }
}

void DrawPanelTime(CPanelText& text, float seconds, float slideOffset) {
    char time[kPanelTimeTextSize];
    FormatPanelTime(seconds, time);
    for (int32_t k = 0; time[k] != '\0'; ++k) {
        const char character[2] = {time[k], '\0'};
        text.SetText(character);
        const int32_t width = text.Measure();
        // Fixed column centres keep the digits from shifting sideways when their widths change.
        text.Draw(static_cast<float>(kTimeColumnX + kTimeColumnStep * k - width / 2), kTimeY + slideOffset);
    }
}

void DrawPanelScore(CPanelText& text, int32_t score, float& pulseSeconds, float clockSeconds,
                    float frameSeconds, float slideOffset) {
    char number[16];
    std::snprintf(number, sizeof number, "%i", score);
    text.SetText(number);
    // Measured before the pulse changes the scale, so the growing number does not move its own
    // anchor.
    const int32_t width = text.Measure();
    const PanelPulse pulse = ApplyPulse(text, pulseSeconds, clockSeconds, frameSeconds);
    // The score slides in diagonally: an offset of 1000 puts it 1500 units right and 1000 down.
    text.Draw(1.5f * slideOffset + kScoreRightX - static_cast<float>(width) + pulse.jitterX,
              kScoreY + slideOffset + pulse.jitterY);
    text.SetScale(1.0f);
}

float SlidePanel(float slideOffset, float frameSeconds) {
    return std::max(slideOffset - kSlideSpeed * frameSeconds, 0.0f);
}

float AdvancePanelClock(float clockSeconds, float frameSeconds) {
    const float clock = clockSeconds + frameSeconds;
    // One subtraction is enough for frames shorter than the wrap: 9999.5 plus 1 gives 0.5.
    return clock > kClockWrap ? clock - kClockWrap : clock;
}
