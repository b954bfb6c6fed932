/*
 * Keeps the game's state in two records: progress (difficulty, health, level bits) and the save
 * tables of best times and collection percentages. The constructor fills both through Reset, so
 * the getters have usable values before a record is handed in. Records stored later are cleaned on
 * the way in, and InsertBestTime relies on this when it reads a stored time of 0 as a free place.
 * The system start message joins the scope manager, which the destructor leaves again.
 */
#include "game/front/state/GameStateHandler.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/scope/ScopeManager.h"
#include "game/world/message/GameIds.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>

namespace {

constexpr uint32_t kResetMark = 10;
constexpr int16_t kBaseHealth = 6;
// The score panel shows at most six extra-health pips.
constexpr int kMaxExtraHealth = 6;
constexpr uint32_t kLevelBits = (1u << kLevelCount) - 1;
constexpr uint32_t kLevelIndexLimit = 10;
// Levels 0..5, places 1..3, difficulties 0..2.
constexpr float kDefaultBestTimes[6][kBestTimePlaces][kDifficultyCount] = {
    {{345, 330, 290}, {450, 350, 315}, {420, 390, 345}}, {{150, 140, 130}, {165, 160, 140}, {180, 170, 150}},
    {{540, 660, 630}, {660, 750, 660}, {780, 780, 720}}, {{240, 225, 210}, {270, 255, 240}, {300, 285, 270}},
    {{600, 630, 660}, {720, 720, 720}, {900, 900, 840}}, {{240, 225, 210}, {270, 255, 240}, {300, 285, 270}},
};

// Takes 32 bits so that an unsigned 16-bit argument such as 65535 arrives as a large value, not as
// -1; both end as 0.
int16_t ValidDifficulty(int32_t difficulty) {
    return difficulty >= 0 && static_cast<size_t>(difficulty) < kDifficultyCount
               ? static_cast<int16_t>(difficulty)
               : int16_t{0};
}

} // namespace

CGameStateHandler::CGameStateHandler() {
    Reset(0);
}

// scopes_ stays null until the start message has found the scope manager, so a handler that never
// started leaves nothing.
CGameStateHandler::~CGameStateHandler() {
    if (scopes_) {
        scopes_->Unregister(this);
    }
}

int32_t CGameStateHandler::QueryInterface(uint32_t interfaceId, void** out) {
    return AnswerInterface(interfaceId, out, static_cast<IRVGameStateHandler*>(this),
                           {IRVUnknownId, IRVClientId, IRVGameStateHandlerId});
}

uintptr_t CGameStateHandler::Receive(IRVUnknown*, uint32_t message, uintptr_t, uintptr_t) {
    if (message == SystemStartMessage) {
        scopes_ = GetInterfaceAs<IRVScopeManager>(ScopeManagerId, IRVScopeManagerId);
        if (scopes_) {
            scopes_->Register(this, 0);
        }
    }
    return 0;
}

// Language, resume flag and level index are left alone. The defaults are stored by level, place
// and difficulty, while BestTimeIndex takes the place first.
void CGameStateHandler::Reset(uint16_t difficulty) {
    for (size_t level = 0; level < std::size(kDefaultBestTimes); ++level) {
        for (size_t place = 0; place < kBestTimePlaces; ++place) {
            for (size_t d = 0; d < kDifficultyCount; ++d) {
                save_.bestTimeTable[BestTimeIndex(place, level, d)] = kDefaultBestTimes[level][place][d];
            }
        }
    }
    for (int16_t& best : save_.bestCollectionTable) {
        best = 0;
    }
    progress_.started = 1;
    progress_.difficulty = ValidDifficulty(difficulty);
    progress_.maxHealth = kBaseHealth;
    progress_.resetMark = kResetMark;
    progress_.completedLevels = 0;
    progress_.collectedLevels = 0;
}

void CGameStateHandler::SetProgress(const ProgressRecord* record) {
    if (!record) {
        return;
    }
    progress_ = *record;
    progress_.difficulty = ValidDifficulty(progress_.difficulty);
    // The stored maximum health is ignored and worked out again: three collected levels give 6 + 3
    // = 9, and six or more give 12. Bits above the level count are masked off first.
    const int collected = std::popcount(progress_.collectedLevels & kLevelBits);
    progress_.maxHealth = static_cast<int16_t>(kBaseHealth + std::min(collected, kMaxExtraHealth));
}

ProgressRecord* CGameStateHandler::GetProgress(ProgressRecord* out) {
    if (out) {
        *out = progress_;
    }
    return out;
}

void CGameStateHandler::SetDifficulty(uint16_t difficulty) {
    progress_.difficulty = ValidDifficulty(difficulty);
}

void CGameStateHandler::SetSaveRecord(SaveRecord record) {
    for (float& time : record.bestTimeTable) {
        if (!std::isfinite(time) || time < 0.0f) {
            time = 0.0f;
        }
    }
    save_ = record;
}

// Returns the place taken, counted from 1, or 0 for none. With 150, 165 and 180 stored, a time of
// 160 takes place 2 and leaves 150, 160, 165. A tie ranks below the equal time already there.
int32_t CGameStateHandler::InsertBestTime(uint32_t level, int32_t difficulty, float seconds,
                                          int32_t percent) {
    if (level >= kLevelCount || difficulty < 0 || static_cast<size_t>(difficulty) >= kDifficultyCount) {
        return 0;
    }
    const auto d = static_cast<size_t>(difficulty);
    int16_t& best = save_.bestCollectionTable[BestCollectionIndex(level, d)];
    // The percentage is kept before the time is checked, so a run with an unusable time still
    // counts for collection.
    if (percent > best) {
        best = static_cast<int16_t>(percent);
    }
    if (!std::isfinite(seconds) || seconds < 0.0f) {
        return 0;
    }
    for (size_t place = 0; place < kBestTimePlaces; ++place) {
        const float stored = save_.bestTimeTable[BestTimeIndex(place, level, d)];
        if (seconds < stored || stored == 0.0f) {
            // Shifts from the last place upward, so each time is copied before it is overwritten;
            // the slowest drops out.
            for (size_t later = kBestTimePlaces - 1; later > place; --later) {
                save_.bestTimeTable[BestTimeIndex(later, level, d)] =
                    save_.bestTimeTable[BestTimeIndex(later - 1, level, d)];
            }
            save_.bestTimeTable[BestTimeIndex(place, level, d)] = seconds;
            return static_cast<int32_t>(place + 1);
        }
    }
    return 0;
}

// The argument is returned even when it is 10 or more and the stored index stays as it was.
uint32_t CGameStateHandler::SetLevelIndex(uint32_t index) {
    if (index < kLevelIndexLimit) {
        levelIndex_ = static_cast<int32_t>(index);
    }
    return index;
}
