/*
 * Bounds checks for stored offsets and tables, made before any of their bytes are read.
 */
#include "graphics/mesh/MeshReference.h"

std::optional<ByteView> ResolveMeshReference(ByteView base, uint32_t stored, size_t minimum) {
    if (stored >= kMeshOffsetLimit || !base.Has(stored, minimum)) {
        return std::nullopt;
    }
    return base.From(stored);
}

bool HoldsElements(ByteView view, size_t offset, uint64_t count, size_t size) {
    if (offset > view.size()) {
        return false;
    }
    // Dividing avoids a product that could overflow: 80 bytes left hold ten elements of 8. size
    // must not be 0.
    return count <= (view.size() - offset) / size;
}
