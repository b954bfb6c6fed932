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
