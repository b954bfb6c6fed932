#pragma once

#include "foundation/math/Vector3.h"

#include <cstdint>

class C3DPSXSystem;

// A 3-D line segment with a colour at each end and a blend setting. Lines are collected in groups but
// never drawn.
class C3DLine {
public:
    // White ends at the origin, blend type 0, flags 0.
    explicit C3DLine(C3DPSXSystem* owner);

    // Colours are packed from components 0..1 as red | green << 8 | blue << 16, each times 255, truncated.
    void SetColourA(const Vector3& colour) { colourA_ = PackColour(colour); }
    void SetColourB(const Vector3& colour) { colourB_ = PackColour(colour); }
    void SetColours(const Vector3& a, const Vector3& b);
    void SetEndA(const Vector3& end) { endA_ = end; }
    void SetEndB(const Vector3& end) { endB_ = end; }
    void SetEnds(const Vector3& a, const Vector3& b);
    // 1, 2 or 3 also set flag bits 5 and 6 (1: bit 6; 2: bit 5; 3: neither); any other type is stored as 0
    // and leaves the flags.
    void SetBlendType(int32_t type);
    // Adds the line to its 3D system's default line group.
    void Submit();

    C3DLine* GetNext() const { return next_; }
    void SetNext(C3DLine* next) { next_ = next; }
    uint32_t GetColourA() const { return colourA_; }
    uint32_t GetColourB() const { return colourB_; }
    int32_t GetBlendType() const { return blendType_; }
    uint16_t GetFlags() const { return flags_; }

private:
    static uint32_t PackColour(const Vector3& colour);

    C3DPSXSystem* owner_;
    C3DLine* next_ = nullptr;
    uint32_t colourA_ = 0;
    uint32_t colourB_ = 0;
    Vector3 endA_{};
    Vector3 endB_{};
    int32_t blendType_ = 0;
    uint16_t flags_ = 0;
};

// Lines collected newest first; the group does not own them.
class C3DLineGroup {
public:
    C3DLine* Add(C3DLine* line);
    // Empties the group; the lines are not touched.
    int32_t Clear();

    int32_t GetCount() const { return count_; }
    C3DLine* GetFirst() const { return first_; }

private:
    int32_t count_ = 0;
    C3DLine* first_ = nullptr;
};
