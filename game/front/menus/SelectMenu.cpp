/*
 * Drives a level-select screen whose cells form a graph of left, right, up and down links. An
 * event message rebuilds the lower row of that graph from the player's progress, places the cursor
 * and arms the drawing; the next draw message registers for controller keys. Key messages then
 * follow the links, switching marker lights through signals, and accepting a cell either sends its
 * scene to the scene controller or opens the exit screen. cursor_ and links_ are shared by
 * movement and drawing, so the help line shows directions from the same links the cursor uses.
 */
#include "game/front/menus/SelectMenu.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/io/DeviceControl.h"
#include "core/resource/Resolve.h"
#include "core/timer/TimerInterface.h"
#include "devices/input/PadState.h"
#include "devices/sound/SampleDescriptor.h"
#include "foundation/util/ObjectArena.h"
#include "game/front/menus/FrontMenuInput.h"
#include "game/front/menus/SelectMenuRecord.h"
#include "game/world/actor/ActorManager.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "game/world/state/GameStateHandlerInterface.h"
#include "graphics/engine/GraphicsIds.h"
#include "graphics/sprite/Sprite.h"
#include "graphics/system2d/2DSystem.h"
#include "graphics/system2d/Font.h"
#include "graphics/system2d/VisualString.h"
#include "menu/manager/MenuInterfaces.h"
#include "menu/strings/StringTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Markers 0 to 5 belong to the cells of the same number; 6 and 7 both belong to the exit.
constexpr size_t kFirstExitMarker = 6;

struct CellInfo {
    int32_t level;  // -1 for the exit
    int32_t column; // the column indicator's value
    int32_t title;
    int32_t subtitle; // -1: none
};
// Indexed by cell: 0 to 2 are the upper row, 3 to 5 the lower row, then the exit and the extra
// cell 7. A lower cell holds the level after that of the upper cell three before it: cell 1 has
// level 0 and cell 4 has level 1.
constexpr std::array<CellInfo, 8> kCells = {{
    {4, 1, 39, 38},
    {0, 2, 41, 42},
    {2, 3, 37, 40},
    {5, 1, 43, 45},
    {1, 2, 43, 46},
    {3, 3, 43, 44},
    {-1, 0, 31, -1},
    {6, 1, 43, 58},
}};

enum Direction : int32_t { Right = 0, Left = 1, Up = 2, Down = 3 };

constexpr uint32_t kLevel0 = 0x1, kLevel1 = 0x2, kLevel2 = 0x4, kLevel3 = 0x8, kLevel4 = 0x10, kLevel5 = 0x20;
// The levels of the three lower cells, 0x2A together; completing them all brings cell 7 into the
// row.
constexpr uint32_t kOddLevels = kLevel1 | kLevel3 | kLevel5;

// Sprite slots.
constexpr size_t kThirdTimeSprite = 0, kSecondTimeSprite = 1, kBestTimeSprite = 2, kCollectedSprite = 3,
                 kPercentSprite = 4, kHeaderSprite = 5;

constexpr uint32_t kSpriteColour = 0x808080;
constexpr int32_t kHelpString = 2;
constexpr int32_t kPromptString = 1;

// Returns a reference into the link, so the caller sees the stored neighbour itself; a direction
// other than the first three counts as down.
int32_t& LinkOf(SelectCellLink& link, int32_t direction) {
    switch (direction) {
    case Right:
        return link.right;
    case Left:
        return link.left;
    case Up:
        return link.up;
    default:
        return link.down;
    }
}

// Building a std::string from a null pointer is undefined, so a missing text becomes an empty one.
const char* Text(const char* text) {
    return text ? text : "";
}

} // namespace

