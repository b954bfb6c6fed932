#pragma once

#include <cstdint>
#include <string>

namespace platform {
class WindowSystem;
}

// The game library's registrar: enters the actor manager (ActorManagerId, init priority 6), then the logic
// collision system, the physic collision system, the projectile system, the game state handler, the
// animation handler and the mechanics system (priority 15 each) in the component table, and appends the game
// resource factory, whose front-end objects post the quit request on the main window. The program calls it
// once, first of all the library registrars.
void RegisterGameLibrary(platform::WindowSystem& windows);

// Drops the factory of the last registration and puts the library's random generators and the movie seed
// back.
void ResetGameLibrary();

inline constexpr uint32_t kStaticCollisionMask = 0x4000;

// The start of the game after component initialisation: sets the display mode (2), opens the data archive and
// creates the root scope (StartGame of the core), then sets the logic collision system's static mask to
// 0x4000. False with the failure text when the core's start fails.
bool StartGameWorld(std::string& failure);
