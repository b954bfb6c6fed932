#pragma once

#include "graphics/GammaTables.h"
#include "render_soft/raster/TextureTable.h"

#include <cstdint>

// Replaces row with width x height source texels of 32 bits (byte 0 red, 1 green, 2 blue, 3 alpha)
// converted through the gamma tables: alpha 170 and above opaque (black becomes 0x0001), below 85 clear
// (0), between semi-transparent (bit 15 set). Sets the row's three flags. False, with the row unchanged,
// when there is no memory for it.
bool ConvertTexture(TextureEntry& row, uint32_t width, uint32_t height, const uint8_t* texels,
                    const GammaTables& gamma);
