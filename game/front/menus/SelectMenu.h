#pragma once

#include "core/component/AbsClient.h"
#include "core/resource/ResourceObject.h"
#include "devices/sound/SoundInstance.h"
#include "game/world/actor/ActorManagerClientInfo.h"
#include "game/world/state/SaveRecords.h"

#include <array>
#include <cstdint>
#include <string>

class CLocalizedStringTable;
class IFont;
class IMenuScreen;
class IRV2DSystem;
class IRVActorManager;
class IRVHighLevelController;
class IRVMenuManager;
class ISprite;
class IVisualString;

// The links of one cell: the cells left, right, up and down of it (-1 = none) and whether it is open.
struct SelectCellLink {
    int32_t left = -1;
    int32_t right = -1;
    int32_t up = -1;
    int32_t down = -1;
    bool open = false;
};

// The stored fields of the level-select screen's record.
struct SelectMenuFields {
    uint32_t exitScreen = 0;
    uint32_t sceneController = 0;
    // By cell (the exit cell 6 has none).
    std::array<int32_t, 8> sceneIndices{};
    uint32_t columnIndicator = 0;
    // By cell 0 to 5, then the exit cell's two.
    std::array<uint32_t, 8> markers{};
    // Marked values of cells 3, 4 and 5.
    std::array<int32_t, 3> markedValues{};
    std::array<SelectCellLink, 8> links{};
    uint32_t moveSound = 0;
    uint32_t confirmSound = 0;
    uint32_t font = 0;
    uint32_t stringTable = 0;
    // The sprites beside the third, second and best time, the collection mark, the percentage, the header.
    std::array<uint32_t, 6> sprites{};
};

// The level-select screen (class id 10815): eight cells (the seven levels and the exit) shown by the
// scene's markers, which it signals as the cursor moves. An event wakes it: it opens the cells the progress
// allows, places the cursor at the level last played and draws the cell's name and best results. A level
// cell sends the scene controller to its scene; the exit cell (or start) opens a menu screen.
class CSelectMenu final : public CAbsClient, public CResourceObject {
public:
    static constexpr int32_t kExitCell = 6;
    static constexpr int32_t kNoCell = -1;

    static CSelectMenu* Build(const ResourceConstruction& construction, std::string& error);

    explicit CSelectMenu(const SelectMenuFields& fields);
    // Leaves the high-level controller and the actor manager and releases its text.
    ~CSelectMenu() override;
    CSelectMenu(const CSelectMenu&) = delete;
    CSelectMenu& operator=(const CSelectMenu&) = delete;

    // Resolves the references, binds the sounds, joins the actor manager for drawing and makes the text.
    void Link(const ResourceConstruction& construction) override;

    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;

    int32_t GetCursor() const { return cursor_; }
    const SelectCellLink& GetLink(int32_t cell) const { return links_[static_cast<size_t>(cell)]; }
    bool IsShowingInfo() const { return info_; }

    // The text of a best time: tenths after minutes and seconds, an hour or more as 60 minutes.
    static std::string BestTimeText(float seconds);

private:
    void SetupFromProgress();
    void MarkCell(int32_t cell);
    void UnmarkCell(int32_t cell);
    // Sends the markers of the cell their marked or unmarked values.
    void SignalMarkers(int32_t cell, bool marked);
    int32_t MoveCursor(int32_t direction);
    void ChooseCell(int32_t cell);
    void Register();
    void Unregister();
    void Signal(IRVClient* client, int32_t value);
    // A stored link checked against the cells: -1 when it names none.
    static int32_t ValidCell(int32_t cell);
    bool IsOpen(int32_t cell) const;
    void DrawInfo();
    // The text operations do nothing without a text object (no font); a width is then 0.
    void SetTextStyle(uint32_t red, uint32_t green, uint32_t blue, float scale);
    int32_t TextWidth(const std::string& text);
    void ShowText(const std::string& text, int32_t x, int32_t y);
    void DrawSprite(size_t sprite, int32_t x, int32_t y);
    void DrawBestTime(int32_t x, int32_t y, float seconds);

    SelectMenuFields fields_;
    CActorManagerClientInfo clientInfo_;
    bool registrationPending_ = false;
    bool registered_ = false;
    bool info_ = false;
    ProgressRecord progress_{};
    const SaveRecord* save_ = nullptr;
    int32_t difficulty_ = 0;
    int32_t cursor_ = 0;
    // By lower cell 3, 4, 5.
    std::array<int32_t, 3> markedValues_{};
    std::array<int32_t, 3> unmarkedValues_{};
    std::array<SelectCellLink, 8> links_{};
    IMenuScreen* exitScreen_ = nullptr;
    IRVClient* sceneController_ = nullptr;
    IRVClient* columnIndicator_ = nullptr;
    std::array<IRVClient*, 8> markers_{};
    CSoundInstance moveSound_;
    CSoundInstance confirmSound_;
    IRV2DSystem* system2d_ = nullptr;
    IVisualString* text_ = nullptr;
    IFont* font_ = nullptr;
    CLocalizedStringTable* strings_ = nullptr;
    int32_t pulse_ = 124;
    std::array<ISprite*, 6> sprites_{};
    IRVActorManager* actors_ = nullptr;
    IRVHighLevelController* controller_ = nullptr;
};