CSelectMenu* CSelectMenu::Build(const ResourceConstruction& construction, std::string& error) {
    namespace record = select_menu_record;
    const ByteView r = construction.record;
    // Checked once for the whole record; the reads below use offsets within it.
    if (!r.Has(0, record::kSize)) {
        error = "level-select record outside the image";
        return nullptr;
    }
    SelectMenuFields fields;
    fields.exitScreen = r.U32(record::kExitScreenOffset);
    fields.sceneController = r.U32(record::kSceneControllerOffset);
    for (size_t cell = 0; cell < record::kCellCount; ++cell) {
        // The exit leads to a screen and not to a scene, so its scene index keeps the default.
        if (static_cast<int32_t>(cell) != kExitCell) {
            fields.sceneIndices[cell] =
                r.I32(record::kSceneIndicesOffset + 4 * record::kSceneIndexSlot[cell]);
        }
        // Each cell's entry holds four 32-bit neighbours followed by an open flag, at a stride of
        // kCellLinkSize.
        const size_t link = record::kCellLinksOffset + cell * record::kCellLinkSize;
        fields.links[cell] = {r.I32(link), r.I32(link + 4), r.I32(link + 8), r.I32(link + 12),
                              r.U8(link + record::kCellLinkOpenOffset) != 0};
    }
    fields.columnIndicator = r.U32(record::kColumnIndicatorOffset);
    for (size_t marker = 0; marker < record::kMarkerCount; ++marker) {
        fields.markers[marker] = r.U32(record::kMarkersOffset + 4 * record::kMarkerSlot[marker]);
    }
    for (size_t lower = 0; lower < record::kMarkedValueSlot.size(); ++lower) {
        fields.markedValues[lower] = r.I32(record::kMarkedValuesOffset + 4 * record::kMarkedValueSlot[lower]);
    }
    fields.moveSound = r.U32(record::kMoveSoundOffset);
    fields.confirmSound = r.U32(record::kConfirmSoundOffset);
    fields.font = r.U32(record::kFontOffset);
    fields.stringTable = r.U32(record::kStringTableOffset);
    for (size_t sprite = 0; sprite < record::kSpriteCount; ++sprite) {
        fields.sprites[sprite] = r.U32(record::kSpritesOffset + 4 * sprite);
    }
    return construction.arena->New<CSelectMenu>(fields);
}

CSelectMenu::CSelectMenu(const SelectMenuFields& fields)
    : fields_(fields), markedValues_(fields.markedValues), links_(fields.links) {
    // The constructor's links; the rest stay as stored or come from the setup.
    const int32_t upper[3][2] = {{2, 1}, {0, 2}, {1, 0}};
    // The pairs are left and right, making the upper row a ring: going right leads 0, 1, 2 and
    // back to 0. Down from each of them reaches the exit.
    for (int32_t cell = 0; cell < 3; ++cell) {
        links_[static_cast<size_t>(cell)].left = upper[cell][0];
        links_[static_cast<size_t>(cell)].right = upper[cell][1];
        links_[static_cast<size_t>(cell)].down = kExitCell;
        links_[static_cast<size_t>(cell)].open = true;
    }
    const int32_t lower[3][2] = {{5, 4}, {3, 5}, {4, 3}};
    // The lower row gets the same kind of ring, but SetupFromProgress replaces its left and right
    // links according to what is open.
    for (int32_t cell = 3; cell < 6; ++cell) {
        links_[static_cast<size_t>(cell)].left = lower[cell - 3][0];
        links_[static_cast<size_t>(cell)].right = lower[cell - 3][1];
        links_[static_cast<size_t>(cell)].up = kExitCell;
    }
    links_[kExitCell].up = 0;
    links_[kExitCell].open = true;
    // Cell 7 sits between 5 and 3. Its own links are fixed here, while the links that lead to it
    // are added in SetupFromProgress once all odd levels are complete.
    links_[7].left = 5;
    links_[7].right = 3;
    links_[7].up = 1;
}

CSelectMenu::~CSelectMenu() {
    // Looked up again: at shutdown the device control and the 2-D system may be gone before the scopes.
    Unregister();
    // A stored pointer is used only if the lookup still returns the same object, so a manager that
    // has gone is not called.
    if (actors_ && GetInterfaceAs<IRVActorManager>(ActorManagerId, IRVActorManagerId) == actors_) {
        actors_->Unregister(this);
    }
    if (text_ && GetInterfaceAs<IRV2DSystem>(GraphicEngineComponentId, System2DInterfaceId) == system2d_) {
        system2d_->DestroyVisualString(text_);
    }
}

