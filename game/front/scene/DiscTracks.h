#pragma once

#include "core/io/CDTrackPlayer.h"

#include <cstdint>
#include <string_view>

// The disc-audio track of each scene's ".cds" name (the whole name, compared exactly).
namespace disc_tracks {

struct NamedTrack {
    const char* name;
    int32_t track;
};

inline constexpr NamedTrack kTracks[] = {
    {"menu.cds", 2},  {"select.cds", 3}, {"mafioso.cds", 4}, {"vikinge.cds", 5},
    {"romer.cds", 6}, {"spejl.cds", 7},  {"schead.cds", 8},
};

// The track of a name; CCDTrackPlayer::kNoTrack for any other name.
constexpr int32_t TrackOfName(std::string_view name) {
    for (const NamedTrack& entry : kTracks) {
        if (name == entry.name) {
            return entry.track;
        }
    }
    return CCDTrackPlayer::kNoTrack;
}

} // namespace disc_tracks
