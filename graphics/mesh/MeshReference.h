#pragma once

#include "foundation/util/ByteView.h"

#include <cstddef>
#include <cstdint>
#include <optional>

// Stored references of mesh and collision data are offsets from the relocation base (the mesh visual's
// record start). A value of 0xFFFFF or more would be an address, which stored data never holds, so such a
// value is refused like any offset past the data.
inline constexpr uint32_t kMeshOffsetLimit = 0xFFFFF;

// The bytes from base + stored to the end of base, when stored is an offset below the limit and at least
// minimum bytes follow it; nothing otherwise.
std::optional<ByteView> ResolveMeshReference(ByteView base, uint32_t stored, size_t minimum);

// count elements of size bytes each fit in view from offset (no overflow for any count).
bool HoldsElements(ByteView view, size_t offset, uint64_t count, size_t size);
