/*
 * Holds one replay function in a function-local static; setting replaces it, and playing calls it
 * unless it is empty.
 */
#include "core/app/TrackReplay.h"

#include <utility>

namespace {

std::function<void()>& InstalledReplay() {
    static std::function<void()> replay;
    return replay;
}

} // namespace

void SetTrackReplay(std::function<void()> replay) {
    InstalledReplay() = std::move(replay);
}

void ReplayCurrentTrack() {
    if (InstalledReplay()) {
        InstalledReplay()();
    }
}