void CSelectMenu::Link(const ResourceConstruction& construction) {
    IRVScopeProxy* resolver = construction.resolver;
    auto client = [resolver](uint32_t reference, const char* what) {
        return reference != 0 ? ResolveAs<IRVClient>(resolver, reference, what) : nullptr;
    };
    if (fields_.exitScreen != 0) {
        exitScreen_ = ResolveAs<IMenuScreen>(resolver, fields_.exitScreen, "CSelectMenu exit screen");
    }
    sceneController_ = client(fields_.sceneController, "CSelectMenu scene controller");
    columnIndicator_ = client(fields_.columnIndicator, "CSelectMenu column indicator");
    for (size_t marker = 0; marker < markers_.size(); ++marker) {
        markers_[marker] = client(fields_.markers[marker], "CSelectMenu marker");
    }
    if (fields_.moveSound != 0) {
        moveSound_.Bind(ResolveAs<CSampleDescriptor>(resolver, fields_.moveSound, "CSelectMenu move sound"));
    }
    if (fields_.confirmSound != 0) {
        confirmSound_.Bind(
            ResolveAs<CSampleDescriptor>(resolver, fields_.confirmSound, "CSelectMenu confirm sound"));
    }
    // Filled in before Register, which is handed the address of this member.
    clientInfo_.SetWholeTrack(this, kClientWantsDraw, 0, 0);
    actors_ = GetInterfaceAs<IRVActorManager>(ActorManagerId, IRVActorManagerId);
    if (actors_) {
        actors_->Register(this, &clientInfo_);
    }
    if (fields_.font != 0) {
        font_ = ResolveAs<IFont>(resolver, fields_.font, "CSelectMenu font");
    }
    if (fields_.stringTable != 0) {
        strings_ = ResolveAs<CLocalizedStringTable>(resolver, fields_.stringTable, "CSelectMenu strings");
    }
    system2d_ = GetInterfaceAs<IRV2DSystem>(GraphicEngineComponentId, System2DInterfaceId);
    // Without a 2-D system or a font text_ stays null; the text helpers then draw nothing and
    // report a width of 0.
    if (system2d_ && font_) {
        text_ = system2d_->CreateVisualString(font_);
    }
    for (size_t sprite = 0; sprite < sprites_.size(); ++sprite) {
        if (fields_.sprites[sprite] != 0) {
            sprites_[sprite] = ResolveAs<ISprite>(resolver, fields_.sprites[sprite], "CSelectMenu sprite");
        }
    }
}

uintptr_t CSelectMenu::Receive(IRVUnknown*, uint32_t message, uintptr_t, uintptr_t) {
    switch (message) {
    case EventFireMessage:
        // Has to come before MarkCell, because it chooses cursor_ and the values the markers are
        // signalled with.
        SetupFromProgress();
        MarkCell(cursor_);
        // The controller is joined at the next draw message, not while the event is being handled.
        registrationPending_ = true;
        info_ = true;
        break;
    case ActorDrawMessage:
        if (registrationPending_) {
            Register();
            registrationPending_ = false;
        }
        if (info_) {
            DrawInfo();
        }
        break;
    case kUpKey:
        cursor_ = MoveCursor(Up);
        break;
    case kRightKey:
        cursor_ = MoveCursor(Right);
        break;
    case kDownKey:
        cursor_ = MoveCursor(Down);
        break;
    case kLeftKey:
        cursor_ = MoveCursor(Left);
        break;
    case kAcceptKey:
        confirmSound_.Play();
        // The marker is switched off before the choice, since choosing may hand over to another
        // screen or scene.
        UnmarkCell(cursor_);
        ChooseCell(cursor_);
        break;
    case kStartButtonDown:
        confirmSound_.Play();
        UnmarkCell(cursor_);
        // Start chooses the exit wherever the cursor stands; the unmarked cell above is still the
        // one under the cursor.
        ChooseCell(kExitCell);
        break;
    default:
        break;
    }
    return 0;
}

