/*
 * Reads the part common to item records on construction, but leaves the parent as a reference
 * until Link resolves it.
 */
#include "menu/items/MenuItem.h"

#include "core/resource/Resolve.h"
#include "menu/items/MenuItemRecord.h"

CMenuItem::CMenuItem(const ByteView& record)
    : focused_(record.I32(kMenuItemFocusOffset)),
      placement_(record, kMenuItemXOffset, static_cast<uint8_t>(record.U16(kMenuItemPlacementOffset))),
      parentReference_(record.U32(kMenuItemParentOffset)), id_(record.I32(kMenuItemIdOffset)) {}

void CMenuItem::Link(const ResourceConstruction& construction) {
    // SetParent keeps the first parent it gets, so one set before Link is not replaced by the
    // record's.
    if (parentReference_ != 0) {
        placement_.SetParent(
            ResolveAs<IMenuItem>(construction.resolver, parentReference_, "menu item parent"));
    }
}

int32_t CMenuItem::QueryInterface(uint32_t interfaceId, void** out) {
    return AnswerInterface(interfaceId, out, static_cast<IMenuItem*>(this),
                           {IMenuItemId, IRVClientId, IRVUnknownId});
}
