#pragma once

#include "platform/display/Display.h"

namespace platform {

// The text the box of a failed full-screen cooperation shows: the name of the display error.
const char* CooperationName(CooperationResult result);

} // namespace platform
