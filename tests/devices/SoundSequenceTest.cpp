/*
 * Checks CSoundSequence, which plays a list of timed cues as its time advances. SequenceRecord
 * builds the bytes of a sequence, Linked stores them and links a sequence to them, and AdvanceTo
 * then starts the cues that have come due. Heard turns one mixed frame into a number whose bits
 * tell which of the three cue sounds are playing. A sequence has to be linked before its cues
 * count, and the record bytes are kept by the fixture while it is in use.
 */
#include "devices/sound/SoundSequence.h"
#include "platform/TraceSink.h"
#include "tests/devices/SoundFixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace sound_test;

// The reference picks a descriptor by order of creation: 0 to 2 are those made in SetUp, and the
// next one a test adds is 3.
struct CueFields {
    float time;
    uint32_t reference;
};

// A sequence record with its cues right after it; the owner links with the record as base.
std::vector<uint8_t> SequenceRecord(float rate, const std::vector<CueFields>& cues,
                                    std::optional<uint32_t> packed = std::nullopt) {
    archive::RecordBuilder record;
    record.U32(0xFFFFFFFF).F32(rate).I32(0).I32(77);
    // The upper 16 bits hold the cue count and the lower 16 the offset of the first cue, 20 being
    // the size of the five header words. Three cues give 0x00030014. A caller can pass its own
    // value to describe cues that the record does not hold.
    record.U32(packed.value_or(cues.empty() ? 0 : (static_cast<uint32_t>(cues.size()) << 16) | 20));
    for (const CueFields& cue : cues) {
        record.F32(cue.time).U32(cue.reference).Zeros(28).F32(0);
    }
    return record.GetBytes();
}

class SoundSequenceTest : public SoundTest {
protected:
    void SetUp() override {
        // The base fixture has to be set up first, since Load and Descriptor work on what it
        // prepares.
        SoundTest::SetUp();
        // Cue sounds 0, 1, 2 are heard as the bits 4, 2, 1 of the mixed level x 32.
        for (uint32_t id = 0; id < 3; ++id) {
            // The levels are 1/8, 1/16 and 1/32, so any mix of them has a sum of its own. With
            // 20000 frames no sound runs out during these tests, which pull only a few frames.
            Load(id, Constant(1.0f / static_cast<float>(8 << id), 20000));
            DescriptorFields fields;
            fields.sampleId = id;
            Descriptor(fields);
        }
    }

    std::unique_ptr<CSoundSequence> Linked(const std::vector<uint8_t>& record) {
        // The view is taken from the stored copy and not from the parameter, which is often a
        // temporary that is gone when the call ends.
        records.push_back(record);
        const ByteView base(records.back().data(), records.back().size());
        auto sequence = std::make_unique<CSoundSequence>(base);
        sequence->Link(base, &resolver, nullptr);
        return sequence;
    }

    // Each call pulls a frame and so moves the sounds on by one. Rounding removes small float
    // errors before the bits are compared.
    int Heard() { return static_cast<int>(std::lround(Pull(1)[0] * 32)); }
};

TEST_F(SoundSequenceTest, CuesPlayWhenTheirTimeIsReached) {
    // Stored in the owner's units, divided by the rate: 0.5, 1.0 and 1.5.
    std::unique_ptr<CSoundSequence> sequence = Linked(SequenceRecord(60, {{30, 0}, {60, 1}, {90, 2}}));
    EXPECT_EQ(sequence->GetCueCount(), 3);
    EXPECT_EQ(sequence->GetCursor(), 0);
    sequence->AdvanceTo(0.4999f);
    EXPECT_EQ(Heard(), 0);
    // A cue is due when the time equals its own: 30 / 60 is 0.5.
    sequence->AdvanceTo(0.5f);
    EXPECT_EQ(Heard(), 4);
    EXPECT_EQ(sequence->GetCursor(), 1);
    // One large step plays all cues passed on the way, so the bits 2 and 1 join the 4 that is
    // still sounding.
    sequence->AdvanceTo(10.0f);
    EXPECT_EQ(Heard(), 7);
    EXPECT_EQ(sequence->GetCursor(), 3);
    // Stopping also puts the cursor back to 0, so the sequence can be played again from its start.
    sequence->StopAll();
    EXPECT_EQ(Heard(), 0);
    EXPECT_EQ(sequence->GetCursor(), 0);
}

TEST_F(SoundSequenceTest, CuesPlayInArrayOrder) {
    std::unique_ptr<CSoundSequence> sequence = Linked(SequenceRecord(1, {{1.0f, 0}, {0.5f, 1}}));
    // The second cue is due at 0.5, but the first one waits until 1.0 and holds it back. At 1.0
    // both play, giving 4 + 2.
    sequence->AdvanceTo(0.6f);
    EXPECT_EQ(Heard(), 0);
    sequence->AdvanceTo(1.0f);
    EXPECT_EQ(Heard(), 6);
}

