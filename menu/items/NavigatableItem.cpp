/*
 * Gives a menu item its focus, its pad handling and its line of button hints. The constructor
 * stores raw references from a checked record, and Link resolves them and creates the prompt text
 * object. Receive is the centre: focus messages change focused_ and go on to the listeners, while
 * pad messages count only with the focus and may play a sound, move the focus and reach the
 * listeners as MenuInputMessage. Draw adds the prompt line while the item is focused and its
 * prompt mask is not zero.
 */
#include "menu/items/NavigatableItem.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/resource/Resolve.h"
#include "devices/sound/SampleDescriptor.h"
#include "foundation/util/ObjectArena.h"
#include "graphics/engine/GraphicsIds.h"
#include "graphics/system2d/2DSystem.h"
#include "graphics/system2d/Font.h"
#include "graphics/system2d/VisualString.h"
#include "menu/strings/StringTable.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr float kPromptScale = 0.9f;
constexpr uint32_t kPromptColour[3] = {84, 100, 192};
constexpr int32_t kPromptLeft = 177;
// The right margin mirrors the left one on the 4000 wide screen: 4000 - 177 = 3823.
constexpr int32_t kPromptRight = 3823;
constexpr int32_t kPromptBaseline = 2917;
constexpr size_t kPromptBufferSize = 100;

// Pad message codes the navigation handles.
constexpr uint32_t kStartDown = 0x53;
constexpr uint32_t kUpDown = 0x54;
constexpr uint32_t kRightDown = 0x55;
constexpr uint32_t kDownDown = 0x56;
constexpr uint32_t kLeftDown = 0x57;
constexpr uint32_t kCircleDown = 0x5D;
constexpr uint32_t kCrossDown = 0x5E;
constexpr uint32_t kSquareDown = 0x5F;

bool IsMenuRelease(uint32_t message) {
    // Both ranges include their ends. These codes reach the listeners without a sound or a focus
    // move; a code in the gap, such as 0x98, is dropped.
    return (message >= 0x94 && message <= 0x97) || (message >= 0x9C && message <= 0x9F);
}

const char* OrEmpty(const char* text) {
    // The result goes to a %s conversion, where a null pointer would be undefined behaviour.
    return text ? text : "";
}

// Appends one character when the buffer has room for it and the terminator.
void AppendGlyph(char* buffer, char glyph) {
    const size_t length = std::strlen(buffer);
    // A text of 98 characters takes one more, with the terminator in the last byte; at 99 the
    // glyph is left out.
    if (length + 1 < kPromptBufferSize) {
        buffer[length] = glyph;
        buffer[length + 1] = '\0';
    }
}

} // namespace

bool CNavigatableItem::CheckListeners(const ByteView& record, std::string& error) {
    // A zero field means there is no list and passes. Otherwise the low 16 bits give the list's
    // position, and it takes four bytes per listener, so 3 listeners need 12 bytes there.
    if (record.U32(kNavListenerListOffset) != 0 &&
        !record.Has(record.U16(kNavListenerListOffset), size_t{4} * record.U16(kNavListenerCountOffset))) {
        error = "listener list does not fit the image";
        return false;
    }
    return true;
}

CNavigatableItem* CNavigatableItem::Build(const ResourceConstruction& construction, std::string& error) {
    // CheckListeners and the constructor read fixed fields without checks of their own, so the
    // whole fixed part must be present first.
    if (!construction.record.Has(0, kNavigatableItemRecordSize)) {
        error = "navigatable item record does not fit the image";
        return nullptr;
    }
    if (!CheckListeners(construction.record, error)) {
        return nullptr;
    }
    return construction.arena->New<CNavigatableItem>(construction.record);
}

