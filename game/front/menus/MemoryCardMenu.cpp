/*
 * Runs a memory-card menu as a state machine over one in-memory save image. Build reads the stored
 * record, Link turns its references into pointers, and from then on messages drive it: updates
 * poll the card, input messages carry keys. SetState performs the entry actions of a state but
 * merely flags card transfers; Update carries them out once the card reports status 0, one per
 * update, and learns the outcome from the next status. Other codes except busy go to Fault, which
 * picks a prompt or message. Loading and storing work on the image, so a stored game reaches the
 * card with the following write.
 */
#include "game/front/menus/MemoryCardMenu.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/io/DeviceControl.h"
#include "core/resource/Resolve.h"
#include "core/timer/TimerInterface.h"
#include "foundation/util/ObjectArena.h"
#include "foundation/util/Trace.h"
#include "game/front/menus/FrontMenuInput.h"
#include "game/front/menus/MemoryCardMenuRecord.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "game/world/state/GameStateHandlerInterface.h"
#include "game/world/state/MemoryCardImage.h"
#include "graphics/sprite/Sprite.h"
#include "menu/items/MenuText.h"
#include "menu/manager/MenuInterfaces.h"

#include <cmath>
#include <cstring>

namespace {

namespace record = memory_card_menu_record;

// Item numbers share one range with the slots: ChooseSlot takes 0 to the slot count minus 1 as
// slot numbers, so the named items have to stay above that.
constexpr int32_t kReadItem = 202;
constexpr int32_t kBackItem = 100;
constexpr int32_t kLoadItem = 101;
constexpr int32_t kSaveItem = 102;
constexpr int32_t kYesItem = 500;
constexpr int32_t kNoItem = 501;
// A failed write, reported as a fault code the card itself never gives.
constexpr int32_t kWriteFailedStatus = 3;
// Busy means no decision in this update: neither Fault nor CheckCard runs on it.
constexpr int32_t kCardBusy = -1;
constexpr int32_t kNoCard = 2;

// Build fills the screens by CardScreen value from kScreenOffsets. This compares the counts alone,
// so the order of the two lists has to be kept equal by hand.
static_assert(record::kScreenCount == static_cast<size_t>(CardScreen::Count));

// Sprite frames of a slot: empty, used, the focus highlight, then one per completed level.
constexpr int32_t kEmptyFrame = 0;
constexpr int32_t kUsedFrame = 1;
constexpr int32_t kHighlightFrame = 2;
// Level n uses frame 3 + n, so the six shown levels take frames 3 to 8.
constexpr int32_t kFirstLevelFrame = 3;
constexpr int32_t kShownLevels = 6;
constexpr uint32_t kSlotColour = 0x808080;
constexpr uint32_t kAcceptPromptBit = 0x20;
// One bit per level from bit 0; seven levels give 0x7F, and a higher bit makes ValidSlot reject
// the slot.
constexpr uint32_t kLevelBits = (1u << kLevelCount) - 1;
constexpr int16_t kMostPercent = 100;

} // namespace

// One size check covers the reads below, which use fixed offsets inside kSize. References are kept
// as plain numbers here and become pointers in Link.
CMemoryCardMenu* CMemoryCardMenu::Build(const ResourceConstruction& construction, std::string& error) {
    const ByteView r = construction.record;
    if (!r.Has(0, record::kSize)) {
        error = "memory-card menu record outside the image";
        return nullptr;
    }
    MemoryCardMenuFields fields;
    fields.state = r.U32(record::kStateOffset);
    for (size_t i = 0; i < fields.screens.size(); ++i) {
        fields.screens[i] = r.U32(record::kScreenOffsets[i]);
    }
    for (size_t i = 0; i < fields.slotItems.size(); ++i) {
        fields.slotItems[i] = r.U32(record::kSlotItemsOffset + 4 * i);
    }
    fields.slotSprite = r.U32(record::kSlotSpriteOffset);
    fields.slotTitle = r.U32(record::kSlotTitleOffset);
    fields.doneEvent = r.U32(record::kDoneEventOffset);
    // The menu starts from the image stored in the record; the first read from the card goes over
    // it.
    std::memcpy(fields.image.data(), r.data() + record::kImageOffset, record::kImageSize);
    fields.readPending = r.U32(record::kReadPendingOffset);
    fields.formatPending = r.U32(record::kFormatPendingOffset);
    fields.loadTitleString = r.U32(record::kLoadTitleStringOffset);
    fields.saveTitleString = r.U32(record::kSaveTitleStringOffset);
    fields.returnScene = r.U32(record::kReturnSceneOffset);
    fields.sceneController = r.U32(record::kSceneControllerOffset);
    fields.saveAfterCreate = r.U32(record::kSaveAfterCreateOffset);
    return construction.arena->New<CMemoryCardMenu>(fields);
}

