/*
 * Answers the span path query with a constant, without probing the processor.
 */
#include "platform/cpu/SpanPath.h"

namespace platform {

bool HasSpanPath() {
    return true;
}

} // namespace platform
