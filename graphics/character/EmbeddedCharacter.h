#pragma once

#include "foundation/util/ByteView.h"

#include <cstdint>
#include <string>

class CCharacter;
class ObjectArena;

// The character stored at offset from the start of record (a view up to the end of its image), bound in the
// arena; its parts are resolved by its Link. Null with the reason when the offset is not positive or the
// character does not fit.
CCharacter* BindEmbeddedCharacter(ByteView record, int32_t offset, ObjectArena& arena, std::string& error);

// The same for an optional character: an offset of 0 gives none (true, out null); false with the reason when
// a character is named but does not fit.
bool BindOptionalEmbeddedCharacter(ByteView record, int32_t offset, ObjectArena& arena, CCharacter*& out,
                                   std::string& error);
