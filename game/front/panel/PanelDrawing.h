#pragma once

#include <cstddef>
#include <cstdint>

class IFont;
class IRV2DSystem;
class ISprite;
class IVisualString;

// Sprite frames are measured on a 512 x 256 screen; the panels place them on the 4000 x 3000 virtual screen.
inline constexpr float kSpriteUnitsAcross = 4000.0f / 512.0f;
inline constexpr float kSpriteUnitsDown = 3000.0f / 256.0f;
inline constexpr uint32_t kPanelColour = 0x808080;

// Draws a frame of the sprite (none: nothing) with its top left corner at the position, each coordinate
// truncated toward zero.
void DrawPanelSprite(ISprite* sprite, float x, float y, int32_t frame, uint32_t colour = kPanelColour,
                     float scale = 1.0f);

// The one text object of a panel: created from its font by the 2-D system, destroyed with the panel.
class CPanelText {
public:
    CPanelText() = default;
    CPanelText(const CPanelText&) = delete;
    CPanelText& operator=(const CPanelText&) = delete;
    ~CPanelText();

    // Creates the text (scale 1.0); without a 2-D system or a font there is none, and the panel draws no
    // text.
    void Create(IFont* font);

    void SetScale(float scale);
    void SetText(const char* text);
    // The text's width in virtual units (0 without a text object); its height to *height when given.
    int32_t Measure(int32_t* height = nullptr);
    // Draws the text with its top left corner at the position, each coordinate truncated toward zero.
    void Draw(float x, float y);

private:
    IVisualString* text_ = nullptr;
    IRV2DSystem* system_ = nullptr;
};

// The scale and jitter of a pulsing number: while the pulse time runs, the text grows with it and shakes on
// the panel's animation clock; the pulse time then loses the frame time.
struct PanelPulse {
    float jitterX = 0.0f;
    float jitterY = 0.0f;
};
PanelPulse ApplyPulse(CPanelText& text, float& pulseSeconds, float clockSeconds, float frameSeconds);

// The panels' time text, 11 characters for the times they hold: "    mm:ss:t" below an hour,
// "hhh:mm:ss:t" from an hour on (fields space-padded as the formats give them).
inline constexpr size_t kPanelTimeTextSize = 32;
void FormatPanelTime(float seconds, char (&out)[kPanelTimeTextSize]);

// Draws the time one character at a time, each centred on its column of the bottom-right corner, slid
// down by the slide offset.
void DrawPanelTime(CPanelText& text, float seconds, float slideOffset);

// Draws the score right-aligned in the bottom-right corner with its pulse, then sets the scale back to 1.0.
void DrawPanelScore(CPanelText& text, int32_t score, float& pulseSeconds, float clockSeconds,
                    float frameSeconds, float slideOffset);

// The slide offset after a frame: the panel rises from below the screen at 3000 units a second.
float SlidePanel(float slideOffset, float frameSeconds);

// The animation clock after a frame, kept in 0..10000 seconds.
float AdvancePanelClock(float clockSeconds, float frameSeconds);