CMemoryCardMenu::CMemoryCardMenu(const MemoryCardMenuFields& fields)
    : fields_(fields), state_(fields.state), image_(fields.image), readPending_(fields.readPending != 0),
      formatPending_(fields.formatPending != 0), saveAfterCreate_(fields.saveAfterCreate != 0) {}

// A zero reference leaves its pointer null, which is why the later code tests sprite, title,
// event, controller and slot items before using them.
void CMemoryCardMenu::Link(const ResourceConstruction& construction) {
    IRVScopeProxy* resolver = construction.resolver;
    for (size_t i = 0; i < screens_.size(); ++i) {
        if (fields_.screens[i] != 0) {
            screens_[i] = ResolveAs<IMenuScreen>(resolver, fields_.screens[i], "CMemoryCardMenu screen");
        }
    }
    for (size_t i = 0; i < slotItems_.size(); ++i) {
        if (fields_.slotItems[i] != 0) {
            slotItems_[i] =
                ResolveAs<CNavigatableItem>(resolver, fields_.slotItems[i], "CMemoryCardMenu slot");
        }
    }
    if (fields_.slotSprite != 0) {
        slotSprite_ = ResolveAs<ISprite>(resolver, fields_.slotSprite, "CMemoryCardMenu slot sprite");
    }
    if (fields_.slotTitle != 0) {
        slotTitle_ = ResolveAs<CMenuText>(resolver, fields_.slotTitle, "CMemoryCardMenu slot title");
    }
    if (fields_.doneEvent != 0) {
        doneEvent_ = ResolveAs<IRVClient>(resolver, fields_.doneEvent, "CMemoryCardMenu done event");
    }
    if (fields_.sceneController != 0) {
        sceneController_ = ResolveAs<IRVClient>(resolver, fields_.sceneController, "CMemoryCardMenu scenes");
    }
    if (auto* devices = GetInterfaceAs<IRVDeviceControl>(DeviceControlId, IRVDeviceControlId)) {
        card_ = devices->GetMemoryCard();
    }
    menus_ = GetInterfaceAs<IRVMenuManager>(MenuManagerId, IRVMenuManagerId);
    gameState_ = GetInterfaceAs<IRVGameStateHandler>(GameStateHandlerId, IRVGameStateHandlerId);
    menuClock_ = GetInterfaceAs<IRVTimer>(MenuTimerId, IRVTimerId);
    // Joined last, so a message that arrives through this registration finds the pointers above
    // already set.
    systemServer_.Join(SystemServerId, IRVComponentServerId, this, 0);
}

// While closed, updates are dropped and the card is not polled. Input still gets through, since an
// accepted read item is what wakes the menu.
uintptr_t CMemoryCardMenu::Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) {
    if (message == UpdateMessage) {
        if (state_ != Closed) {
            Update();
        }
    } else if (message == MenuInputMessage && p1 != 0) {
        // p1 is the address of the key code, hence the null test above; p2 is the item number
        // itself.
        Input(sender, *reinterpret_cast<const uint32_t*>(p1), static_cast<int32_t>(p2));
    }
    return 0;
}