CNavigatableItem::CNavigatableItem(const ByteView& record)
    : CMenuItem(record), listenerCount_(record.I32(kNavListenerRunCountOffset)),
      promptMask_(record.U32(kNavPromptMaskOffset)), promptFontReference_(record.U32(kNavPromptFontOffset)),
      promptStringsReference_(record.U32(kNavPromptStringsOffset)) {
    if (record.U32(kNavListenerListOffset) != 0) {
        const size_t list = record.U16(kNavListenerListOffset);
        const uint16_t count = record.U16(kNavListenerCountOffset);
        // The length of an actual list replaces the count read above, which stands only for a
        // record without a list.
        listenerCount_ = count;
        for (size_t i = 0; i < count; ++i) {
            listenerReferences_.push_back(record.U32(list + 4 * i));
        }
    }
    for (size_t i = 0; i < neighbourReferences_.size(); ++i) {
        neighbourReferences_[i] = record.U32(kNavNeighbourOffset + 4 * i);
    }
    for (size_t i = 0; i < soundReferences_.size(); ++i) {
        soundReferences_[i] = record.U32(kNavSoundOffset + 4 * i);
    }
}

CNavigatableItem::~CNavigatableItem() {
    if (prompt_ && system2d_) {
        system2d_->DestroyVisualString(prompt_);
    }
}

void CNavigatableItem::Link(const ResourceConstruction& construction) {
    CMenuItem::Link(construction);
    IRVScopeProxy* resolver = construction.resolver;
    for (uint32_t reference : listenerReferences_) {
        // A null result is stored as well, which is why SendToListeners tests each entry.
        listeners_.push_back(ResolveAs<IRVClient>(resolver, reference, "menu item listener"));
    }
    for (size_t i = 0; i < neighbours_.size(); ++i) {
        // A zero reference leaves the neighbour null, and MoveFocus then keeps the focus where it
        // is.
        if (neighbourReferences_[i] != 0) {
            neighbours_[i] = ResolveAs<IMenuItem>(resolver, neighbourReferences_[i], "menu item neighbour");
        }
    }
    for (size_t i = 0; i < sounds_.size(); ++i) {
        if (soundReferences_[i] != 0) {
            sounds_[i].Bind(ResolveAs<CSampleDescriptor>(resolver, soundReferences_[i], "menu item sound"));
        }
    }
    promptFont_ = ResolveAs<IFont>(resolver, promptFontReference_, "menu prompt font");
    promptStrings_ =
        ResolveAs<CLocalizedStringTable>(resolver, promptStringsReference_, "menu prompt strings");
    // Derived classes reach this pointer through Get2DSystem, so their own Link must call this one
    // before using it.
    system2d_ = GetInterfaceAs<IRV2DSystem>(GraphicEngineComponentId, System2DInterfaceId);
    if (system2d_ && promptFont_) {
        prompt_ = system2d_->CreateVisualString(promptFont_);
        prompt_->SetScale(kPromptScale);
    }
}

void CNavigatableItem::SendToListeners(uint32_t message, uintptr_t p1, uintptr_t p2) {
    for (IRVClient* listener : listeners_) {
        if (listener) {
            listener->Receive(this, message, p1, p2);
        }
    }
}

void CNavigatableItem::PlaySound(NavSound sound) {
    // A sound slot whose reference was zero was never bound, so it is tested before playing.
    if (sounds_[sound].GetParams()) {
        sounds_[sound].Play();
    }
}

void CNavigatableItem::MoveFocus(NavDirection direction) {
    if (IRVClient* neighbour = neighbours_[direction]) {
        // This item gives up the focus before the neighbour takes it, so the two are not focused
        // together. The call is virtual, so a derived class sees the loss too and can reset its
        // own state.
        Receive(this, ItemFocusLostMessage, 0, 0);
        neighbour->Receive(this, ItemFocusGainedMessage, 0, 0);
    }
}

