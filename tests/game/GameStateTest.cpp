/*
 * Exercises CGameStateHandler without an engine, along with the save-image reader and the
 * difficulty parameters that depend on it. The handler holds a progress record and a save record;
 * the latter keeps best times and best collections in flat tables, reached through BestTimeIndex
 * and BestCollectionIndex. Saved data travels from an image through ReadMemoryCardSlot into two
 * records, then through SetProgress and SetSaveRecord into the handler. Values out of range are
 * replaced or ignored along the way. The tests share no state, since each makes its own handlers
 * and records.
 */
#include "game/front/state/GameStateHandler.h"
#include "game/world/state/DifficultyTuning.h"
#include "game/world/state/MemoryCardImage.h"
#include "tools/archive/SaveFileImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

// Places count from 0 here, while InsertBestTime answers with places from 1 and uses 0 for a time
// that did not qualify. The argument order differs too: InsertBestTime takes level, difficulty,
// seconds and percent.
float BestTime(CGameStateHandler& state, size_t place, size_t level, size_t difficulty) {
    return state.GetSaveRecord()->bestTimeTable[BestTimeIndex(place, level, difficulty)];
}

TEST(GameStateTest, AFreshHandlerHoldsTheDefaults) {
    CGameStateHandler state;
    ProgressRecord progress;
    state.GetProgress(&progress);
    EXPECT_EQ(progress.started, 1);
    EXPECT_EQ(progress.difficulty, 0);
    EXPECT_EQ(progress.maxHealth, 6);
    EXPECT_EQ(progress.resetMark, 10u);
    EXPECT_EQ(progress.completedLevels, 0u);
    EXPECT_EQ(progress.collectedLevels, 0u);
    EXPECT_EQ(state.GetLanguage(), -1);
    EXPECT_EQ(state.GetLevelIndex(), -1);
    EXPECT_EQ(state.GetResumeFlag(), 0);
    EXPECT_EQ(BestTime(state, 0, 0, 0), 345.0f);
    EXPECT_EQ(BestTime(state, 2, 4, 2), 840.0f);
    EXPECT_EQ(BestTime(state, 1, 2, 1), 750.0f);
    // Level 6 starts without times; 0 seconds marks a free place and not an unbeatable record.
    for (size_t place = 0; place < kBestTimePlaces; ++place) {
        for (size_t d = 0; d < kDifficultyCount; ++d) {
            EXPECT_EQ(BestTime(state, place, 6, d), 0.0f);
        }
    }
}

