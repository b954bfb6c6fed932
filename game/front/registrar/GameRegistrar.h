#pragma once

#include <cstdint>
#include <string>

// The game library's registrar: enters the actor manager (ActorManagerId, init priority 6), then the logic
// collision system, the physic collision system, the projectile system, the game state handler, the
// animation handler and the mechanics system (priority 15 each) in the component table, and appends the game
// resource factory. The program calls it once, first of all the library registrars.
void RegisterGameLibrary();
// The game library's process-wide state back to its program-start state (the random generators).
void ResetGameLibrary();

inline constexpr uint32_t kStaticCollisionMask = 0x4000;

// The start of the game after component initialisation: sets the display mode (2), opens the data archive and
// creates the root scope (StartGame of the core), then sets the logic collision system's static mask to
// 0x4000. False with the failure text when the core's start fails.
bool StartGameWorld(std::string& failure);
