#pragma once

// Creates or truncates "RError.txt" in the current folder with its four lines, CRLF at each end, the last
// naming failureText; nothing when the file cannot be created.
void WriteFatalReport(const char* failureText);
