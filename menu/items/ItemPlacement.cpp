/*
 * Computes where a rectangle lies by asking its parent for an anchor point and applying the stored
 * offset and placement flags.
 */
#include "menu/items/ItemPlacement.h"

#include "menu/items/MenuItemRecord.h"
#include "menu/manager/MenuInterfaces.h"

ItemPlacement::ItemPlacement(const ByteView& record, size_t offset, uint8_t flags)
    : width(record.I32(offset + 8)), height(record.I32(offset + 12)), x_(record.I32(offset)),
      y_(record.I32(offset + 4)), flags_(flags) {}

void ItemPlacement::GetScreenPosition(int32_t* x, int32_t* y) {
    if (!parent_ || resolving_) {
        *x = x_;
        *y = y_;
        return;
    }
    // Set only around the parent call: if the chain leads back here, the nested call returns the
    // stored x and y instead of recursing endlessly.
    resolving_ = true;
    int32_t ax = 0;
    int32_t ay = 0;
    parent_->GetAnchor(flags_, &ax, &ay);
    resolving_ = false;
    // With ax 320, x_ 10 and width 100, px is 330: centred gives 280, left 330, neither 230.
    const int32_t px = ax + x_;
    const int32_t py = ay + y_;
    *x = flags_ & kPlaceCentreX ? px - width / 2 : flags_ & kPlaceLeftX ? px : px - width;
    *y = flags_ & kPlaceCentreY ? py - height / 2 : flags_ & kPlaceTopY ? py : py - height;
}

void ItemPlacement::GetAnchor(uint8_t anchor, int32_t* x, int32_t* y) {
    int32_t sx = 0;
    int32_t sy = 0;
    GetScreenPosition(&sx, &sy);
    *x = anchor & kAnchorCentreX ? sx + width / 2 : anchor & kAnchorLeftX ? sx : sx + width;
    *y = anchor & kAnchorCentreY ? sy + height / 2 : anchor & kAnchorTopY ? sy : sy + height;
}
