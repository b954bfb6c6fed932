#pragma once

#include "core/stream/TextureUpload.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// One row of the texture table. Texels are RGB555 with bit 15 marking a semi-transparent texel; 0 is clear.
struct TextureEntry {
    int32_t height = 0;
    int32_t width = 0;
    std::vector<uint16_t> texels; // width x height, top row first
    int32_t hasOpaque = 0;
    int32_t hasClear = 0;
    int32_t hasSemi = 0;

    // A texture can be drawn only when it holds exactly width x height texels.
    bool HasTexels() const {
        return width > 0 && height > 0 &&
               texels.size() == static_cast<size_t>(width) * static_cast<size_t>(height);
    }
};

// The frame's textures, indexed by texture id. Rows start empty and are replaced, never removed.
class TextureTable {
public:
    TextureTable() : rows_(kTextureTableSize) {}

    // The row of a texture id; null for an id past the table.
    TextureEntry* Find(uint32_t id) { return id < kTextureTableSize ? &rows_[id] : nullptr; }
    const TextureEntry* Find(uint32_t id) const { return id < kTextureTableSize ? &rows_[id] : nullptr; }

private:
    std::vector<TextureEntry> rows_;
};
