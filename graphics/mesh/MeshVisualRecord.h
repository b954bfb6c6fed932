#pragma once

#include "graphics/mesh/MeshRecord.h"

#include <cstddef>
#include <cstdint>

// Resource type 2001, the mesh visual: behaviour, 20 bytes of instance, 8 bytes of collision object, then the
// mesh block record (MeshRecord.h). Every reference inside the mesh counts from the visual record's start.
inline constexpr int16_t MeshVisualTypeId = 2001;

inline constexpr size_t kMeshVisualRecordSize = 104;
inline constexpr size_t kMeshVisualMeshOffset = 32;

static_assert(kMeshVisualMeshOffset + kMeshRecordSize == kMeshVisualRecordSize);
