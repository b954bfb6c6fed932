#pragma once

#include <cstdint>

// What the sleds tell the race panel: each racer's progress, laps done plus the fraction of the current lap.
class IRacePanel {
public:
    virtual ~IRacePanel() = default;
    // Racer 0 is the player, 1 to 3 the computer sleds; any other index is refused.
    virtual void SetRacerProgress(int32_t racer, float progress) = 0;
};
