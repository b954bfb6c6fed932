#pragma once

#include <filesystem>

namespace demo {

// Makes the folder and those above it when missing; throws std::runtime_error when it cannot.
void MakeFolder(const std::filesystem::path& folder);

} // namespace demo
