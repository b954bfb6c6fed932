#pragma once

#include "foundation/math/Quaternion.h"
#include "foundation/util/ByteView.h"
#include "graphics/transform/RotationKeyTrackRecord.h"

#include <cstddef>
#include <cstdint>
#include <string>

// A track of packed rotation keys (RotationKeyTrackRecord.h) over a phase 0..1.
class RotationKeyTrack {
public:
    RotationKeyTrack() = default;

    // Binds the track stored at fieldOffset of record; its key offset counts from the record start. false
    // with the reason when the field, a negative offset or the keys do not fit the record.
    static bool Bind(ByteView record, size_t fieldOffset, RotationKeyTrack& out, std::string& error);

    int32_t GetKeyCount() const { return count_; }
    bool IsLooping() const { return looping_; }
    Quaternion GetKeyRotation(int32_t index) const;
    uint32_t GetKeyBlend(int32_t index) const;

private:
    RotationKeyTrack(int32_t count, bool looping, ByteView keys)
        : count_(count), looping_(looping), keys_(keys) {}

    int32_t count_ = 0;
    bool looping_ = false;
    ByteView keys_;
};

// The rotation at the phase: the slerp between the phase's key and the next with the first key's
// precomputed angle, cosine and 1/sine. false, out untouched, when the track has no keys.
bool SampleKeyTrack(const RotationKeyTrack& track, float phase, Quaternion& out);
