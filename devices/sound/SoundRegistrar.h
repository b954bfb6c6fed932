#pragma once

#include "platform/window/WindowSystem.h"

// The sound library's registrar: enters the SPU manager (SpuManagerId, priority 3) and the sound-effects
// manager (SFXManagerId, priority 5) in the component table, appends the sound resource factory, and makes
// the sound-effects manager where received samples go and what a released scene stops, and adds
// ResetDevicesLibrary to the engine reset. The program calls it once, last of the engine libraries'
// registrars, after installing its mixer (platform/audio); windows shows the sound library's start-up error.
void RegisterSoundLibrary(platform::WindowSystem& windows);

// The devices library's part of the engine reset: no loaded sound samples, the movies' sound track 0.
void ResetDevicesLibrary();
