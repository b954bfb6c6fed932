#pragma once

#include "graphics/sprite/SpriteRecord.h"
#include "graphics/system2d/FontRecord.h"
#include "tools/archive/RecordBuilder.h"

#include <cstdint>
#include <vector>

// Record builders of sprites (2002) and fonts (6008).
namespace archive {

// One frame: its texture and size in texels of the 512 x 256 screen.
struct SpriteFrameData {
    uint16_t textureId = 0;
    uint8_t width = 0;
    uint8_t height = 0;
};

// The sprite record, then its frame list, the table of frame offsets and the frames.
RecordBuilder SpriteRecord(uint8_t attribute, const std::vector<SpriteFrameData>& frames);

// The font record.
RecordBuilder FontRecord(Reference sprite, int32_t lineHeight, int32_t lineGap);

} // namespace archive
