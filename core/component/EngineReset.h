#pragma once

// One reset of the engine's process-wide state (component table, registries, factory lists, installed
// services, singletons), so a test or a benchmark builds a fresh engine in-process. Each library's registrar
// contributes the reset of its own state; the core's and the platform's own state is always reset.
using EngineResetFunction = void (*)();

// Adds a library's reset; adding the same function again changes nothing.
void AddEngineReset(EngineResetFunction reset);

// Runs every contributed reset, latest first, then resets the core and the platform services. Nothing is
// deleted that a test registered itself.
void ResetEngine();
