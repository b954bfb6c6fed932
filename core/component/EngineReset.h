#pragma once

// One reset of the engine's process-wide state (component table, registries, factory lists, installed
// services, singletons), so a test or a benchmark builds a fresh engine in-process; everything goes back to
// its program-start state.
//
// The core's, the foundation's and the platform's state is always reset. A library above the core adds the
// reset of its own state from its registrar (AddEngineReset(ResetXxxLibrary), the function declared beside
// the registrar), so every later ResetEngine resets it too. A test, fuzz target or benchmark that uses such a
// library without calling its registrar adds that reset itself before its first ResetEngine. The renderers
// keep no state to reset.
//
// Not reset: the trace sink (platform::TraceCapture puts back the sink it replaced when it ends, and a
// fixture's capture outlives the fixture's resets), and the objects the installed services point to.
using EngineResetFunction = void (*)();

// Adds a library's reset; adding the same function again changes nothing. Added resets stay for the life of
// the process.
void AddEngineReset(EngineResetFunction reset);

// Runs every added reset, latest first, then resets the core, the foundation and the platform. Nothing is
// deleted that a test registered itself: what is left in the component table is forgotten, not deleted.
void ResetEngine();
