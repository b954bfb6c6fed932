#pragma once

#include "foundation/util/ByteView.h"

#include <cstdint>
#include <optional>

// The two vertex frames a mesh is drawn between and the blend weight toward the second.
struct FrameBlend {
    int32_t frameP;
    int32_t frameQ;
    float weight;
};

// The frames of a track at an animation phase (tracks and keys as MeshRecord.h lays them out). A phase of
// 0..1 runs once through the keys; a key number that a phase outside it makes negative wraps to the
// track's end, and a phase giving a key position that is not finite counts as 0. Nothing when the track or
// one of its keys lies outside its table, or when the track has no keys or a frame period of 0.
std::optional<FrameBlend> SelectFrames(ByteView tracks, ByteView keys, int32_t track, float phase);
