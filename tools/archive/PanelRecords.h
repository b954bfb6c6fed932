#pragma once

#include "tools/archive/RecordBuilder.h"

#include <array>
#include <cstdint>
#include <optional>

// Record builders of the score panel (10804), the race panel (10814) and the race starter (10813).
namespace archive {

struct ScorePanel {
    Reference font;
    Reference livesIcon;
    // Frame 0 the gauge outline and pip socket, frame 1 the fill and pip, frame 2 the gauge background.
    Reference health;
    Reference scoreIcon;
    Reference clockIcon;
    // Sample descriptors; none leaves the sound silent.
    std::optional<Reference> scoreSound;
    std::optional<Reference> healthSound;
    std::optional<Reference> lifeSound;
};
RecordBuilder ScorePanelRecord(const ScorePanel& panel);

struct ScorePanelRace {
    Reference font;
    Reference scoreIcon;
    Reference clockIcon;
    // By racer index; 0 is the player.
    std::array<Reference, 4> portraits;
    Reference finishMarker;
    Reference lapIcon;
    // Told the result with TriggerMessage (p1 0 won, 1 not).
    Reference resultTarget;
    Reference sceneController;
    Reference finalLapSound;
    Reference winningSound;
    std::optional<Reference> scoreSound;
};
RecordBuilder ScorePanelRaceRecord(const ScorePanelRace& panel);

struct RaceStarter {
    // The activity window in thousandths of the track time.
    int32_t windowStart = 0;
    int32_t windowEnd = 1000;
    Reference font;
    // Started with TriggerMessage.
    std::array<Reference, 4> targets;
    Reference tickSound;
    Reference startSound;
};
RecordBuilder RaceStarterRecord(const RaceStarter& starter);

} // namespace archive