// Rebuilds the lower row from scratch on each event. An upper level that is completed opens the
// cell below it, and the links are then set so that left and right skip closed cells.
void CSelectMenu::SetupFromProgress() {
    auto* state = GetInterfaceAs<IRVGameStateHandler>(GameStateHandlerId, IRVGameStateHandlerId);
    progress_ = {};
    if (state) {
        state->GetProgress(&progress_);
    }
    const uint32_t m = progress_.completedLevels;
    SelectCellLink& cell3 = links_[3];
    SelectCellLink& cell4 = links_[4];
    SelectCellLink& cell5 = links_[5];
    SelectCellLink& exit = links_[kExitCell];
    cell3.left = cell3.right = cell4.left = cell4.right = cell5.left = cell5.right = kNoCell;
    // Without an open lower cell the exit leads nowhere down.
    exit.down = kNoCell;
    cell3.open = cell4.open = cell5.open = false;
    unmarkedValues_ = {0, 0, 0};
    // Marker values for an open lower cell: 1 unmarked and 2 marked while its level is unfinished,
    // 3 and 4 once it is completed. A closed cell keeps 0 as its unmarked value.
    auto values = [this, m](size_t lower, uint32_t nextLevel) {
        const bool done = (m & nextLevel) != 0;
        unmarkedValues_[lower] = done ? 3 : 1;
        markedValues_[lower] = done ? 4 : 2;
    };
    if (progress_.started != 0) {
        if (m & kLevel0) {
            cell4.open = true;
            // Later blocks overwrite this, so with several cells open the exit leads down to 5
            // before 3, and to 3 before 4.
            exit.down = 4;
            values(1, kLevel1);
            cell3.right = 4;
            cell5.left = 4;
        }
        if (m & kLevel4) {
            cell3.open = true;
            exit.down = 3;
            values(0, kLevel5);
            cell4.left = 3;
            cell5.right = 3;
            // With cell 4 open, the left neighbour of 5 is already 4 and must stay so to keep the
            // ring.
            if (!cell4.open) {
                cell5.left = 3;
            }
        }
        if (m & kLevel2) {
            cell5.open = true;
            exit.down = 5;
            values(2, kLevel3);
            cell4.right = 5;
            cell3.left = 5;
            // With just two cells open, each is the other's neighbour on both sides. Completed
            // levels 0 and 2 open cells 4 and 5: left and right from 4 give 5, and from 5 give 4.
            if (cell4.open && !cell3.open) {
                cell4.left = cell4.right = 5;
                cell5.left = cell5.right = 4;
            } else if (!cell4.open && cell3.open) {
                cell3.left = cell3.right = 5;
                cell5.left = cell5.right = 3;
            }
        } else if (cell3.open && cell4.open) {
            cell4.left = cell4.right = 3;
            cell3.left = cell3.right = 4;
        }
        // Widens the ring to 3, 4, 5, 7 and back to 3, and makes 7 the cell below the exit.
        if ((m & kOddLevels) == kOddLevels) {
            cell3.left = 7;
            cell5.right = 7;
            exit.down = 7;
        }
    }
    // Puts the lower markers into their resting values, before MarkCell lights the one under the
    // cursor.
    for (int32_t cell = 3; cell < 6; ++cell) {
        SignalMarkers(cell, false);
    }
    // Kept as a pointer and read again at each draw; when it is null, DrawInfo leaves out the
    // figures.
    save_ = state ? state->GetSaveRecord() : nullptr;
    difficulty_ = state ? state->GetDifficulty() : 0;
    // Without a game state this matches no case, so the cursor starts on cell 0.
    const uint32_t level = state ? static_cast<uint32_t>(state->GetLevelIndex()) : UINT32_MAX;
    switch (level) {
    case 0:
        cursor_ = 1;
        break;
    case 1:
        // The cursor returns to the cell of the current level, or to the upper cell above it while
        // that one is closed.
        cursor_ = cell4.open ? 4 : 1;
        break;
    case 2:
        cursor_ = 2;
        break;
    case 3:
        cursor_ = cell5.open ? 5 : 2;
        break;
    case 5:
        cursor_ = cell3.open ? 3 : 0;
        break;
    default:
        cursor_ = 0;
        break;
    }
    // Once every odd level is complete, coming from a lower-row level or level 6 starts on cell 7
    // instead.
    if ((level == 1 || level == 3 || level == 5 || level == 6) && (m & kOddLevels) == kOddLevels) {
        cursor_ = 7;
    }
}

