#pragma once

// The engine's one trace function: the text goes out as written (end lines with "\n").
void Trace(const char* text);

// Formats with the C library's printf rules, then traces the result.
void TraceFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
