/*
 * Scales colour channels about a centre, which is the colour's own grey for saturation and 0.5 for
 * contrast.
 */
#include "foundation/matrix44/Color.h"

namespace {

// Each of r, g, b = centre + k (component - centre).
Color& ScaleAbout(Color& out, const Color& colour, float centre, float k) {
    out = {centre + k * (colour.r - centre), centre + k * (colour.g - centre),
           centre + k * (colour.b - centre), colour.a};
    return out;
}

} // namespace

Color& ColorAdjustSaturation(Color& out, const Color& colour, float s) {
    const float grey = 0.2125f * colour.r + 0.7154f * colour.g + 0.0721f * colour.b;
    // s = 0 gives plain grey and 1 keeps the colour; results are not clamped.
    return ScaleAbout(out, colour, grey, s);
}

Color& ColorAdjustContrast(Color& out, const Color& colour, float c) {
    return ScaleAbout(out, colour, 0.5f, c);
}
