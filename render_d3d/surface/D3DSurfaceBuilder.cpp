/*
 * Makes the surface object for a record's kind in the caller's arena, and gives null for a kind it
 * does not know.
 */
#include "render_d3d/surface/D3DSurfaceBuilder.h"

#include "foundation/util/ObjectArena.h"
#include "render_d3d/surface/D3DSurface.h"

C3DSurface* CD3DSurfaceBuilder::Build(const SurfaceRecord& record, ObjectArena& arena) {
    switch (record.kind) {
    case kSurfaceKindG3:
        return arena.Make<CD3DSurfaceG3>(record);
    case kSurfaceKindGT3:
        return arena.Make<CD3DSurfaceGT3>(record);
    default:
        return nullptr;
    }
}