TEST(GameStateTest, BestTimesAreInsertedInOrder) {
    struct Case {
        uint32_t level;
        float seconds;
        int32_t place;
        float first, second, third;
    };
    // Level 0 difficulty 0 holds 345, 450, 420; level 6 is empty.
    const Case cases[] = {
        {0, 400.0f, 2, 345.0f, 400.0f, 450.0f}, {0, 345.0f, 2, 345.0f, 345.0f, 450.0f},
        {0, 100.0f, 1, 100.0f, 345.0f, 450.0f}, {0, 500.0f, 0, 345.0f, 450.0f, 420.0f},
        {6, 80.0f, 1, 80.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        // A handler for each case, so that every row starts from the default times.
        CGameStateHandler state;
        EXPECT_EQ(state.InsertBestTime(c.level, 0, c.seconds, 0), c.place) << c.level << " " << c.seconds;
        EXPECT_EQ(BestTime(state, 0, c.level, 0), c.first);
        EXPECT_EQ(BestTime(state, 1, c.level, 0), c.second);
        EXPECT_EQ(BestTime(state, 2, c.level, 0), c.third);
    }
    CGameStateHandler state;
    EXPECT_EQ(state.InsertBestTime(6, 1, 80.0f, 0), 1);
    // 90 is slower than 80 but finds the second place free, so it takes that one.
    EXPECT_EQ(state.InsertBestTime(6, 1, 90.0f, 0), 2);
    EXPECT_EQ(state.InsertBestTime(0, 0, 900.0f, 0), 0);
}

TEST(GameStateTest, TheBestCollectionKeepsTheHighestPercent) {
    CGameStateHandler state;
    state.InsertBestTime(1, 2, 1000.0f, 60);
    // The lower percent comes second to show that the table keeps the maximum and not the latest
    // value.
    state.InsertBestTime(1, 2, 1000.0f, 40);
    EXPECT_EQ(state.GetSaveRecord()->bestCollectionTable[BestCollectionIndex(1, 2)], 60);
    // A negative percent cannot lower the stored 0.
    state.InsertBestTime(2, 0, 1000.0f, -5);
    EXPECT_EQ(state.GetSaveRecord()->bestCollectionTable[BestCollectionIndex(2, 0)], 0);
}

TEST(GameStateTest, InsertBestTimeNeverWritesOutsideItsTables) {
    CGameStateHandler state;
    // Copied by value, because GetSaveRecord points into the handler and would show any change on
    // both sides of the comparison.
    const SaveRecord before = *state.GetSaveRecord();
    // Level 7 and difficulty 3 are each one past the last valid index. The percent of 99 would
    // show up in the collection table if only the time were refused.
    EXPECT_EQ(state.InsertBestTime(7, 0, 1.0f, 99), 0);
    EXPECT_EQ(state.InsertBestTime(0, 3, 1.0f, 99), 0);
    EXPECT_EQ(state.InsertBestTime(0, -1, 1.0f, 99), 0);
    // NaN compares false with every number, so it has no position in an ordered list and has to be
    // turned away.
    EXPECT_EQ(state.InsertBestTime(0, 0, std::numeric_limits<float>::quiet_NaN(), 0), 0);
    EXPECT_EQ(std::memcmp(&before, state.GetSaveRecord(), sizeof(SaveRecord)), 0);
}

TEST(GameStateTest, MaximumHealthCountsCollectedLevelsUpToTheSixPips) {
    struct Case {
        uint32_t collected;
        int16_t maxHealth;
    };
    // Six points plus one for each of the low six bits set: 0x5 has two, giving 8, and 0x3F has
    // six, giving 12. The seventh bit in 0x7F adds nothing, nor do the high bits of 0xFFFFFF80.
    const Case cases[] = {{0x0, 6}, {0x5, 8}, {0x3F, 12}, {0x7F, 12}, {0xFFFFFF80, 6}};
    for (const Case& c : cases) {
        CGameStateHandler state;
        ProgressRecord record{};
        // A stored maximum that no case expects, to show that SetProgress works the value out from
        // the collected levels.
        record.maxHealth = 99;
        record.collectedLevels = c.collected;
        state.SetProgress(&record);
        EXPECT_EQ(state.GetMaxHealth(), c.maxHealth) << std::hex << c.collected;
    }
}

TEST(GameStateTest, LevelIndexIgnoresValuesOfTenAndAbove) {
    CGameStateHandler state;
    EXPECT_EQ(state.SetLevelIndex(3), 3u);
    // The argument comes back even when it is ignored, so the return value does not tell whether
    // the index was taken; GetLevelIndex does.
    EXPECT_EQ(state.SetLevelIndex(1000), 1000u);
    EXPECT_EQ(state.GetLevelIndex(), 3);
}

TEST(GameStateTest, ASaveImageWithABadDifficultyAndANaNTimeLoadsSafely) {
    archive::SaveFileSlots slots;
    slots.progress[2].started = 1;
    slots.progress[2].difficulty = 7;
    slots.progress[2].collectedLevels = 0x3;
    // NaN and minus infinity both have to end up as 0, a free place, while the valid 200 beside
    // them is kept.
    slots.save[2].bestTimeTable[BestTimeIndex(0, 3, 1)] = std::numeric_limits<float>::quiet_NaN();
    slots.save[2].bestTimeTable[BestTimeIndex(1, 3, 1)] = -std::numeric_limits<float>::infinity();
    slots.save[2].bestTimeTable[BestTimeIndex(2, 3, 1)] = 200.0f;
    const archive::Bytes image = archive::SaveFileImage(slots);

    ProgressRecord progress;
    SaveRecord save;
    ASSERT_TRUE(ReadMemoryCardSlot(ByteView(image.data(), image.size()), 2, progress, save));
    CGameStateHandler state;
    state.SetProgress(&progress);
    state.SetSaveRecord(save);
    EXPECT_EQ(state.GetDifficulty(), 0);
    EXPECT_EQ(state.GetMaxHealth(), 8);
    EXPECT_EQ(BestTime(state, 0, 3, 1), 0.0f);
    EXPECT_EQ(BestTime(state, 1, 3, 1), 0.0f);
    EXPECT_EQ(BestTime(state, 2, 3, 1), 200.0f);
    // Place 0 is free after the clean-up, so 250 takes it and answers 1, even though the faster
    // 200 stands in the third place.
    EXPECT_EQ(state.InsertBestTime(3, 1, 250.0f, 0), 1);
    // The difficulty selects the parameter, so the stored 7 has to become 0 before this call;
    // difficulty 0 gives 0.75.
    EXPECT_GE(GetDifficultyParameter(state, 6), 0.75f);
}

TEST(GameStateTest, ASaveImageSlotOutsideTheImageIsRefused) {
    const archive::Bytes image = archive::SaveFileImage({});
    ProgressRecord progress;
    SaveRecord save;
    // Slots run from 0 to 3. An image one byte short is refused even for slot 0, so the length of
    // the whole image counts.
    EXPECT_FALSE(ReadMemoryCardSlot(ByteView(image.data(), image.size()), 4, progress, save));
    EXPECT_FALSE(ReadMemoryCardSlot(ByteView(image.data(), image.size() - 1), 0, progress, save));
    EXPECT_TRUE(ReadMemoryCardSlot(ByteView(image.data(), image.size()), 3, progress, save));
    // A default slot reads as not started, unlike a fresh handler, whose progress has started set
    // to 1.
    EXPECT_EQ(progress.started, 0);
}

TEST(GameStateTest, DifficultyOutsideZeroToTwoBecomesZero) {
    CGameStateHandler state;
    // Moves away from the default of 0 first, so that the fall back to 0 below is a visible
    // change.
    state.SetDifficulty(2);
    EXPECT_EQ(state.GetDifficulty(), 2);
    state.SetDifficulty(3);
    EXPECT_EQ(state.GetDifficulty(), 0);
    state.Reset(0xFFFF);
    EXPECT_EQ(state.GetDifficulty(), 0);
}

TEST(GameStateTest, DifficultyParametersFollowTheDifficulty) {
    CGameStateHandler state;
    const float expected[] = {0.75f, 0.80f, 0.86f};
    for (uint16_t d = 0; d < 3; ++d) {
        state.SetDifficulty(d);
        // Exact comparison works because the values are expected straight from a table, with no
        // arithmetic to round them.
        EXPECT_EQ(GetDifficultyParameter(state, 6), expected[d]);
    }
    // Parameter numbers without a value, including negative ones, answer 0.
    EXPECT_EQ(GetDifficultyParameter(state, 9), 0.0f);
    EXPECT_EQ(GetDifficultyParameter(state, -1), 0.0f);
}

} // namespace
