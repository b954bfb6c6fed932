#pragma once

#include <cstdint>

class CEventSequence;
class IRVClient;
class IRVScopeProxy;

// The calls the player objects make on event sequences (animation-timed event lists). Every call takes a
// null sequence and then does nothing.

// The sequence a stored reference names; null (with a trace) when the entry holds no event sequence.
CEventSequence* ResolveEventSequence(IRVScopeProxy* resolver, uint32_t reference, const char* what);
// Fires, in order, the entries not yet fired whose time is at most phase; the actor is their sender.
void FireEventSequenceUntil(CEventSequence* sequence, float phase, IRVClient* actor);
// Puts the cursor on the first entry whose time is not below phase.
void RewindEventSequence(CEventSequence* sequence, float phase);
// Stops every entry's timed work.
void StopEventSequence(CEventSequence* sequence);
// Passes the frame's EventTickMessage to every entry.
void TickEventSequence(CEventSequence* sequence, uintptr_t p1, uintptr_t p2);