// The outputs may already be filled when a range check fails, so they must not be used after a
// false result.
bool CMemoryCardMenu::ValidSlot(const std::array<uint8_t, memory_card_image::kSize>& image, size_t slot,
                                ProgressRecord& progress, SaveRecord& save) {
    if (!ReadMemoryCardSlot(ByteView(image.data(), image.size()), slot, progress, save) ||
        progress.started == 0) {
        return false;
    }
    if (progress.difficulty < 0 || static_cast<size_t>(progress.difficulty) >= kDifficultyCount ||
        (progress.completedLevels & ~kLevelBits) != 0 || (progress.collectedLevels & ~kLevelBits) != 0) {
        return false;
    }
    for (float time : save.bestTimeTable) {
        // NaN compares false with everything, so the sign test alone would let it pass.
        if (!std::isfinite(time) || time < 0.0f) {
            return false;
        }
    }
    for (int16_t percent : save.bestCollectionTable) {
        if (percent < 0 || percent > kMostPercent) {
            return false;
        }
    }
    return true;
}

bool CMemoryCardMenu::SlotUsed(size_t slot) const {
    ProgressRecord progress;
    SaveRecord save;
    return ValidSlot(image_, slot, progress, save);
}

// Replaces a screen that is still pending; otherwise closes the current one before opening the
// next. Without a menu manager nothing changes, shownScreen_ included.
void CMemoryCardMenu::ShowScreen(IMenuScreen* screen) {
    if (!menus_) {
        return;
    }
    // A screen the record does not name is not shown.
    if (IMenuScreen* pending = menus_->GetPending()) {
        if (screen) {
            menus_->Replace(pending, screen);
        }
    } else {
        // Close takes no argument, so it is called only if this menu has put up a screen. On first
        // entry shownScreen_ is null and the screen underneath stays.
        if (shownScreen_) {
            menus_->Close();
        }
        if (screen) {
            menus_->Open(screen);
        }
    }
    shownScreen_ = screen;
}

// Entry actions may call SetState again, for example MainScreen goes on to LoadSlot when resuming,
// so state_ can differ from the argument on return. Setting state_ first lets the innermost call
// win.
void CMemoryCardMenu::SetState(uint32_t state) {
    state_ = state;
    switch (state) {
    case Closed:
        CardStatus(1);
        writeFailed_ = false;
        // A resume flag still set here means no slot was loaded, because ChooseSlot clears it on a
        // load. The menu then asks for the return scene, and clearing the flag keeps a later
        // closing from asking again.
        if (gameState_ && gameState_->GetResumeFlag()) {
            if (sceneController_) {
                sceneController_->Receive(this, GotoSceneMessage, fields_.returnScene, 0);
            }
            gameState_->SetResumeFlag(0);
        }
        if (menus_) {
            menus_->Close();
            // Tested after Close, so the done event fires only if the parent screen is no longer
            // open at that point.
            if (doneEvent_ && !menus_->IsOpen(Screen(CardScreen::Parent))) {
                doneEvent_->Receive(this, EventFireMessage, 0, 0);
            }
        }
        shownScreen_ = nullptr;
        break;
    // Reached after a read or a creation, this state picks the next step. Resuming comes before
    // the pending save, and saveAfterCreate_ is cleared first so that it redirects once.
    case MainScreen:
        if (gameState_ && gameState_->GetResumeFlag()) {
            SetState(LoadSlot);
        } else if (saveAfterCreate_) {
            saveAfterCreate_ = false;
            SetState(SaveSlot);
        } else {
            ShowScreen(Screen(CardScreen::Main));
        }
        break;
    case Reading:
        ShowScreen(Screen(CardScreen::Reading));
        // The read waits for an Update with status 0, so the reading screen is requested before
        // the card is touched.
        readPending_ = true;
        break;
    case Creating:
        ShowScreen(Screen(CardScreen::Creating));
        // Once the fresh image is written, Update enters MainScreen, and this flag sends the menu
        // on to the save slots.
        saveAfterCreate_ = true;
        for (size_t slot = 0; slot < memory_card_image::kSlotCount; ++slot) {
            // Clears the first byte of each slot's progress record; the rest of the image goes to
            // the card as it stands.
            image_[memory_card_image::ProgressOffset(slot)] = 0;
        }
        writePending_ = true;
        break;
    case Writing:
        writePending_ = true;
        break;
    case CreatePrompt:
        ShowScreen(Screen(CardScreen::CreatePrompt));
        break;
    case LoadSlot:
    case SaveSlot:
        // Loading and saving share one slot screen, so the title has to be set on each entry or it
        // would keep the text of the other purpose.
        if (slotTitle_) {
            slotTitle_->SetStringIndex(
                static_cast<int32_t>(state == LoadSlot ? fields_.loadTitleString : fields_.saveTitleString));
        }
        ShowScreen(Screen(CardScreen::Slot));
        break;
    case FormatPrompt:
        ShowScreen(Screen(CardScreen::FormatPrompt));
        break;
    case OverwritePrompt:
        ShowScreen(Screen(CardScreen::OverwritePrompt));
        break;
    case Status7Message:
        ShowScreen(Screen(CardScreen::Status7));
        break;
    case ClosingAfterWrite:
        if (menus_) {
            // Comes before Closed, whose done event depends on the parent screen being gone.
            menus_->Dismiss(Screen(CardScreen::Parent));
        }
        SetState(Closed);
        break;
    case WaitingForCard:
        CheckCard();
        // Fault enters this state on each update without a card; without this test the screen
        // would be closed and reopened every time.
        if (shownScreen_ != Screen(CardScreen::NoCard)) {
            ShowScreen(Screen(CardScreen::NoCard));
        }
        break;
    case Formatting:
        formatPending_ = true;
        formatCountdown_ = 3;
        ShowScreen(Screen(CardScreen::Formatting));
        break;
    case Status8ResumeMessage:
        ShowScreen(Screen(CardScreen::Status8Resume));
        break;
    case Status5ResumeMessage:
        ShowScreen(Screen(CardScreen::Status5Resume));
        break;
    default:
        break;
    }
}

