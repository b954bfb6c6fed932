#pragma once

#include "core/component/AbsClient.h"
#include "core/component/ServerRegistration.h"
#include "core/resource/ResourceObject.h"
#include "game/world/state/SaveRecords.h"

#include <array>
#include <cstdint>
#include <string>

class CMenuText;
class CNavigatableItem;
class IMemoryCard;
class IMenuScreen;
class IRVGameStateHandler;
class IRVMenuManager;
class IRVTimer;
class ISprite;

// The screens of the memory-card menu, in the order of their references in the record.
enum class CardScreen : uint8_t {
    Main,            // load / save / back
    CreatePrompt,    // status 5: create a fresh image?
    Slot,            // the four slots and back
    FormatPrompt,    // status 8: format?
    OverwritePrompt, // the slot holds a game: overwrite it?
    NoCard,
    Status7,
    Error,
    Status8Resume,
    Status5Resume,
    Reading,
    Creating,
    Formatting,
    Parent, // the screen the menu was entered from
    Count,
};

// The stored fields of the memory-card menu's record.
struct MemoryCardMenuFields {
    uint32_t state = 0;
    std::array<uint32_t, static_cast<size_t>(CardScreen::Count)> screens{};
    std::array<uint32_t, memory_card_image::kSlotCount> slotItems{};
    uint32_t slotSprite = 0;
    uint32_t slotTitle = 0;
    uint32_t doneEvent = 0;
    std::array<uint8_t, memory_card_image::kSize> image{};
    uint32_t readPending = 0;
    uint32_t formatPending = 0;
    uint32_t loadTitleString = 0;
    uint32_t saveTitleString = 0;
    uint32_t returnScene = 0;
    uint32_t sceneController = 0;
    uint32_t saveAfterCreate = 0;
};

// The save and load screen (class id 10805). Asleep until item 202 is accepted, it reads the save image
// ("save.sav" through the memory card), shows the four slots, loads a slot into the game state or stores the
// game in progress into one and writes the image back, and answers the card's status codes with prompt
// screens. It shows one of its screens at a time.
//
// A slot holds a game only when its records pass the checks of ValidSlot: a slot that fails them shows and
// behaves as an empty one. A write that fails keeps the previous save (the card writes atomically) and
// shows the error screen.
class CMemoryCardMenu final : public CAbsClient, public CResourceObject {
public:
    // The menu's states.
    enum State : uint32_t {
        Closed = 0,
        MainScreen = 1,
        Reading = 2,
        Creating = 3,
        Writing = 4,
        CreatePrompt = 5,
        LoadSlot = 6,
        SaveSlot = 7,
        FormatPrompt = 8,
        OverwritePrompt = 10,
        Status7Message = 11,
        ErrorMessage = 12,
        ClosingAfterWrite = 13,
        WaitingForCard = 14,
        Formatting = 15,
        Status8ResumeMessage = 16,
        Status5ResumeMessage = 17,
    };

    // Null with the reason when the record does not fit the image.
    static CMemoryCardMenu* Build(const ResourceConstruction& construction, std::string& error);

    explicit CMemoryCardMenu(const MemoryCardMenuFields& fields);

    // Resolves the references, takes the memory card and joins the system server.
    void Link(const ResourceConstruction& construction) override;

    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;

    uint32_t GetState() const { return state_; }
    IMenuScreen* GetShownScreen() const { return shownScreen_; }
    const std::array<uint8_t, memory_card_image::kSize>& GetImage() const { return image_; }

    // True when the slot of the image holds a game whose records are sound: started, a difficulty of
    // 0..2, level bits of the seven levels only, best times finite and not negative, collection percentages
    // of 0..100.
    static bool ValidSlot(const std::array<uint8_t, memory_card_image::kSize>& image, size_t slot,
                          ProgressRecord& progress, SaveRecord& save);

private:
    IMenuScreen* Screen(CardScreen screen) const { return screens_[static_cast<size_t>(screen)]; }
    void ShowScreen(IMenuScreen* screen);
    void SetState(uint32_t state);
    void Input(IRVUnknown* sender, uint32_t key, int32_t item);
    void Accept(int32_t item);
    void ChooseSlot(int32_t item);
    void StoreIntoSlot();
    void Update();
    void Fault(int32_t status);
    void DrawSlots();
    int32_t CardStatus(uint32_t which);
    void CheckCard();
    bool SlotUsed(size_t slot) const;

    MemoryCardMenuFields fields_;
    uint32_t state_;
    IMenuScreen* shownScreen_ = nullptr;
    IMemoryCard* card_ = nullptr;
    std::array<IMenuScreen*, static_cast<size_t>(CardScreen::Count)> screens_{};
    std::array<CNavigatableItem*, memory_card_image::kSlotCount> slotItems_{};
    ISprite* slotSprite_ = nullptr;
    CMenuText* slotTitle_ = nullptr;
    IRVClient* doneEvent_ = nullptr;
    IRVClient* sceneController_ = nullptr;
    std::array<uint8_t, memory_card_image::kSize> image_;
    // The chosen slot, or -1.
    int32_t selectedSlot_ = -1;
    bool writePending_ = false;
    bool readPending_;
    bool formatPending_;
    int32_t blinkPhase_ = 119;
    int32_t formatCountdown_ = 0;
    bool saveAfterCreate_;
    // The last write failed; reported as a card fault until the menu closes.
    bool writeFailed_ = false;
    IRVMenuManager* menus_ = nullptr;
    IRVGameStateHandler* gameState_ = nullptr;
    IRVTimer* menuClock_ = nullptr;
    ServerRegistration<IRVComponentServer> systemServer_;
};
