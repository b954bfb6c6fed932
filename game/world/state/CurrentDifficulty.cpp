/*
 * Turns the handler's signed difficulty into an index that fits the per-difficulty tables.
 */
#include "game/world/state/CurrentDifficulty.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "game/world/message/GameIds.h"
#include "game/world/state/GameStateHandlerInterface.h"
#include "game/world/state/SaveRecords.h"

size_t CurrentDifficultyIndex() {
    auto* state = GetInterfaceAs<IRVGameStateHandler>(GameStateHandlerId, IRVGameStateHandlerId);
    const int32_t difficulty = state ? state->GetDifficulty() : 0;
    // 2 stays 2, while 3 and -1 both give 0, so callers can index without a check.
    return difficulty >= 0 && static_cast<size_t>(difficulty) < kDifficultyCount
               ? static_cast<size_t>(difficulty)
               : 0;
}