// Upper cells and the exit have a simple on and off signal, whereas lower cells send the values
// prepared by SetupFromProgress, so a completed and marked cell 4 sends 4.
void CSelectMenu::SignalMarkers(int32_t cell, bool marked) {
    if (cell >= 3 && cell <= 5) {
        const size_t lower = static_cast<size_t>(cell - 3);
        Signal(markers_[static_cast<size_t>(cell)], marked ? markedValues_[lower] : unmarkedValues_[lower]);
    } else if (cell >= 0 && cell < 3) {
        Signal(markers_[static_cast<size_t>(cell)], marked ? 1 : 0);
    } else if (cell == kExitCell) {
        Signal(markers_[kFirstExitMarker], marked ? 1 : 0);
        Signal(markers_[kFirstExitMarker + 1], marked ? 1 : 0);
    } else if (cell == 7) {
        // Cell 7 has no marker of its own and lights or clears the three lower ones together.
        for (int32_t lower = 3; lower < 6; ++lower) {
            SignalMarkers(lower, marked);
        }
    }
}

// Also moves cursor_, so a caller need not; a number outside the table changes nothing.
void CSelectMenu::MarkCell(int32_t cell) {
    if (cell < 0 || cell >= static_cast<int32_t>(kCells.size())) {
        return;
    }
    SignalMarkers(cell, true);
    Signal(columnIndicator_, kCells[static_cast<size_t>(cell)].column);
    cursor_ = cell;
}

void CSelectMenu::UnmarkCell(int32_t cell) {
    SignalMarkers(cell, false);
}

int32_t CSelectMenu::MoveCursor(int32_t direction) {
    const int32_t current = cursor_;
    // A stored link outside the table counts as no neighbour, and the cursor stays where it is.
    const int32_t next = ValidCell(LinkOf(links_[static_cast<size_t>(current)], direction));
    if (next == kNoCell) {
        return current;
    }
    SelectCellLink& exit = links_[kExitCell];
    // The exit remembers the column it was entered from. Going up from 5 sets its down link to 5
    // and its up link to 2, so pressing either way stays in that column.
    if (next == kExitCell && direction == Up) {
        exit.down = current;
        exit.up = ValidCell(current - 3);
    } else if (next == kExitCell && direction == Down) {
        exit.up = current;
        // If the cell below is closed, the exit keeps its earlier down link. From cell 1 with cell
        // 4 open, down becomes 4.
        if (IsOpen(current + 3)) {
            exit.down = current + 3;
        }
    }
    if (next != current) {
        moveSound_.Play();
        UnmarkCell(current);
        MarkCell(next);
    }
    return next;
}

// Both paths unregister first, so keys no longer reach this menu while another screen or scene
// takes over. The exit also stops the info drawing, whereas a scene change leaves it on.
void CSelectMenu::ChooseCell(int32_t cell) {
    if (cell == kExitCell) {
        info_ = false;
        Unregister();
        if (auto* menus = GetInterfaceAs<IRVMenuManager>(MenuManagerId, IRVMenuManagerId);
            menus && exitScreen_) {
            menus->Open(exitScreen_);
        }
    } else if (cell >= 0 && cell < static_cast<int32_t>(kCells.size())) {
        Unregister();
        if (sceneController_) {
            // The cast through uint32_t keeps a negative index from being sign-extended on a
            // 64-bit platform.
            sceneController_->Receive(this, GotoSceneMessage,
                                      static_cast<uintptr_t>(static_cast<uint32_t>(
                                          fields_.sceneIndices[static_cast<size_t>(cell)])),
                                      0);
        }
    }
}

void CSelectMenu::Register() {
    if (registered_) {
        return;
    }
    auto* devices = GetInterfaceAs<IRVDeviceControl>(DeviceControlId, IRVDeviceControlId);
    controller_ = devices ? devices->GetHighLevelController() : nullptr;
    if (controller_) {
        const uint32_t mask = PadEventButtons;
        // A zero answer leaves registered_ false, so Unregister will not call the controller for a
        // registration that failed.
        registered_ = controller_->Register(this, &mask) != 0;
    }
}