// The start button closes the menu from the main and slot screens alone. Prompts need an answer,
// and a read, write or format in progress is not abandoned.
void CMemoryCardMenu::Input(IRVUnknown*, uint32_t key, int32_t item) {
    if (key == kAcceptKey) {
        Accept(item);
    } else if (key == kStartButtonDown &&
               (state_ == MainScreen || state_ == LoadSlot || state_ == SaveSlot)) {
        SetState(Closed);
    }
}

// The current state decides what an item number means. Reading, Creating, Writing,
// ClosingAfterWrite and Formatting fall to the default, so accepting during card work does
// nothing.
void CMemoryCardMenu::Accept(int32_t item) {
    switch (state_) {
    case Closed:
        if (item == kReadItem) {
            SetState(Reading);
        }
        break;
    case MainScreen:
        if (item == kBackItem) {
            SetState(Closed);
        } else if (item == kLoadItem) {
            SetState(LoadSlot);
        } else if (item == kSaveItem) {
            SetState(SaveSlot);
        }
        break;
    case CreatePrompt:
        if (item == kYesItem) {
            SetState(Creating);
        } else if (item == kNoItem) {
            SetState(Closed);
        }
        break;
    case LoadSlot:
    case SaveSlot:
        ChooseSlot(item);
        break;
    case FormatPrompt:
        if (item == kYesItem) {
            SetState(Formatting);
        } else if (item == kNoItem) {
            SetState(Closed);
        }
        break;
    case OverwritePrompt:
        if (item == kYesItem) {
            // selectedSlot_ still holds the slot that led to this prompt. The image must contain
            // the game before the next Update writes it.
            StoreIntoSlot();
            SetState(Writing);
        } else if (item == kNoItem) {
            SetState(Closed);
        }
        break;
    case Status7Message:
    case ErrorMessage:
    case WaitingForCard:
    case Status8ResumeMessage:
    case Status5ResumeMessage:
        SetState(Closed);
        break;
    default:
        break;
    }
}

