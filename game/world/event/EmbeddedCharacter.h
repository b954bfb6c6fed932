#pragma once

#include "foundation/util/ByteView.h"

#include <cstdint>
#include <string>

class CCharacter;
class ObjectArena;

// Builds the character embedded at offset of a record (a view from the record start, the base of its
// offsets) in the arena; offset 0 means none (out stays null). false with the reason when it does not fit.
bool BindEmbeddedCharacter(ByteView record, uint32_t offset, ObjectArena& arena, CCharacter*& out,
                           std::string& error);
