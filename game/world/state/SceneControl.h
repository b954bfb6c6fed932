#pragma once

#include <cstdint>

// The scene controller's direct operations, for the objects that hold a reference to it. The game front end
// implements it.
class ISceneControl {
public:
    virtual ~ISceneControl() = default;
    // Releases the current scene and ends the program once nothing is loaded; it cannot be taken back.
    virtual void RequestQuit() = 0;
    virtual int32_t GetCurrentLevelNumber() = 0;
    // The level number of a scene (the first level scene is level 0), or kNoLevel when it is no level.
    virtual int32_t GetLevelNumber(uint32_t scene) = 0;
    // Nonzero: fade the disc-audio music out; 0: fade it in.
    virtual void FadeMusic(int32_t out) = 0;

    static constexpr int32_t kNoLevel = 1000;
};
