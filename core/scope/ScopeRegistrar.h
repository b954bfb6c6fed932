#pragma once

// The scope library's registrar: enters the scope manager in the component table (ScopeManagerId, init
// priority 5) and appends the scope resource factory. The program calls it once, after the menu library's
// registrar and before the sound library's.
void RegisterScopeLibrary();
