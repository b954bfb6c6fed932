/*
 * Fills the process-wide colour tables from a file, or with the identity when no usable file is
 * found. ReadGammaFile reports each failure as an empty vector, which LoadGammaTables takes as its
 * cue for the fallback. The size is checked before a table is written, so a refused file leaves
 * none half loaded.
 */
#include "graphics/GammaTables.h"

#include "foundation/util/Trace.h"
#include "platform/Files.h"

#include <cstring>
#include <filesystem>
#include <vector>

namespace {

constexpr const char* kGammaFileName = "GammaSettings.bin";
constexpr size_t kUnusedBytes = 12;
constexpr size_t kTableBytes = 256;
constexpr size_t kGammaFileBytes = 3 * (kUnusedBytes + kTableBytes);

GammaTables gammaTables;

// Entry i holds i, so a lookup returns its input unchanged.
void SetIdentity(GammaTables& tables) {
    for (size_t i = 0; i < kTableBytes; ++i) {
        tables.red[i] = tables.green[i] = tables.blue[i] = static_cast<uint8_t>(i);
    }
}

// The file's bytes; empty when it is absent or refused.
std::vector<uint8_t> ReadGammaFile() {
    std::vector<uint8_t> bytes;
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    if (error) {
        return bytes;
    }
    const auto path = platform::FindInFolder(folder, kGammaFileName);
    if (!path) {
        return bytes;
    }
    const platform::ReadStatus status = platform::ReadWholeFile(*path, kGammaFileBytes, bytes);
    // The size must match exactly because LoadGammaTables copies without further bounds checks.
    if (status != platform::ReadStatus::Ok || bytes.size() != kGammaFileBytes) {
        TraceFormat("LoadGammaTables: %s refused, it is not %zu bytes; identity tables used\n",
                    kGammaFileName, kGammaFileBytes);
        bytes.clear();
    }
    return bytes;
}

} // namespace

GammaTables& GetGammaTables() {
    return gammaTables;
}

void LoadGammaTables() {
    const std::vector<uint8_t> bytes = ReadGammaFile();
    if (bytes.empty()) {
        SetIdentity(gammaTables);
        return;
    }
    // Listed in file order: the red data starts at byte 12, green at 280, blue at 548.
    std::array<uint8_t, 256>* tables[] = {&gammaTables.red, &gammaTables.green, &gammaTables.blue};
    const uint8_t* at = bytes.data();
    for (std::array<uint8_t, 256>* table : tables) {
        at += kUnusedBytes;
        std::memcpy(table->data(), at, kTableBytes);
        at += kTableBytes;
    }
}
