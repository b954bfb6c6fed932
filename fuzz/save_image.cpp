// Arbitrary bytes as the content of "save.sav": every slot that the image holds is read and handed to the
// game state handler, whose state must then stay in range whatever the bytes: difficulty 0..2, maximum
// health 6..12, best times finite and not negative, and best-time insertion within its tables.
#include "game/front/state/GameStateHandler.h"
#include "game/world/state/MemoryCardImage.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ByteView image(data, size);
    for (size_t slot = 0; slot < memory_card_image::kSlotCount; ++slot) {
        ProgressRecord progress;
        SaveRecord save;
        if (!ReadMemoryCardSlot(image, slot, progress, save)) {
            continue;
        }
        CGameStateHandler state;
        state.SetProgress(&progress);
        state.SetSaveRecord(save);
        if (state.GetDifficulty() < 0 || state.GetDifficulty() > 2 || state.GetMaxHealth() < 6 ||
            state.GetMaxHealth() > 12) {
            std::abort();
        }
        const float seconds = progress.resetMark == 0 ? 1.0f : static_cast<float>(progress.resetMark);
        for (uint32_t level = 0; level <= kLevelCount; ++level) {
            state.InsertBestTime(level, state.GetDifficulty(), seconds,
                                 static_cast<int32_t>(progress.completedLevels));
        }
        for (float time : state.GetSaveRecord()->bestTimeTable) {
            if (!std::isfinite(time) || time < 0.0f) {
                std::abort();
            }
        }
    }
    return 0;
}
