/*
 * Turns a surface record into the matching software surface, made in the caller's arena; any other
 * kind yields null, which callers must handle.
 */
#include "render_soft/surface/SoftSurfaceBuilder.h"

#include "foundation/util/ObjectArena.h"
#include "render_soft/surface/PSXSurface.h"

C3DSurface* CSoftSurfaceBuilder::Build(const SurfaceRecord& record, ObjectArena& arena) {
    switch (record.kind) {
    case kSurfaceKindG3:
        return arena.Make<C3DPSXSurfaceG3>(record);
    case kSurfaceKindGT3:
        return arena.Make<C3DPSXSurfaceGT3>(record);
    default:
        return nullptr;
    }
}
