/*
 * Shows one line of text as a menu item and works out its colour for each frame. The record is
 * checked before construction, and Link creates the text object once the base class has found the
 * 2D system. ShowText is the one place that sets the text, and it also updates the item's size, so
 * the two stay in step. Draw fetches a table string again, advances the blink through DrawColour
 * and then draws; losing the focus resets the blink.
 */
#include "menu/items/MenuText.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/resource/Resolve.h"
#include "core/timer/TimerInterface.h"
#include "foundation/util/ObjectArena.h"
#include "graphics/system2d/2DSystem.h"
#include "graphics/system2d/Font.h"
#include "graphics/system2d/VisualString.h"
#include "menu/strings/RecordString.h"
#include "menu/strings/StringTable.h"

#include <algorithm>

namespace {

// The colour of a plain label (no listeners) while not focused.
constexpr int32_t kLabelColour[3] = {84, 100, 192};
constexpr int32_t kFocusBrightness = 220;
// Brightness is a fraction of this value, so 128 leaves a colour as it is and 220 turns a
// component of 100 into 171.
constexpr int32_t kNormalBrightness = 128;

// Brightening can pass the top of the range: 200 at brightness 220 gives 343, which is cut to 255.
int32_t Saturate(int32_t component) {
    return std::clamp(component, 0, 255);
}

} // namespace

bool CMenuText::CheckRecord(const ByteView& record, const char*& literal, std::string& error) {
    if (!record.Has(0, kMenuTextRecordSize)) {
        error = "text record does not fit the image";
        return false;
    }
    if (!CheckListeners(record, error)) {
        return false;
    }
    // Stays null for a table text, so a null literal is an error only when the record's flag is
    // set.
    literal = nullptr;
    if (record.I32(kTextLiteralFlagOffset) != 0) {
        literal = StringInRecord(record, record.U32(kTextLiteralOffset));
        if (!literal) {
            error = "literal text does not end inside the image";
            return false;
        }
    }
    return true;
}

CMenuText* CMenuText::Build(const ResourceConstruction& construction, std::string& error) {
    const char* literal = nullptr;
    if (!CheckRecord(construction.record, literal, error)) {
        return nullptr;
    }
    // The item keeps the literal as a pointer and does not copy the characters, so they must
    // outlive it.
    return construction.arena->New<CMenuText>(construction.record, literal);
}

CMenuText::CMenuText(const ByteView& record, const char* literal)
    : CNavigatableItem(record), stringIndex_(record.I32(kTextStringIndexOffset)), literal_(literal),
      literalFlag_(record.I32(kTextLiteralFlagOffset) != 0), colour1_(record.I16(kTextColour1Offset)),
      colour2_(record.U8(kTextColour2Offset)), colour3_(record.U8(kTextColour3Offset)),
      fontReference_(record.U32(kTextFontOffset)), stringsReference_(record.U32(kTextStringsOffset)),
      blink_(record.I32(kTextBlinkOffset) != 0), scale_(record.F32(kTextScaleOffset)),
      language_(record.I32(kTextLanguageOffset)) {}

CMenuText::~CMenuText() {
    // The base destructor runs after this one, so the 2D system pointer it holds can still be used
    // here.
    if (text_ && Get2DSystem()) {
        Get2DSystem()->DestroyVisualString(text_);
    }
}

void CMenuText::Link(const ResourceConstruction& construction) {
    // Must come first: the base Link fetches what Get2DSystem returns, and without it no text
    // object would be created below.
    CNavigatableItem::Link(construction);
    IFont* font = ResolveAs<IFont>(construction.resolver, fontReference_, "menu text font");
    strings_ =
        ResolveAs<CLocalizedStringTable>(construction.resolver, stringsReference_, "menu text strings");
    menuClock_ = GetInterfaceAs<IRVTimer>(MenuTimerId, IRVTimerId);
    if (!font || !Get2DSystem()) {
        return;
    }
    text_ = Get2DSystem()->CreateVisualString(font);
    text_->SetScale(scale_);
    ShowText(literalFlag_ ? literal_ : strings_ ? strings_->GetString(stringIndex_) : nullptr);
}

void CMenuText::ShowText(const char* text) {
    if (!text_) {
        return;
    }
    text_->SetText(text);
    // The height comes first in this call, then the width.
    text_->GetExtent(&placement_.height, &placement_.width);
}

uintptr_t CMenuText::Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) {
    if (message == ItemFocusLostMessage) {
        // The next focus then starts close to the brightest point of the pulse instead of wherever
        // the last one stopped.
        blinkPhase_ = kBlinkRestart;
    }
    return CNavigatableItem::Receive(sender, message, p1, p2);
}

void CMenuText::DrawColour(int32_t* c1, int32_t* c2, int32_t* c3) {
    *c1 = colour1_;
    *c2 = colour2_;
    *c3 = colour3_;
    int32_t brightness = kNormalBrightness;
    if (focused_ && blink_) {
        // The phase moves two steps per clock tick, so a full pulse of 250 takes about 125 ticks.
        blinkPhase_ += 2 * static_cast<int32_t>(menuClock_ ? menuClock_->GetDeltaTicks() : 0);
        int32_t e = 0;
        // The phase makes a triangle: e climbs to 125 and falls back to 0. Phase 40 gives
        // brightness 115, phase 125 gives the peak of 200, and phase 200 gives 125. A phase past
        // 250 starts again from 0 at brightness 75.
        if (blinkPhase_ < 125) {
            e = blinkPhase_;
        } else if (blinkPhase_ > 250) {
            blinkPhase_ = 0;
        } else {
            e = 250 - blinkPhase_;
        }
        brightness = e + 75;
    } else if (focused_) {
        brightness = kFocusBrightness;
    } else if (GetListenerCount() == 0) {
        *c1 = kLabelColour[0];
        *c2 = kLabelColour[1];
        *c3 = kLabelColour[2];
    }
    *c1 = Saturate(*c1 * brightness / kNormalBrightness);
    *c2 = Saturate(*c2 * brightness / kNormalBrightness);
    *c3 = Saturate(*c3 * brightness / kNormalBrightness);
}

int32_t CMenuText::Draw() {
    CNavigatableItem::Draw();
    int32_t x = 0;
    int32_t y = 0;
    GetScreenPosition(&x, &y);
    if (!literalFlag_ && strings_) {
        // A language_ of kCurrentLanguage follows the table's language; another value ties the
        // item to that language.
        ShowText(language_ == kCurrentLanguage ? strings_->GetString(stringIndex_)
                                               : strings_->GetStringForLanguage(stringIndex_, language_));
    }
    int32_t c1 = 0;
    int32_t c2 = 0;
    int32_t c3 = 0;
    // Called even when there is no text object, so the blink phase keeps moving with the clock.
    DrawColour(&c1, &c2, &c3);
    if (text_) {
        text_->SetColour(static_cast<uint32_t>(c1), static_cast<uint32_t>(c2), static_cast<uint32_t>(c3));
        text_->Draw(x, y);
    }
    return focused_;
}

void CMenuText::SetStringIndex(int32_t index) {
    stringIndex_ = index;
    ShowText(strings_ ? strings_->GetString(index) : nullptr);
    // Draw fetches from the table only while this flag is clear; left set, it would keep Draw from
    // following a language change.
    literalFlag_ = false;
}
