/*
 * Builds a page of menu items from its record, ties it to the items and the menu manager, then
 * relays messages and drawing to those items. Build checks the bounds before the constructor
 * copies the item references, and Link turns the references into pointers, so Receive and Draw
 * reach no item before Link has run. Both share the entered_ flag, so on one screen neither runs
 * inside the other.
 */
#include "menu/screen/MenuScreen.h"

#include "core/app/SFXManagerInterface.h"
#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/resource/Resolve.h"
#include "foundation/util/ObjectArena.h"
#include "menu/screen/MenuScreenRecord.h"

namespace {

// The pad messages a screen passes to its focused item: start, the d-pad and the four face buttons pressed,
// and the d-pad and the face buttons released.
bool IsMenuPadMessage(uint32_t message) {
    return (message >= 0x53 && message <= 0x57) || (message >= 0x5C && message <= 0x5F) ||
           (message >= 0x94 && message <= 0x97) || (message >= 0x9C && message <= 0x9F);
}

} // namespace

CMenuScreen* CMenuScreen::Build(const ResourceConstruction& construction, std::string& error) {
    const ByteView& record = construction.record;
    if (!record.Has(0, kMenuScreenRecordSize)) {
        error = "menu screen record does not fit the image";
        return nullptr;
    }
    const int16_t count = record.I16(kScreenItemCountOffset);
    // The count matters only when there is a list. A negative one is refused first, because the
    // cast to size_t would make it huge. With offset 88 and count 3, the 12 bytes from 88 to 99
    // must lie in the record.
    if (record.U32(kScreenItemListOffset) != 0 &&
        (count < 0 ||
         !record.Has(record.U16(kScreenItemListOffset), size_t{4} * static_cast<size_t>(count)))) {
        error = "item list does not fit the image";
        return nullptr;
    }
    return construction.arena->New<CMenuScreen>(record);
}

// Reads the item list without checking it, so Build must have accepted the record. The saved
// volume scales start from the record and hold until the first Mute replaces them.
CMenuScreen::CMenuScreen(const ByteView& record)
    : placement_(record, kScreenXOffset, static_cast<uint8_t>(record.U16(kScreenPlacementOffset))),
      value1_(record.I32(kScreenValue1Offset)), value2_(record.I32(kScreenValue2Offset)),
      value3_(record.I32(kScreenValue3Offset)), mute_(record.I32(kScreenMuteOffset) != 0),
      savedGroup1_(record.F32(kScreenSavedGroup1Offset)), savedGroup0_(record.F32(kScreenSavedGroup0Offset)),
      openOnLoad_(record.I32(kScreenOpenOnLoadOffset) != 0) {
    if (record.U32(kScreenItemListOffset) != 0) {
        const size_t list = record.U16(kScreenItemListOffset);
        const auto count = static_cast<size_t>(record.I16(kScreenItemCountOffset));
        for (size_t i = 0; i < count; ++i) {
            itemReferences_.push_back(record.U32(list + 4 * i));
        }
    }
}

CMenuScreen::~CMenuScreen() {
    // The items may be gone already (they are destroyed by their own entries): the focus loss that leaving
    // the manager brings reaches none of them.
    items_.clear();
    if (manager_) {
        manager_->Dismiss(this);
    }
}

void CMenuScreen::Link(const ResourceConstruction& construction) {
    manager_ = GetInterfaceAs<IRVMenuManager>(MenuManagerId, IRVMenuManagerId);
    sfx_ = GetInterfaceAs<IRVSFXManager>(SFXManagerId, IRVSFXManagerId);
    for (uint32_t reference : itemReferences_) {
        if (IMenuItem* item = ResolveAs<IMenuItem>(construction.resolver, reference, "menu screen item")) {
            items_.push_back(item);
            item->SetScreen(this);
        }
    }
    // Opening comes last, so that a focus message sent during Open finds the items and the sound
    // manager in place.
    if (openOnLoad_ && manager_) {
        manager_->Open(this);
    }
}

int32_t CMenuScreen::QueryInterface(uint32_t interfaceId, void** out) {
    return AnswerInterface(interfaceId, out, static_cast<IMenuScreen*>(this),
                           {IMenuScreenId, IMenuItemId, IRVClientId, IRVUnknownId});
}

void CMenuScreen::PassToItems(uint32_t message, uintptr_t p1, uintptr_t p2) {
    for (IMenuItem* item : items_) {
        item->Receive(this, message, p1, p2);
    }
}

void CMenuScreen::Mute() {
    if (!sfx_) {
        return;
    }
    // Each scale is read before it is set to zero; the other way round, Unmute would restore
    // silence.
    savedGroup0_ = sfx_->GetGroupVolumeScale(0);
    sfx_->SetGroupVolumeScale(0, 0.0f);
    savedGroup1_ = sfx_->GetGroupVolumeScale(1);
    sfx_->SetGroupVolumeScale(1, 0.0f);
}

void CMenuScreen::Unmute() {
    if (!sfx_) {
        return;
    }
    sfx_->SetGroupVolumeScale(0, savedGroup0_);
    sfx_->SetGroupVolumeScale(1, savedGroup1_);
}

uintptr_t CMenuScreen::Receive(IRVUnknown*, uint32_t message, uintptr_t p1, uintptr_t p2) {
    // Screens are items of screens: a screen met again while it passes a message on or draws (its item list
    // names itself, or screens name each other) is not entered twice.
    if (!entered_) {
        entered_ = true;
        ReceiveOnce(message, p1, p2);
        entered_ = false;
    }
    return 0;
}

void CMenuScreen::ReceiveOnce(uint32_t message, uintptr_t p1, uintptr_t p2) {
    if (IsMenuPadMessage(message)) {
        // Only the first focused item gets the button, so one press can't act on two items. With
        // no focused item the button is dropped.
        for (IMenuItem* item : items_) {
            if (item->IsFocused()) {
                item->Receive(this, message, p1, p2);
                break;
            }
        }
    } else if (message == ScreenFocusGainedMessage) {
        PassToItems(message, p1, p2);
        if (mute_) {
            Mute();
        }
    } else if (message == ScreenFocusLostMessage) {
        PassToItems(message, p1, p2);
        if (mute_) {
            Unmute();
        }
    }
}

int32_t CMenuScreen::Draw() {
    if (entered_) {
        return 0;
    }
    entered_ = true;
    for (IMenuItem* item : items_) {
        // When several items report the focus the last one wins; when none does, the earlier
        // choice stays.
        if (item->Draw()) {
            focusedItem_ = item;
        }
    }
    entered_ = false;
    // Zero tells a parent screen drawing this one as an item that the focus is not here.
    return 0;
}
