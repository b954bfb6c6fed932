#pragma once

#include "foundation/util/ByteView.h"

#include <cstddef>
#include <string>

class IRVScopeProxy;
class ObjectArena;
struct GroundSurface;

// Reads the surface record at surfaceOffset of a level record and builds its characters in the arena over
// the level record (their offsets count from its start); false with the reason when the surface or a
// character does not fit.
bool BindGroundSurface(ByteView levelRecord, size_t surfaceOffset, ObjectArena& arena, GroundSurface& out,
                       std::string& error);

// Resolves the parts of the surface's characters and its event sequence.
void LinkGroundSurface(GroundSurface& surface, IRVScopeProxy* resolver);
