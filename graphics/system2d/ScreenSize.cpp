/*
 * Casts the display to CScreen; null or another display type gives 0 x 0.
 */
#include "graphics/system2d/ScreenSize.h"

#include "graphics/engine/Screen.h"

ScreenSize GetScreenSize(IRVDisplay* display) {
    const auto* screen = dynamic_cast<const CScreen*>(display);
    return screen ? ScreenSize{screen->GetWidth(), screen->GetHeight()} : ScreenSize{};
}
