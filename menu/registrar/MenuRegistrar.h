#pragma once

// The menu library's registrar: appends the menu resource factory to the factory list and enters the menu
// manager in the component table (MenuManagerId, init priority 20). The library keeps no process-wide state
// of its own.
void RegisterMenuLibrary();
