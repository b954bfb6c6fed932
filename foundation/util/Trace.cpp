/*
 * Passes text to the platform's trace sink; a formatted message that comes out empty or fails to
 * format is dropped.
 */
#include "foundation/util/Trace.h"

#include "platform/TraceSink.h"

#include <cstdarg>
#include <cstdio>
#include <string>

void Trace(const char* text) {
    if (text != nullptr) {
        platform::WriteTrace(text);
    }
}

void TraceFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    // Measuring the length uses up args, so the second pass needs its own copy.
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    if (length > 0) {
        std::string text(static_cast<std::size_t>(length), '\0');
        std::vsnprintf(text.data(), text.size() + 1, format, again);
        platform::WriteTrace(text);
    }
    va_end(again);
    va_end(args);
}