void CMemoryCardMenu::ChooseSlot(int32_t item) {
    // Cleared first, so going back or an unknown item leaves no slot selected from an earlier
    // choice.
    selectedSlot_ = -1;
    if (item == kBackItem) {
        SetState(Closed);
        return;
    }
    if (item < 0 || static_cast<size_t>(item) >= memory_card_image::kSlotCount) {
        return;
    }
    selectedSlot_ = item;
    const auto slot = static_cast<size_t>(item);
    ProgressRecord progress;
    SaveRecord save;
    const bool used = ValidSlot(image_, slot, progress, save);
    if (state_ == SaveSlot) {
        if (used) {
            SetState(OverwritePrompt);
        } else {
            StoreIntoSlot();
            SetState(Writing);
        }
        return;
    }
    // Accepting an empty slot while loading is ignored and the slot screen stays up.
    if (!used || !gameState_) {
        return;
    }
    gameState_->SetSaveRecord(save);
    gameState_->SetProgress(&progress);
    if (menus_) {
        menus_->Dismiss(Screen(CardScreen::Parent));
    }
    // Must precede Closed, which would otherwise take the set flag as a cancelled resume and go to
    // the return scene.
    gameState_->SetResumeFlag(0);
    SetState(Closed);
}

void CMemoryCardMenu::StoreIntoSlot() {
    if (selectedSlot_ < 0 || !gameState_) {
        return;
    }
    const auto slot = static_cast<size_t>(selectedSlot_);
    ProgressRecord progress;
    gameState_->GetProgress(&progress);
    std::memcpy(image_.data() + memory_card_image::SaveOffset(slot), gameState_->GetSaveRecord(),
                sizeof(SaveRecord));
    // The image is a plain byte array, so records are copied in with memcpy instead of being
    // written through a typed pointer.
    std::memcpy(image_.data() + memory_card_image::ProgressOffset(slot), &progress, sizeof(ProgressRecord));
}

// Each card operation returns at once, so its result is judged by the status of the next update.
// Creating, for instance, writes in one update and moves to MainScreen in a later one that sees
// status 0.
void CMemoryCardMenu::Update() {
    const int32_t status = CardStatus(0);
    bool stepped = false;
    // Status 0 also proves that card_ is not null, since CardStatus answers kNoCard without a
    // card.
    if (status == 0) {
        if (writePending_) {
            // On failure CardStatus gives 3 from the next update on, so Fault shows the error
            // screen and the state stays ErrorMessage until the player accepts and closes the
            // menu.
            writeFailed_ = !card_->Write(image_.data(), static_cast<uint32_t>(image_.size()));
            writePending_ = false;
            return;
        }
        if (readPending_) {
            card_->Read(image_.data(), static_cast<uint32_t>(image_.size()), nullptr);
            readPending_ = false;
            return;
        }
        if (formatPending_) {
            // The countdown runs only while the formatting screen is on top: 3 goes to 2, 1, 0 and
            // -1, so the card is called on the fourth such update.
            if (menus_ && menus_->IsTop(Screen(CardScreen::Formatting)) && --formatCountdown_ < 0) {
                card_->Reserved4();
                formatPending_ = false;
            }
            return;
        }
        // With status 0 and nothing pending, the work of the current state is finished and the
        // menu can move on.
        switch (state_) {
        case Reading:
        case Creating:
            SetState(MainScreen);
            stepped = true;
            break;
        case Writing:
            SetState(ClosingAfterWrite);
            stepped = true;
            break;
        case ErrorMessage:
        case Formatting:
            SetState(Reading);
            stepped = true;
            break;
        default:
            break;
        }
    } else if (status != kCardBusy) {
        Fault(status);
    }
    // The new state waits for the next update; otherwise a read that just ended would trigger
    // CheckCard in the same pass.
    if (stepped) {
        return;
    }
    switch (state_) {
    case MainScreen:
    case CreatePrompt:
    case FormatPrompt:
    case OverwritePrompt:
    case Status7Message:
    case Status8ResumeMessage:
    case Status5ResumeMessage:
        if (status != kCardBusy) {
            CheckCard();
        }
        break;
    case LoadSlot:
    case SaveSlot:
        if (status != kCardBusy) {
            CheckCard();
        }
        // Drawn even while the card is busy, so the slots do not vanish for those updates.
        DrawSlots();
        break;
    case WaitingForCard:
        // Fault has already moved the state for other codes, so in effect status 0 leads from here
        // to a new read.
        if (status != kCardBusy && status != kNoCard) {
            SetState(Reading);
        }
        break;
    default:
        break;
    }
}

