#pragma once

#include <cstdint>

// Rows of the render frame's texture table: texture ids are 0 to 1023.
inline constexpr uint32_t kTextureTableSize = 1024;

// Where received textures go: the render frame's texture upload, which the render frames implement. The
// program installs it at start-up; without one, received textures are dropped.
class ITextureUpload {
public:
    virtual ~ITextureUpload() = default;
    // Copies width x height texels of bitsPerTexel bits, row by row (32 bits: byte 0 red, 1 green, 2 blue,
    // 3 alpha), into the texture table under id.
    virtual void UploadTexture(uint32_t id, uint32_t width, uint32_t height, uint32_t bitsPerTexel,
                               const uint8_t* texels, uint32_t flags) = 0;
};

void SetTextureUpload(ITextureUpload* upload);
ITextureUpload* GetTextureUpload();
