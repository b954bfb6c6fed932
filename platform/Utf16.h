#pragma once

#include <string>
#include <string_view>

namespace platform {

// Converts UTF-16LE bytes to UTF-8; unpaired surrogates become U+FFFD. An odd trailing byte is ignored.
std::string Utf16LeToUtf8(std::string_view bytes);

} // namespace platform