// The controller is looked up again and called only if it is still the one registered with.
// Clearing the flag makes a repeated call harmless, as when the destructor follows ChooseCell.
void CSelectMenu::Unregister() {
    auto* devices = GetInterfaceAs<IRVDeviceControl>(DeviceControlId, IRVDeviceControlId);
    if (registered_ && controller_ && devices && devices->GetHighLevelController() == controller_) {
        controller_->Unregister(this);
    }
    registered_ = false;
}

void CSelectMenu::Signal(IRVClient* client, int32_t value) {
    if (client) {
        client->Receive(this, SignalMessage, static_cast<uintptr_t>(static_cast<uint32_t>(value)), 0);
    }
}

int32_t CSelectMenu::ValidCell(int32_t cell) {
    return cell >= 0 && cell < static_cast<int32_t>(kCells.size()) ? cell : kNoCell;
}

bool CSelectMenu::IsOpen(int32_t cell) const {
    // The range test comes first and guards the index, so kNoCell simply counts as closed.
    return ValidCell(cell) != kNoCell && links_[static_cast<size_t>(cell)].open;
}

std::string CSelectMenu::BestTimeText(float seconds) {
    // Negative, infinite and NaN times are shown as zero.
    float t = seconds > 0.0f && std::isfinite(seconds) ? seconds : 0.0f;
    const int32_t tenths = static_cast<int32_t>((t - std::trunc(t)) * 10.0f) % 10;
    // Limits the minutes to 60, after the tenths were taken: 83.5 seconds gives 1:23:5 and 3725.5
    // gives 60:00:5.
    t = std::min(t, 3600.0f);
    char text[32];
    std::snprintf(text, sizeof text, "    %2i:%02i:%i", static_cast<int32_t>(t * 0.016666668f),
                  static_cast<int32_t>(t) % 60, tenths);
    return text;
}

