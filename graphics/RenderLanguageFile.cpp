#include "graphics/RenderLanguageFile.h"

#include "graphics/ReadTextLine.h"
#include "platform/Files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

namespace {

std::FILE* OpenRenderLan() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    if (error) {
        return nullptr;
    }
    const std::optional<std::filesystem::path> path = platform::FindInFolder(folder, "Render.lan");
    return path ? std::fopen(path->c_str(), "r") : nullptr;
}

} // namespace

bool ReadRenderLan(platform::WindowSystem& window, RenderLanLines& lines) {
    std::FILE* file = OpenRenderLan();
    if (file == nullptr) {
        window.ShowFatalMessage("Could not open Render.lan", "Error!");
        return false;
    }
    // One buffer for every read, so that a read at the end of the file leaves the line before it.
    char line[kTextLineBytes] = {};
    for (std::string& text : lines) {
        ReadTextLine(file, line);
        text.assign(line, std::min(std::strlen(line), kRenderLanLineLength));
    }
    std::fclose(file);
    return true;
}
