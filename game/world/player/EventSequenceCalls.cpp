#include "game/world/player/EventSequenceCalls.h"

#include "core/resource/Resolve.h"

// The event sequence class is not part of this library yet: every entry it would build is refused by the
// factory, so no reference resolves to a sequence and the calls have none to act on.

CEventSequence* ResolveEventSequence(IRVScopeProxy* resolver, uint32_t reference, const char* what) {
    if (ResolveObject(resolver, reference, what)) {
        TraceWrongType(reference, what);
    }
    return nullptr;
}

void FireEventSequenceUntil(CEventSequence*, float, IRVClient*) {}

void RewindEventSequence(CEventSequence*, float) {}

void StopEventSequence(CEventSequence*) {}

void TickEventSequence(CEventSequence*, uintptr_t, uintptr_t) {}