void CMemoryCardMenu::Fault(int32_t status) {
    // Set directly, without entry actions; the named codes replace it through SetState, and the
    // default case keeps it.
    state_ = ErrorMessage;
    const bool resuming = gameState_ && gameState_->GetResumeFlag();
    switch (status) {
    case kNoCard:
        SetState(WaitingForCard);
        break;
    case 5:
        // When resuming, codes 5 and 8 lead to a plain message that closes on accept, instead of
        // an offer to create or format.
        SetState(resuming ? Status5ResumeMessage : CreatePrompt);
        break;
    case 7:
        SetState(Status7Message);
        break;
    case 8:
        SetState(resuming ? Status8ResumeMessage : FormatPrompt);
        break;
    default:
        CheckCard();
        // A failed write repeats its code on each update, so the screen is put up once and then
        // left alone.
        if (shownScreen_ != Screen(CardScreen::Error)) {
            ShowScreen(Screen(CardScreen::Error));
        }
        break;
    }
}

void CMemoryCardMenu::DrawSlots() {
    for (size_t slot = 0; slot < slotItems_.size(); ++slot) {
        CNavigatableItem* item = slotItems_[slot];
        if (!item) {
            continue;
        }
        int32_t x = 0, y = 0;
        item->GetScreenPosition(&x, &y);
        ProgressRecord progress;
        SaveRecord save;
        const bool used = ValidSlot(image_, slot, progress, save);
        if (slotSprite_) {
            if (!used) {
                slotSprite_->DrawSimple(x, y, kEmptyFrame, kSlotColour, 0, 0);
            } else {
                slotSprite_->DrawSimple(x, y, kUsedFrame, kSlotColour, 0, 0);
                for (int32_t level = 0; level < kShownLevels; ++level) {
                    // Level frames are drawn over the used frame: completed bits 0b101 add frames
                    // 3 and 5.
                    if (progress.completedLevels & (1u << level)) {
                        slotSprite_->DrawSimple(x, y, kFirstLevelFrame + level, kSlotColour, 0, 0);
                    }
                }
            }
        }
        if (!item->IsFocused()) {
            continue;
        }
        // Triangle wave for the highlight, 3 steps per tick: phase 60 gives grey 135, the peak at
        // 120 gives 195 and 240 gives 75. The grey stays below 256, so the three shifted channels
        // do not overlap. Without a clock the phase stands still.
        blinkPhase_ += 3 * static_cast<int32_t>(menuClock_ ? menuClock_->GetDeltaTicks() : 0);
        int32_t level = 0;
        if (blinkPhase_ < 120) {
            level = blinkPhase_;
        } else if (blinkPhase_ > 240) {
            blinkPhase_ = 0;
        } else {
            level = 240 - blinkPhase_;
        }
        const auto grey = static_cast<uint32_t>(level + 75);
        if (slotSprite_) {
            slotSprite_->DrawSimple(x, y, kHighlightFrame, grey << 16 | grey << 8 | grey, 0, 0);
        }
        item->SetPromptMask(item->GetPromptMask() | kAcceptPromptBit);
        // The accept prompt is withdrawn for an empty slot while loading, because ChooseSlot
        // ignores it there.
        if (state_ == LoadSlot && !used) {
            item->SetPromptMask(item->GetPromptMask() & ~kAcceptPromptBit);
        }
    }
}

// A missing card object counts as no card, and a failed write hides the card's own status.
int32_t CMemoryCardMenu::CardStatus(uint32_t which) {
    if (!card_) {
        return kNoCard;
    }
    return writeFailed_ ? kWriteFailedStatus : card_->Reserved5(which);
}

void CMemoryCardMenu::CheckCard() {
    // Needed because entering WaitingForCard calls this even when there is no card object.
    if (card_) {
        card_->Reserved3();
    }
}
