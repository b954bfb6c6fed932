#pragma once

#include <array>
#include <cstdint>

// Lookup tables through which every texture is converted at upload, one per colour channel.
struct GammaTables {
    std::array<uint8_t, 256> red{};
    std::array<uint8_t, 256> green{};
    std::array<uint8_t, 256> blue{};
};

// The process-wide tables; zero until loaded.
GammaTables& GetGammaTables();

// Loads the tables from "GammaSettings.bin" in the current folder: 804 bytes, three times 12 unused bytes
// followed by the red, green and blue table. Without the file, and with a file of any other size (which is
// refused with a trace), every table is the identity.
void LoadGammaTables();
