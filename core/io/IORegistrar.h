#pragma once

// The IO library's registrar: it has no table components (the program entry makes the device control); it
// appends the IO resource factory. The program calls it once, after the graphics libraries' registrars and
// before the menu library's.
void RegisterIOLibrary();
