/*
 * Checks SelectFrames, which turns a track and a phase into two frames and a blend weight. The
 * phase is scaled to a position among the track's keys; its whole part picks a key and the rest
 * moves the weight towards the next key. KeyTables writes tracks and keys as the packed bytes that
 * SelectFrames reads, so the tests also fix that layout.
 */
#include "graphics/mesh/MeshKeys.h"
#include "tools/archive/RecordBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

struct Track {
    uint16_t period;
    uint16_t keyCount;
    bool looping;
    uint16_t firstKey;
};

struct Key {
    int16_t fraction;
    int16_t frame;
};

class KeyTables {
public:
    KeyTables(const std::vector<Track>& tracks, const std::vector<Key>& keys) {
        for (const Track& t : tracks) {
            // Eight bytes per track: the zero byte after the looping flag puts firstKey at offset
            // 6.
            tracks_.U16(t.period).U16(t.keyCount).U8(t.looping ? 1 : 0).U8(0).U16(t.firstKey);
        }
        for (const Key& k : keys) {
            keys_.I16(k.fraction).I16(k.frame);
        }
    }

    // The views point into this object's own buffers, so they are good just for the call; the
    // result is returned by value.
    std::optional<FrameBlend> Select(int32_t track, float phase) const {
        return SelectFrames(ByteView(tracks_.GetBytes().data(), tracks_.GetSize()),
                            ByteView(keys_.GetBytes().data(), keys_.GetSize()), track, phase);
    }

private:
    archive::RecordBuilder tracks_;
    archive::RecordBuilder keys_;
};

// Keys 10, 11, 12, 13 of a four-frame cycle starting at frame 10; a half-frame fraction on key 2.
const std::vector<Key> kCycle = {{0, 10}, {0, 11}, {2048, 12}, {0, 13}};

struct SelectionCase {
    const char* name;
    bool looping;
    float phase;
    int32_t frameP;
    int32_t frameQ;
    float weight;
};

TEST(MeshKeys, SelectsKeysForLoopingAndNonLoopingTracks) {
    // The position is phase * 4 when looping and phase * 3 when not. Non-looping 0.5 gives 1.5:
    // key 1 at frame 11, with key 2 at 12.5, so the weight is 0.5 * 1.5 = 0.75 between frames 11
    // and 12. Looping -0.375 gives -1.5, cut towards zero to key -1, which wraps to key 3, with
    // -0.5 left over.
    const SelectionCase cases[] = {
        // Looping: N = 4 steps over 4 keys.
        {"looping start", true, 0.0f, 10, 11, 0.0f},
        {"looping between keys 0 and 1", true, 0.125f, 10, 11, 0.5f},
        {"looping from the key with a fraction", true, 0.5f, 12, 13, 0.5f},
        {"looping halfway after the fraction", true, 0.625f, 12, 13, 0.5f + 0.5f * 0.5f},
        // Last key to key 0: 10 - 13 < 0 gains the period: delta 1.
        {"looping last key wraps to the first", true, 0.875f, 13, 10, 0.5f},
        {"looping phase 1 lands on key 0", true, 1.0f, 10, 11, 0.0f},
        // Non-looping: N = 3 steps.
        {"non-looping phase 1 uses the last key", false, 1.0f, 13, 10, 0.0f},
        {"non-looping middle", false, 0.5f, 11, 12, 0.5f * 1.5f},
        // A negative key number wraps to the track's end; the fraction below zero extrapolates.
        {"looping negative phase", true, -0.375f, 13, 10, -0.5f},
    };
    const KeyTables tables({{4, 4, true, 0}, {4, 4, false, 0}}, kCycle);
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<FrameBlend> blend = tables.Select(c.looping ? 0 : 1, c.phase);
        ASSERT_TRUE(blend);
        EXPECT_EQ(blend->frameP, c.frameP);
        EXPECT_EQ(blend->frameQ, c.frameQ);
        EXPECT_FLOAT_EQ(blend->weight, c.weight);
    }
}

TEST(MeshKeys, NextFrameStaysInTheTrackCycle) {
    // The cycle of frames 4..6 (period 3): the frame after 6 is 4.
    const KeyTables tables({{3, 2, false, 0}}, {{0, 4}, {0, 6}});
    const std::optional<FrameBlend> last = tables.Select(0, 1.0f);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->frameP, 6);
    // Frame 7 would leave the cycle, so the period of 3 is taken off again.
    EXPECT_EQ(last->frameQ, 4);
    const std::optional<FrameBlend> first = tables.Select(0, 0.0f);
    ASSERT_TRUE(first);
    // The second frame is the one after the first, not the frame of the next key, which is 6.
    EXPECT_EQ(first->frameQ, 5);
}

TEST(MeshKeys, RefusesTracksAndKeysThatFailTheirChecks) {
    struct Case {
        const char* name;
        std::vector<Track> tracks;
        int32_t track;
    };
    // The key table has indexes 0 to 3. In the last case the track starts at key 3 and has two
    // keys, so it needs index 4.
    const Case cases[] = {
        {"no keys", {{4, 0, true, 0}}, 0},
        {"frame period 0", {{0, 4, true, 0}}, 0},
        {"track past the table", {{4, 4, true, 0}}, 1},
        {"negative track", {{4, 4, true, 0}}, -1},
        {"first key past the key table", {{4, 1, true, 4}}, 0},
        {"next key past the key table", {{4, 2, true, 3}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(KeyTables(c.tracks, kCycle).Select(c.track, 0.9f));
    }
}

TEST(MeshKeys, PhasesWithoutAFiniteKeyPositionCountAsZero) {
    const KeyTables tables({{4, 4, true, 0}}, kCycle);
    // The largest float is finite itself, but multiplied by the four keys it overflows to
    // infinity.
    for (float phase : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                        std::numeric_limits<float>::max()}) {
        const std::optional<FrameBlend> blend = tables.Select(0, phase);
        ASSERT_TRUE(blend);
        EXPECT_EQ(blend->frameP, 10);
        EXPECT_TRUE(std::isfinite(blend->weight));
    }
}

} // namespace
