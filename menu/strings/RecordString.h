#pragma once

#include "foundation/util/ByteView.h"

#include <cstddef>

// The NUL-terminated string at offset of a record view, or null when its terminator is not inside the view.
const char* StringInRecord(const ByteView& record, size_t offset);
