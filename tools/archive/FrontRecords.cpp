/*
 * Builds the records of the scene controller, the movie player and the memory card, main and
 * in-game menus. The menus consist of a fixed part alone, reserved as zeros and filled by offset.
 * The scene controller and the movie player also append tables behind it, each reached through a
 * field that packs a 16-bit offset and a 16-bit count. Each such field has to be set from the
 * builder's size before the table's entries are appended.
 */
#include "tools/archive/FrontRecords.h"

#include "game/front/menus/MainMenuRecord.h"
#include "game/front/menus/MemoryCardMenuRecord.h"
#include "game/front/scene/MoviePlayerRecord.h"
#include "game/front/scene/SceneControllerRecord.h"

#include <stdexcept>

namespace archive {
namespace {

// A table field: the table's offset from the record start in the low half, the count in the high half.
uint32_t TableField(size_t offset, size_t count) {
    // An offset above 16 bits would run into the count, and a larger count would lose its top bits
    // in the cast. Offset 0x40 with count 3 gives 0x30040.
    if (offset > 0xFFFF || count > 0xFFFF) {
        throw std::length_error("front-end record table beyond 16-bit offsets");
    }
    return static_cast<uint32_t>(offset | count << 16);
}

// A table of name offsets at the field, then the zero-terminated names.
void NameTable(RecordBuilder& record, size_t field, const std::vector<std::string>& names) {
    const size_t table = record.GetSize();
    record.SetU32(field, TableField(table, names.size()));
    // The offsets are reserved together, ahead of the strings, because a name's position is known
    // only when its turn comes.
    record.Zeros(4 * names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        // Name offsets are full 32-bit values counted from the record start, not from the table.
        // With the table at 64 and the names "ab" and "c", they are 72 and 75.
        record.SetU32(table + 4 * i, static_cast<uint32_t>(record.GetSize()));
        record.CString(names[i]);
    }
    // The strings can end on any byte, so padding restores 4-byte alignment for whatever is
    // appended next.
    record.Align(4);
}

void SetOptionalRef(RecordBuilder& record, size_t position, const std::optional<Reference>& reference) {
    // A missing reference relies on the zeros already reserved at its position.
    if (reference) {
        record.SetRef(position, *reference);
    }
}

} // namespace

RecordBuilder SceneControllerRecord(const SceneControllerData& data) {
    namespace layout = scene_controller_record;
    RecordBuilder record;
    record.Zeros(layout::kSize);
    record.SetU32(layout::kStartSegmentOffset, data.startSegment);
    record.SetU32(layout::kCurrentSceneOffset, data.currentScene);
    record.SetU32(layout::kChangePendingOffset, data.changePending);
    SetOptionalRef(record, layout::kBetweenScenesScreenOffset, data.betweenScenesScreen);
    SetOptionalRef(record, layout::kDeviceFaultOverlayOffset, data.deviceFaultOverlay);
    // Without this guard an empty list would still store an offset, with a count of 0; skipping it
    // keeps the whole field 0.
    if (!data.scenes.empty()) {
        record.SetU32(layout::kSceneTableOffset, TableField(record.GetSize(), data.scenes.size()));
        for (Reference scene : data.scenes) {
            record.Ref(scene);
        }
    }
    if (!data.levelFlags.empty()) {
        // The count half is 0 even though flags follow, so the record does not tell how many there
        // are.
        record.SetU32(layout::kLevelFlagsOffset, TableField(record.GetSize(), 0));
        for (int32_t flag : data.levelFlags) {
            record.I32(flag);
        }
    }
    if (!data.trackNames.empty()) {
        NameTable(record, layout::kTrackNamesOffset, data.trackNames);
    }
    return record;
}

RecordBuilder MoviePlayerRecord(const MoviePlayerData& data) {
    namespace layout = movie_player_record;
    RecordBuilder record;
    record.Zeros(layout::kSize);
    record.SetU32(layout::kRandomRangeOffset, data.randomRange);
    // Unlike the other references of this record, the scene controller is required and is written
    // unconditionally.
    record.SetRef(layout::kSceneControllerOffset, data.sceneController);
    SetOptionalRef(record, layout::kNextSceneOffset, data.nextScene);
    // This call has no guard: with no movie names the field still gets the offset of the current
    // end, with a count of 0.
    NameTable(record, layout::kMovieNamesOffset, data.movieNames);
    if (!data.setupValues.empty()) {
        // NameTable ended with padding, so these 32-bit values start aligned. As with the level
        // flags, their number is not stored.
        record.SetU32(layout::kSetupValuesOffset, TableField(record.GetSize(), 0));
        for (uint32_t value : data.setupValues) {
            record.U32(value);
        }
    }
    return record;
}

RecordBuilder MemoryCardMenuRecord(const MemoryCardMenuData& data) {
    namespace layout = memory_card_menu_record;
    // The loop below indexes both arrays with one counter, so a mismatch in their lengths has to
    // stop the build.
    static_assert(std::tuple_size_v<decltype(data.screens)> == layout::kScreenCount);
    RecordBuilder record;
    record.Zeros(layout::kSize);
    for (size_t i = 0; i < layout::kScreenCount; ++i) {
        // Screens go to individually listed offsets, while the slot items below sit 4 bytes apart
        // from a common base.
        SetOptionalRef(record, layout::kScreenOffsets[i], data.screens[i]);
    }
    for (size_t i = 0; i < data.slotItems.size(); ++i) {
        SetOptionalRef(record, layout::kSlotItemsOffset + 4 * i, data.slotItems[i]);
    }
    SetOptionalRef(record, layout::kSlotSpriteOffset, data.slotSprite);
    SetOptionalRef(record, layout::kSlotTitleOffset, data.slotTitle);
    SetOptionalRef(record, layout::kDoneEventOffset, data.doneEvent);
    SetOptionalRef(record, layout::kSceneControllerOffset, data.sceneController);
    record.SetU32(layout::kLoadTitleStringOffset, data.loadTitleString);
    record.SetU32(layout::kSaveTitleStringOffset, data.saveTitleString);
    record.SetU32(layout::kReturnSceneOffset, data.returnScene);
    if (!data.image.empty()) {
        // The image is written into space already reserved in the fixed part, so it must fill that
        // space exactly. An empty image is allowed and leaves zeros there.
        if (data.image.size() != layout::kImageSize) {
            throw std::length_error("memory-card menu image of the wrong size");
        }
        record.SetRaw(layout::kImageOffset, data.image);
    }
    return record;
}

RecordBuilder MainMenuRecord(const MainMenuData& data) {
    namespace layout = main_menu_record;
    RecordBuilder record;
    record.Zeros(layout::kSize);
    // All the fields set here are optional references, so default data gives a record of zeros
    // only.
    SetOptionalRef(record, layout::kMainScreenOffset, data.mainScreen);
    SetOptionalRef(record, layout::kSubScreenOffset, data.subScreen);
    SetOptionalRef(record, layout::kMemoryCardMenuOffset, data.memoryCardMenu);
    SetOptionalRef(record, layout::kSceneControllerOffset, data.sceneController);
    SetOptionalRef(record, layout::kSecondEventOffset, data.secondEvent);
    SetOptionalRef(record, layout::kStartEventOffset, data.startEvent);
    SetOptionalRef(record, layout::kTransitionVisualOffset, data.transitionVisual);
    return record;
}

RecordBuilder IngameMenuRecord(const IngameMenuData& data) {
    namespace layout = ingame_menu_record;
    RecordBuilder record;
    record.Zeros(layout::kSize);
    SetOptionalRef(record, layout::kPauseScreenOffset, data.pauseScreen);
    SetOptionalRef(record, layout::kSceneControllerOffset, data.sceneController);
    SetOptionalRef(record, layout::kEventOffset, data.event);
    // The scene number is written even when it was left at its default, which makes 0 and not
    // given the same.
    record.SetU32(layout::kLeaveSceneOffset, data.leaveScene);
    SetOptionalRef(record, layout::kTransitionVisualOffset, data.transitionVisual);
    return record;
}

} // namespace archive
