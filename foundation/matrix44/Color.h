#pragma once

#include <type_traits>

// Colour of the row-vector block, components nominally in [0, 1].
struct Color {
    float r, g, b, a;
};

static_assert(sizeof(Color) == 16 && std::is_trivially_copyable_v<Color> && std::is_standard_layout_v<Color>);

// Each of r, g, b moved from the grey 0.2125 r + 0.7154 g + 0.0721 b by the factor s; alpha kept.
Color& ColorAdjustSaturation(Color& out, const Color& colour, float s);

// Each of r, g, b moved from 0.5 by the factor c; alpha kept.
Color& ColorAdjustContrast(Color& out, const Color& colour, float c);
