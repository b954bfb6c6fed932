#pragma once

#include <cstdint>

// How a surface triangle, a billboard quad or a sprite is combined with the picture under it: the two mode
// bits of a surface's flag byte, the drawn mode of a quad. Where the software frame averages and subtracts,
// the hardware frame blends by source alpha and darkens by the inverse source colour. A stored value above
// Opaque draws as opaque.
enum class BlendMode : uint16_t { Half = 0, Add = 1, Subtract = 2, Opaque = 3 };

// The mode a billboard quad's blend selector b draws with: 3 - b in 16 bits, so a selector above 3 gives a
// value above Opaque.
constexpr BlendMode BlendModeOfSelector(uint16_t selector) {
    return static_cast<BlendMode>(static_cast<uint16_t>(3 - selector));
}
