#pragma once

#include "graphics/BlendMode.h"
#include "render_soft/raster/Primitives.h"
#include "render_soft/raster/TextureTable.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// One recorded drawing call of the renderer, with its arguments as given. The texture must stay as it is
// until the list is drawn.
struct DrawCommand {
    enum class Kind : uint8_t { Fill, G3, GT3, Sprite };

    Kind kind = Kind::Fill;
    BlendMode blendMode = BlendMode::Opaque;
    uint16_t fillValue = 0;
    uint32_t doubleSided = 0;
    const TextureEntry* texture = nullptr;
    GT3Vertex vertices[4] = {}; // triangles use the first three
};

// Drawing calls in the order they were made, up to a capacity fixed at construction.
class DrawCommandList {
public:
    explicit DrawCommandList(size_t capacity)
        : commands_(std::make_unique<DrawCommand[]>(capacity)), capacity_(capacity) {}

    bool Full() const { return count_ == capacity_; }
    bool Empty() const { return count_ == 0; }
    // The next command's slot; the list must not be full.
    DrawCommand& Append() { return commands_[count_++]; }
    void Clear() { count_ = 0; }

    const DrawCommand* begin() const { return commands_.get(); }
    const DrawCommand* end() const { return commands_.get() + count_; }

private:
    std::unique_ptr<DrawCommand[]> commands_;
    size_t capacity_;
    size_t count_ = 0;
};
