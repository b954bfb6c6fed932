#pragma once

#include <cstdint>

class CEventCreateProjectile;
class IRVActor;
class IRVScopeProxy;

// The calls the aim behaviour makes on its projectile event. Every call takes a null event and then does
// nothing.

// The projectile event a stored reference names; null (with a trace) when the entry holds none.
CEventCreateProjectile* ResolveProjectileEvent(IRVScopeProxy* resolver, uint32_t reference, const char* what);
// The target of the event's next shot.
void SetProjectileEventTarget(CEventCreateProjectile* event, IRVActor* target);