TEST_F(SoundSequenceTest, SeekMovesTheCursorWithoutPlaying) {
    std::unique_ptr<CSoundSequence> sequence = Linked(SequenceRecord(1, {{0.5f, 0}, {1.0f, 1}, {1.5f, 2}}));
    sequence->AdvanceTo(1.0f);
    sequence->StopAll();
    // Advancing to the same time again replays the first two cues, because StopAll has reset the
    // cursor.
    sequence->AdvanceTo(1.0f);
    EXPECT_EQ(Heard(), 6);
    sequence->StopAll();
    // Seek passes a cue whose time equals the target, so the cue at 1.0 is skipped and the cursor
    // stands at 2. The following advance to 1.6 then plays only the third cue.
    sequence->Seek(1.0f);
    EXPECT_EQ(sequence->GetCursor(), 2);
    EXPECT_EQ(Heard(), 0);
    sequence->AdvanceTo(1.6f);
    EXPECT_EQ(Heard(), 1);
    sequence->Seek(0.0f);
    EXPECT_EQ(sequence->GetCursor(), 0);
}

TEST_F(SoundSequenceTest, ScaleFrequencyMultipliesEachCuesBaseFrequency) {
    Load(10, Ramp(1000), 1, 22050);
    DescriptorFields fields;
    fields.sampleId = 10;
    fields.frequency = 22050.0f;
    Descriptor(fields);
    std::unique_ptr<CSoundSequence> sequence = Linked(SequenceRecord(1, {{0.0f, 3}}));
    // The factor is set before the cue starts and must still apply to it. The base of 22050
    // becomes 44100, at which the ramp moves one stored sample per output frame; unscaled it would
    // move half as fast.
    sequence->ScaleFrequency(2.0f);
    sequence->AdvanceTo(0.0f);
    const std::vector<float> out = Pull(4);
    for (size_t f = 0; f < 4; ++f) {
        // Output frames are interleaved stereo, so 2 * f is the left side of frame f.
        EXPECT_FLOAT_EQ(out[2 * f], f / 32768.0f) << f;
    }
}

TEST_F(SoundSequenceTest, CueWithoutADescriptorStaysSilent) {
    // The capture begins before linking, so it catches a message from linking as well as from
    // advancing.
    platform::TraceCapture trace;
    std::unique_ptr<CSoundSequence> sequence = Linked(SequenceRecord(1, {{0.0f, 0}, {0.0f, 50}, {0.0f, 2}}));
    sequence->AdvanceTo(0.0f);
    // The cue in the middle has no descriptor; the ones around it still play, giving 4 + 1.
    EXPECT_EQ(Heard(), 5);
    EXPECT_NE(trace.Text().find("CSoundSequence"), std::string::npos);
}

TEST_F(SoundSequenceTest, SequencesWithoutCuesAreInert) {
    // The last three linked records are inconsistent: a count of 5 with one cue present, an offset
    // of 65520, and 12 bytes where the header alone takes 20. Each must end up with no cues at
    // all, not with those that would fit.
    const struct {
        const char* name;
        std::vector<uint8_t> record;
        bool link;
    } cases[] = {
        {"no cues", SequenceRecord(1, {}), true},
        {"never linked", SequenceRecord(1, {{0.0f, 0}, {0.0f, 1}}), false},
        {"cues past the record", SequenceRecord(1, {{0.0f, 0}}, (5u << 16) | 20), true},
        {"cue offset past the record", SequenceRecord(1, {{0.0f, 0}}, (1u << 16) | 0xFFF0), true},
        {"record cut short", std::vector<uint8_t>(12, 0xFF), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        records.push_back(c.record);
        const ByteView base(records.back().data(), records.back().size());
        const float position[3] = {1, 2, 3};
        {
            CSoundSequence sequence(base);
            if (c.link) {
                sequence.Link(base, &resolver, position);
            }
            sequence.AdvanceTo(100.0f);
            sequence.Seek(50.0f);
            sequence.ScaleFrequency(2.0f);
            sequence.SetPosition(position);
            sequence.StopAll();
            sequence.AdvanceTo(100.0f);
            EXPECT_EQ(sequence.GetCueCount(), 0);
            EXPECT_EQ(Heard(), 0);
        }
        // The sequence has been destroyed by the end of the inner block, and channel 0 being free
        // shows that it took no channel and left none in use.
        EXPECT_EQ(sfx->FindFreeChannel(), 0);
    }
}

TEST_F(SoundSequenceTest, ZeroRateKeepsTheStoredTimesAndLinkingTwiceChangesNothing) {
    std::unique_ptr<CSoundSequence> sequence = Linked(SequenceRecord(0, {{2.0f, 0}}));
    // Linking the same record again must not add its cue a second time, and the cue must still
    // play at its stored time of 2.0, since a rate of 0 divides nothing.
    sequence->Link(ByteView(records.back().data(), records.back().size()), &resolver, nullptr);
    EXPECT_EQ(sequence->GetCueCount(), 1);
    sequence->AdvanceTo(1.9f);
    EXPECT_EQ(Heard(), 0);
    sequence->AdvanceTo(2.0f);
    EXPECT_EQ(Heard(), 4);
}

TEST_F(SoundSequenceTest, DestroyingTheSequenceStopsItsSounds) {
    std::unique_ptr<CSoundSequence> sequence = Linked(SequenceRecord(1, {{0.0f, 0}, {0.0f, 1}}));
    sequence->AdvanceTo(0.0f);
    EXPECT_EQ(Heard(), 6);
    sequence.reset();
    EXPECT_EQ(Heard(), 0);
    // The channels are given back as well as silenced, so the first one is free again.
    EXPECT_EQ(sfx->FindFreeChannel(), 0);
}

} // namespace
