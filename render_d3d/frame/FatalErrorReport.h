#pragma once

// The exit code of a fatal error of the hardware frame.
inline constexpr int kFatalErrorExitCode = 1;

// Creates or truncates "RError.txt" in the current folder with its four lines, CRLF at each end, the last
// naming failureText; nothing when the file cannot be created.
void WriteFatalReport(const char* failureText);
