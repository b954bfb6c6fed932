#pragma once

#include <cstddef>
#include <cstdint>

class IFont;

// One text drawn with a font on the virtual 4000 x 3000 screen. The two characters backslash and n (or N)
// break the line; a backslash before anything else is dropped.
class IVisualString {
public:
    virtual ~IVisualString() = default;
    // Submits the text with its top left at virtual (x, y).
    virtual void Draw(int32_t x, int32_t y) = 0;
    // The text's height (lines times line height, plus the gaps) and its widest line, in virtual units;
    // returns the width.
    virtual int32_t GetExtent(int32_t* height, int32_t* width) = 0;
    virtual void SetColour(uint32_t red, uint32_t green, uint32_t blue) = 0;
    // Copies the text, cut to what the buffer holds; null leaves the text and gives null. Returns the
    // position just past the copy's terminator in the buffer.
    virtual const char* SetText(const char* text) = 0;
    // Pixels from glyph to glyph; 0 advances by each glyph's width.
    virtual void SetFixedAdvance(int32_t pixels) = 0;
    virtual void SetScale(float scale) = 0;
};

// The 2D system's visual string: at most 99 characters.
class CVisualString final : public IVisualString {
public:
    static constexpr size_t kBufferSize = 100;

    explicit CVisualString(IFont* font) : font_(font) {}

    void Draw(int32_t x, int32_t y) override;
    int32_t GetExtent(int32_t* height, int32_t* width) override;
    void SetColour(uint32_t red, uint32_t green, uint32_t blue) override;
    const char* SetText(const char* text) override;
    void SetFixedAdvance(int32_t pixels) override { fixedAdvance_ = pixels; }
    void SetScale(float scale) override { scale_ = scale; }

    const char* GetText() const { return text_; }

private:
    // Calls glyph (code) for every drawn character and lineBreak () for every line break, in text order.
    template <typename Glyph, typename LineBreak>
    void Walk(Glyph glyph, LineBreak lineBreak) const;

    // Line height plus line gap of the font.
    int32_t LineStep() const;

    IFont* font_;
    char text_[kBufferSize] = {};
    uint8_t red_ = 128;
    uint8_t green_ = 128;
    uint8_t blue_ = 128;
    int32_t fixedAdvance_ = 0;
    float scale_ = 1.0f;
};
