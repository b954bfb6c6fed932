#pragma once

#include "foundation/util/ByteView.h"

#include <cstdint>

class IMenuItem;

// The rectangle of an item or screen on the virtual screen and how it hangs from its parent. Without a
// parent (x, y) is the top left corner as stored; with one, the placement flags' low nibble says how (x, y)
// relates to the rectangle and the high nibble which point of the parent it is measured from. A chain of
// parents that leads back to itself is cut where it closes: that rectangle counts as having no parent.
class ItemPlacement {
public:
    ItemPlacement() = default;
    // Reads x, y, width and height from consecutive i32 at offset of the record.
    ItemPlacement(const ByteView& record, size_t offset, uint8_t flags);

    // The top left corner on the virtual screen.
    void GetScreenPosition(int32_t* x, int32_t* y);
    // The point of the rectangle that the asker's anchor bits name.
    void GetAnchor(uint8_t anchor, int32_t* x, int32_t* y);
    void SetParent(IMenuItem* parent) {
        if (!parent_) {
            parent_ = parent;
        }
    }

    int32_t width = 0;
    int32_t height = 0;

private:
    int32_t x_ = 0;
    int32_t y_ = 0;
    uint8_t flags_ = 0;
    IMenuItem* parent_ = nullptr;
    bool resolving_ = false;
};
