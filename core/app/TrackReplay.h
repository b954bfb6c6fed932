#pragma once

#include <functional>

// What the main window runs when the current CD-audio track has played to its end: the owner of the current
// track player installs it, and clears it (an empty function) before the player goes.
void SetTrackReplay(std::function<void()> replay);

// Plays the current track again; nothing while no replay is installed.
void ReplayCurrentTrack();
