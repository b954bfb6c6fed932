#pragma once

#include <string>

inline constexpr char kDataArchiveName[] = "Varn5.cd";

// Starts the game once the components are initialised: opens the data archive "Varn5.cd" as a named
// location through the device control and has the scope manager create the root scope (kind 2) at its
// offset 0. False, with the text for the message box that the entry shows before it exits with a nonzero
// code, when the archive is missing or holds less than one sector, or the device control or the scope
// manager is missing.
bool StartGame(std::string& failure);