uintptr_t CNavigatableItem::Receive(IRVUnknown*, uint32_t message, uintptr_t, uintptr_t) {
    if (message == ItemFocusGainedMessage || message == ItemFocusLostMessage) {
        // Set before the listeners are told, so one that asks the item during the call sees the
        // new state. Focus messages are handled ahead of the focus test below, or an unfocused
        // item could never gain it.
        focused_ = message == ItemFocusGainedMessage ? 1 : 0;
        SendToListeners(message, 0, 0);
        return 0;
    }
    if (!focused_) {
        return 0;
    }
    switch (message) {
    case kUpDown:
        // The sound plays even without a neighbour. When there is one, this item's listeners first
        // get the focus loss, then the neighbour gains the focus, and only then do these listeners
        // get the button press, sent after the switch.
        PlaySound(NavSoundUp);
        MoveFocus(NavUp);
        break;
    case kDownDown:
        PlaySound(NavSoundDown);
        MoveFocus(NavDown);
        break;
    case kLeftDown:
        PlaySound(NavSoundLeft);
        MoveFocus(NavLeft);
        break;
    case kRightDown:
        PlaySound(NavSoundRight);
        MoveFocus(NavRight);
        break;
    case kCrossDown:
        PlaySound(NavSoundCross);
        break;
    case kSquareDown:
        PlaySound(NavSoundSquare);
        break;
    case kStartDown:
        PlaySound(NavSoundStart);
        break;
    case kCircleDown:
        PlaySound(NavSoundCircle);
        break;
    default:
        if (!IsMenuRelease(message)) {
            return 0;
        }
        break;
    }
    // Listeners get the address of this local copy, so one that needs the code later must copy it.
    const uint32_t code = message;
    // Going through uint32_t keeps a negative id in 32 bits: -1 arrives as 0xFFFFFFFF even where
    // uintptr_t is wider.
    SendToListeners(MenuInputMessage, reinterpret_cast<uintptr_t>(&code), static_cast<uint32_t>(GetId()));
    return 0;
}

int32_t CNavigatableItem::Draw() {
    if (focused_ && promptMask_ != 0) {
        DrawPrompt();
    }
    return 0;
}

void CNavigatableItem::DrawPrompt() {
    const int32_t screenHeight = system2d_ ? system2d_->GetScreenHeight() : 0;
    // The height is a divisor below, so zero must be turned away here.
    if (!prompt_ || !promptStrings_ || screenHeight <= 0) {
        return;
    }
    // Lifts the text by one line, converted to virtual units: a line height of 16 on a 480 line
    // screen is 100, giving y = 2817.
    const int32_t y = kPromptBaseline - promptFont_->GetLineHeight() * 3000 / screenHeight;
    prompt_->SetColour(kPromptColour[0], kPromptColour[1], kPromptColour[2]);

    char buffer[kPromptBufferSize];
    std::snprintf(buffer, sizeof buffer, "%s ", OrEmpty(promptStrings_->GetString(2)));
    constexpr struct {
        uint32_t bit;
        char glyph;
    } kArrows[] = {{kPromptGlyph15, '\x15'},
                   {kPromptGlyph13, '\x13'},
                   {kPromptGlyph14, '\x14'},
                   {kPromptGlyph12, '\x12'}};
    // Glyphs appear in the order of the table, whatever the order of the bits in the mask.
    for (const auto& arrow : kArrows) {
        if (promptMask_ & arrow.bit) {
            AppendGlyph(buffer, arrow.glyph);
        }
    }
    // With none of the four bits set, the leading string is not shown either.
    if (promptMask_ & (kPromptGlyph15 | kPromptGlyph13 | kPromptGlyph14 | kPromptGlyph12)) {
        prompt_->SetText(buffer);
        prompt_->Draw(kPromptLeft, y);
    }

    int32_t height = 0;
    int32_t width1 = 0;
    // Measured even when its bit is clear, because width1 also places string 3. With widths of 400
    // and 300 the two start at 3423 and 3123, and string 3 stays at 3123 when string 1 is not
    // drawn.
    std::snprintf(buffer, sizeof buffer, " \x17%s", OrEmpty(promptStrings_->GetString(1)));
    prompt_->SetText(buffer);
    prompt_->GetExtent(&height, &width1);
    if (promptMask_ & kPromptString1) {
        prompt_->Draw(kPromptRight - width1, y);
    }
    if (promptMask_ & kPromptString3) {
        int32_t width3 = 0;
        std::snprintf(buffer, sizeof buffer, "\x19%s", OrEmpty(promptStrings_->GetString(3)));
        // The same text object serves all the pieces, so each is drawn before the next SetText
        // replaces it.
        prompt_->SetText(buffer);
        prompt_->GetExtent(&height, &width3);
        prompt_->Draw(kPromptRight - width1 - width3, y);
    }
}