// The texts share one visual string, so colour and scale have to be set before each group that
// needs another style. Positions are in a space 4000 wide and 3000 high, independent of the screen
// size.
void CSelectMenu::DrawInfo() {
    const int32_t screenHeight = system2d_ ? system2d_->GetScreenHeight() : 0;
    // Converts the font height from screen lines to that space: 16 lines on a screen of 448 give
    // 107. An unknown height gives 0 and avoids the division.
    const int32_t lineHeight = font_ && screenHeight > 0 ? font_->GetLineHeight() * 3000 / screenHeight : 0;
    const auto string = [this](int32_t index) {
        return Text(strings_ ? strings_->GetString(index) : nullptr);
    };
    const SelectCellLink& link = links_[static_cast<size_t>(cursor_)];
    SetTextStyle(84, 100, 192, 0.9f);
    std::string help = std::string(string(kHelpString)) + " ";
    // Remembers the length before the direction symbols, so the help text is left out if there is
    // nowhere to go.
    const size_t plain = help.size();
    if (link.up != kNoCell) {
        help += '\x15';
    }
    if (IsOpen(link.down)) {
        help += '\x13';
    }
    if (link.left != kNoCell) {
        help += '\x14';
    }
    if (link.right != kNoCell) {
        help += '\x12';
    }
    if (help.size() > plain) {
        ShowText(help, 177, 2917 - lineHeight);
    }
    const std::string prompt = std::string(" \x17") + string(kPromptString);
    // Right-aligned to end at 3823, which leaves the same margin of 177 as on the left.
    ShowText(prompt, 3823 - TextWidth(prompt), 2917 - lineHeight);
    auto* menuClock = GetInterfaceAs<IRVTimer>(MenuTimerId, IRVTimerId);
    // Triangle wave at 2 steps per tick: it climbs to 125 and falls back by 250, so the title's
    // grey runs between 75 and 200.
    pulse_ += 2 * static_cast<int32_t>(menuClock ? menuClock->GetDeltaTicks() : 0);
    int32_t v = 0;
    if (pulse_ < 125) {
        v = pulse_;
    } else if (pulse_ > 250) {
        pulse_ = 0;
    } else {
        v = 250 - pulse_;
    }
    const uint32_t grey = static_cast<uint32_t>(v + 75);
    DrawSprite(kHeaderSprite, 2600, 100);
    const CellInfo& cell = kCells[static_cast<size_t>(cursor_)];
    SetTextStyle(grey, grey, grey, 1.0f);
    // The trailing space is part of the measured width, so the subtitle starts one space after the
    // title.
    const std::string title = std::string(string(cell.title)) + " ";
    const int32_t titleWidth = TextWidth(title);
    ShowText(title, 177, 2617 - lineHeight);
    // The exit has neither subtitle nor level; both are -1 and must not reach the lookups below.
    if (cursor_ == kExitCell) {
        return;
    }
    SetTextStyle(84, 100, 192, 1.0f);
    ShowText(std::string("- ") + string(cell.subtitle), 177 + titleWidth, 2617 - lineHeight);
    // Level 6 shows its title and subtitle but no collection or time figures.
    if (cell.level == 6) {
        return;
    }
    const size_t level = static_cast<size_t>(cell.level);
    if (progress_.collectedLevels & (1u << level)) {
        DrawSprite(kCollectedSprite, 3650, 775);
    }
    DrawSprite(kPercentSprite, 2900, 850);
    DrawSprite(kBestTimeSprite, 2900, 1150);
    DrawSprite(kSecondTimeSprite, 2900, 1450);
    DrawSprite(kThirdTimeSprite, 2900, 1750);
    if (!save_) {
        return;
    }
    const size_t difficulty = static_cast<size_t>(difficulty_);
    SetTextStyle(128, 128, 128, 1.0f);
    char percent[16];
    // One row per level and one column per difficulty: with three difficulties, level 4 at
    // difficulty 1 is entry 13.
    std::snprintf(percent, sizeof percent, "%i%%",
                  static_cast<int32_t>(save_->bestCollectionTable[level * kDifficultyCount + difficulty]));
    ShowText(percent, 3200, 850);
    const int32_t rows[kBestTimePlaces] = {87, 113, 139};
    for (size_t place = 0; place < kBestTimePlaces; ++place) {
        // Times are grouped by place first: with seven levels, place 2, level 4 and difficulty 1
        // give (14 + 4) * 3 + 1 = 55.
        DrawBestTime(495, rows[place],
                     save_->bestTimeTable[(place * kLevelCount + level) * kDifficultyCount + difficulty]);
    }
}

void CSelectMenu::SetTextStyle(uint32_t red, uint32_t green, uint32_t blue, float scale) {
    if (text_) {
        text_->SetColour(red, green, blue);
        text_->SetScale(scale);
    }
}

// Measuring replaces the text held by the shared string, so ShowText sets its own text again
// before drawing.
int32_t CSelectMenu::TextWidth(const std::string& text) {
    int32_t height = 0, width = 0;
    if (text_) {
        text_->SetText(text.c_str());
        text_->GetExtent(&height, &width);
    }
    return width;
}

void CSelectMenu::ShowText(const std::string& text, int32_t x, int32_t y) {
    if (text_) {
        text_->SetText(text.c_str());
        text_->Draw(x, y);
    }
}

void CSelectMenu::DrawSprite(size_t sprite, int32_t x, int32_t y) {
    if (sprites_[sprite]) {
        sprites_[sprite]->Draw(x, y, 0, kSpriteColour, 1.0f, 1.0f, 0, 0);
    }
}

void CSelectMenu::DrawBestTime(int32_t x, int32_t y, float seconds) {
    // Scales from a 512 by 256 layout: 495 becomes 3867 and row 87 becomes 1019, which the offset
    // below moves to 1147, level with the sprite at 1150.
    const int32_t baseX = x * 4000 / 512;
    const int32_t baseY = y * 3000 / 256;
    const std::string text = BestTimeText(seconds);
    for (size_t k = 0; k < text.size(); ++k) {
        const std::string one(1, text[k]);
        // Each character is centred on a fixed pitch of 101, so digits of different width line up
        // between the rows; the leading spaces take up places too.
        ShowText(one, baseX - 1070 - TextWidth(one) / 2 + 101 * static_cast<int32_t>(k), baseY + 128);
    }
}
