/*
 * Converts an animation phase into two vertex frames and a weight. The phase is scaled to a key
 * position, whose whole part picks two neighbouring keys and whose fraction blends between their
 * frame positions.
 */
#include "graphics/mesh/MeshKeys.h"

#include "graphics/mesh/MeshRecord.h"
#include "graphics/system3d/Truncate.h"

#include <cmath>

namespace {

struct Key {
    float fraction;
    int32_t frame;
};

bool ReadKey(ByteView keys, uint32_t index, Key& key) {
    const size_t offset = static_cast<size_t>(index) * kMeshKeySize;
    if (!keys.Has(offset, kMeshKeySize)) {
        return false;
    }
    // Fixed point with 12 fraction bits: a stored 2048 gives 0.5.
    key.fraction = static_cast<float>(keys.I16(offset + kMeshKeyFractionOffset)) / 4096.0f;
    key.frame = keys.I16(offset + kMeshKeyFrameOffset);
    return true;
}

} // namespace

std::optional<FrameBlend> SelectFrames(ByteView tracks, ByteView keys, int32_t track, float phase) {
    if (track < 0 || !tracks.Has(static_cast<size_t>(track) * kMeshTrackSize, kMeshTrackSize)) {
        return std::nullopt;
    }
    const size_t at = static_cast<size_t>(track) * kMeshTrackSize;
    const int32_t period = tracks.U16(at + kMeshTrackPeriodOffset);
    const int32_t n = tracks.U16(at + kMeshTrackKeyCountOffset);
    const bool looping = (tracks.U8(at + kMeshTrackFlagsOffset) & 1) != 0;
    const uint32_t first = tracks.U16(at + kMeshTrackFirstKeyOffset);
    // Both values are divisors further down, so zero has to be refused here.
    if (n == 0 || period == 0) {
        return std::nullopt;
    }
    // A looping track has one more step, from the last key back to the first. With 4 keys and
    // phase 0.5 it reaches key position 2.0, a track that doesn't loop 1.5.
    const int32_t steps = looping ? n : n - 1;
    float f = static_cast<float>(steps) * phase;
    // Catches a phase that is infinite or not a number, also when zero steps are multiplied by
    // infinity.
    if (!std::isfinite(f)) {
        f = 0.0f;
    }
    const float frac = f - std::trunc(f);
    const uint32_t k0 = static_cast<uint32_t>(TruncatedRemainder(f, n));
    // At phase 1 a track that doesn't loop stands on its last key and k1 wraps to key 0, but frac
    // is 0 there, so key 0 adds nothing to the weight.
    const uint32_t k1 = (k0 + 1) % static_cast<uint32_t>(n);
    Key key0, key1, firstKey;
    if (!ReadKey(keys, first + k0, key0) || !ReadKey(keys, first + k1, key1) ||
        !ReadKey(keys, first, firstKey)) {
        return std::nullopt;
    }
    float delta =
        (key1.fraction + static_cast<float>(key1.frame)) - (key0.fraction + static_cast<float>(key0.frame));
    // The second key lies earlier when the track wraps: from frame 6 to frame 0 with period 8, -6
    // becomes 2.
    if (delta < 0) {
        delta += static_cast<float>(period);
    }
    FrameBlend blend;
    blend.weight = key0.fraction + delta * frac;
    blend.frameP = key0.frame;
    // The second frame is the one after frameP, wrapped within the period counted from the first
    // key's frame: with first frame 10 and period 8, frame 17 is followed by 10.
    blend.frameQ = firstKey.frame + (blend.frameP - firstKey.frame + 1) % period;
    return blend;
}
