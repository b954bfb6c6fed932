#pragma once

// The core library's registrar: the core has no table components of its own (the program entry makes the
// system server and the resource manager); it appends the core resource factory. The program calls it once,
// after the game's registrar and before the graphics library's.
void RegisterCoreLibrary();
