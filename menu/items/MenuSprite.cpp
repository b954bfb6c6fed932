/*
 * Loads a sprite menu item from its record and draws one frame of it. Build checks the record and
 * the constructor copies its values; Link then turns the stored references into pointers, so the
 * sprite can appear only after Link. Each Draw settles frame_ first, from elapsed menu time, the
 * table's language or zero, and then draws at the item's position plus the offset.
 */
#include "menu/items/MenuSprite.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/resource/Resolve.h"
#include "core/timer/TimerInterface.h"
#include "foundation/util/ObjectArena.h"
#include "graphics/sprite/Sprite.h"
#include "menu/strings/StringTable.h"

namespace {

// One frame lasts 80 ms: a time_ of 200 gives 2.5, shown as frame 2.
constexpr float kFramesPerMillisecond = 0.0125f;

} // namespace

CMenuSprite* CMenuSprite::Build(const ResourceConstruction& construction, std::string& error) {
    // The size check comes first because CheckListeners reads fields of the record without
    // checking that they are there.
    if (!construction.record.Has(0, kMenuSpriteRecordSize)) {
        error = "sprite item record does not fit the image";
        return nullptr;
    }
    if (!CheckListeners(construction.record, error)) {
        return nullptr;
    }
    return construction.arena->New<CMenuSprite>(construction.record);
}

CMenuSprite::CMenuSprite(const ByteView& record)
    : CNavigatableItem(record), spriteReference_(record.U32(kSpriteReferenceOffset)),
      offsetX_(record.I32(kSpriteOffsetXOffset)), offsetY_(record.I32(kSpriteOffsetYOffset)),
      frameCount_(record.I32(kSpriteFrameCountOffset)), frame_(record.I32(kSpriteFrameOffset)),
      time_(record.F32(kSpriteTimeOffset)), animate_(record.I32(kSpriteAnimateOffset) != 0),
      hidden_(record.I32(kSpriteHiddenOffset) != 0),
      languageFrame_(record.I32(kSpriteLanguageFrameOffset) != 0),
      stringsReference_(record.U32(kSpriteStringsOffset)) {}

void CMenuSprite::Link(const ResourceConstruction& construction) {
    CNavigatableItem::Link(construction);
    sprite_ = ResolveAs<ISprite>(construction.resolver, spriteReference_, "menu sprite");
    // An animated item keeps this size while it plays, since Animate changes frame_ without
    // measuring again.
    TakeFrameSize(frame_);
    strings_ =
        ResolveAs<CLocalizedStringTable>(construction.resolver, stringsReference_, "menu sprite strings");
    menuClock_ = GetInterfaceAs<IRVTimer>(MenuTimerId, IRVTimerId);
}

void CMenuSprite::TakeFrameSize(int32_t frame) {
    if (!sprite_) {
        return;
    }
    // A frame 128 wide and 64 high becomes 1000 by 750 virtual units.
    placement_.width = sprite_->GetFrameWidth(frame) * 4000 / 512;
    placement_.height = sprite_->GetFrameHeight(frame) * 3000 / 256;
}

void CMenuSprite::Animate() {
    if (frameCount_ <= 1) {
        return;
    }
    // time_ counts milliseconds; without a menu clock it stands still.
    time_ += static_cast<float>((menuClock_ ? menuClock_->GetDeltaSeconds() : 0.0) * 1000.0);
    const float frame = time_ * kFramesPerMillisecond;
    // Past the last frame (or a time that is no number) starts the loop again.
    if (!(frame > -1.0f && frame < static_cast<float>(frameCount_))) {
        // The time beyond the end is dropped, not carried over: with 4 frames, 330 ms gives 4.125
        // and restarts at exactly 0.
        time_ = 0.0f;
        frame_ = 0;
        return;
    }
    frame_ = static_cast<int32_t>(frame);
}

int32_t CMenuSprite::Draw() {
    // Runs before the hidden test, so a hidden item that has the focus still shows its prompt
    // line.
    CNavigatableItem::Draw();
    if (hidden_) {
        return focused_;
    }
    if (!animate_) {
        if (languageFrame_) {
            frame_ = strings_ ? strings_->GetLanguage() : 0;
            TakeFrameSize(frame_);
        } else {
            frame_ = 0;
        }
    } else {
        Animate();
    }
    int32_t x = 0;
    int32_t y = 0;
    GetScreenPosition(&x, &y);
    if (sprite_) {
        sprite_->DrawSimple(x + offsetX_, y + offsetY_, frame_, kDrawColour, 0, 0);
    }
    return focused_;
}
