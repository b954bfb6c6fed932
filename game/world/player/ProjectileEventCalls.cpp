#include "game/world/player/ProjectileEventCalls.h"

#include "core/resource/Resolve.h"

// The projectile event class is not part of this library yet: every entry it would build is refused by the
// factory, so no reference resolves to one and the target has nowhere to go.

CEventCreateProjectile* ResolveProjectileEvent(IRVScopeProxy* resolver, uint32_t reference,
                                               const char* what) {
    if (ResolveObject(resolver, reference, what)) {
        TraceWrongType(reference, what);
    }
    return nullptr;
}

void SetProjectileEventTarget(CEventCreateProjectile*, IRVActor*) {}
