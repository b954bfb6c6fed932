#pragma once

#include <string>

// printf-style formatting into out. Short results go through one shared buffer under the format lock;
// a result longer than that buffer is formatted in full into out.
void FormatString(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

// In-place case conversion of the letters A-Z and a-z only.
void StringToUpper(std::string& s);
void StringToLower(std::string& s);

// Case-insensitive comparison of the two texts as C strings: negative, 0 when equal ignoring case, positive.
int StringCompareNoCase(const std::string& a, const char* b);
int StringCompareNoCase(const std::string& a, const std::string& b);

// Brackets around changes of client and event lists; they take no lock.
void GuardEnter();
void GuardLeave();
