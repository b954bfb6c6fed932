/*
 * Binds packed rotation keys from a record and samples them at a phase. Bind checks the field and
 * the key array; SampleKeyTrack then turns the phase into a key pair and a fraction, and feeds
 * both rotations and the first key's blend word to the slerp. The key accessors do not check their
 * index, so they rely on KeyIndex to keep it within 0..count - 1.
 */
#include "graphics/transform/RotationKeyTrack.h"

#include "graphics/system3d/Truncate.h"

#include <cmath>

namespace {

float SignedByte(uint32_t word, int shift) {
    // The int8_t cast restores the sign: 0x80 gives -1, while 0x7F gives 127/128, so exactly 1
    // cannot be stored.
    return static_cast<float>(static_cast<int8_t>(static_cast<uint8_t>(word >> shift))) / 128.0f;
}

// Looping tracks wrap the key index, the others clamp it.
int32_t KeyIndex(int32_t index, int32_t count, bool looping) {
    if (looping) {
        // The remainder takes the dividend's sign, so -1 with 4 keys gives -1 and is moved to 3.
        const int32_t wrapped = index % count;
        return wrapped < 0 ? wrapped + count : wrapped;
    }
    return index >= count ? count - 1 : (index < 0 ? 0 : index);
}

} // namespace

bool RotationKeyTrack::Bind(ByteView record, size_t fieldOffset, RotationKeyTrack& out, std::string& error) {
    if (!record.Has(fieldOffset, kRotationTrackFieldSize)) {
        error = "rotation track outside the record";
        return false;
    }
    const uint16_t count = record.U16(fieldOffset + kRotationTrackCountOffset);
    const bool looping = (record.U16(fieldOffset + kRotationTrackFlagsOffset) & 1) != 0;
    const int32_t offset = record.I32(fieldOffset + kRotationTrackKeysOffset);
    // Tested before the offset, so an empty track binds whatever its offset holds.
    if (count == 0) {
        out = RotationKeyTrack(0, looping, ByteView());
        return true;
    }
    if (offset < 0 || !record.Has(static_cast<size_t>(offset), count * kRotationKeySize)) {
        error = "rotation keys outside the record";
        return false;
    }
    out = RotationKeyTrack(count, looping, record.Sub(static_cast<size_t>(offset), count * kRotationKeySize));
    return true;
}

Quaternion RotationKeyTrack::GetKeyRotation(int32_t index) const {
    const uint32_t word =
        keys_.U32(static_cast<size_t>(index) * kRotationKeySize + kRotationKeyQuaternionOffset);
    return {SignedByte(word, kRotationKeyXShift), SignedByte(word, kRotationKeyYShift),
            SignedByte(word, kRotationKeyZShift), SignedByte(word, kRotationKeyWShift)};
}

uint32_t RotationKeyTrack::GetKeyBlend(int32_t index) const {
    return keys_.U32(static_cast<size_t>(index) * kRotationKeySize + kRotationKeyBlendOffset);
}

bool SampleKeyTrack(const RotationKeyTrack& track, float phase, Quaternion& out) {
    const int32_t n = track.GetKeyCount();
    if (n == 0) {
        return false;
    }
    const bool looping = track.IsLooping();
    // A looping track has one more segment, from the last key back to the first. With 4 keys,
    // phase 0.5 gives 2.0 when looping and 1.5 otherwise.
    const float f = static_cast<float>(looping ? n : n - 1) * phase;
    const int32_t whole = TruncateToInt32(f);
    const int32_t i = KeyIndex(whole, n, looping);
    const int32_t j = KeyIndex(i + 1, n, looping);
    const Quaternion q0 = track.GetKeyRotation(i);
    // Happens with a single key or at the end of a track that does not loop; there is no next key
    // to blend towards.
    if (i == j) {
        out = q0;
        return true;
    }
    const uint32_t blend = track.GetKeyBlend(i);
    // A stored 512 gives 0.25 turns.
    const AngleTurns angle = static_cast<float>(blend & ((1u << kRotationKeyAngleBits) - 1)) * 2.0f / 4096.0f;
    // The bits above the cosine shifted out, then the cosine sign-extended.
    const int32_t cosine =
        static_cast<int32_t>(blend << (32 - kRotationKeyInverseSineShift)) >> (32 - kRotationKeyCosineBits);
    const float inverseSine = static_cast<float>(blend >> kRotationKeyInverseSineShift) / 128.0f;
    QuaternionSlerpPrecomputed(out, f - static_cast<float>(whole), angle,
                               static_cast<float>(cosine) / 1024.0f, inverseSine, q0,
                               track.GetKeyRotation(j));
    return true;
}
