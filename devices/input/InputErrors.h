#pragma once

#include "platform/window/WindowSystem.h"

#include <string>

// The caption and text of the input system's fatal-error box.
struct InputErrorTexts {
    std::string caption;
    std::string text;
};

// Reads the first two lines of "input.lan" in the current folder (its name matched without regard to case)
// into the caption and the text; missing lines are empty. False when the file cannot be opened.
bool ReadInputLanguage(InputErrorTexts& out);

// Shows the fatal box (text and caption from the language file; the error also goes to standard error) and
// writes the report "IError.txt" into the current folder, naming the error; the report is skipped when the
// file cannot be created.
void ReportFatalInputError(platform::WindowSystem& windows, const InputErrorTexts& texts, const char* error);
