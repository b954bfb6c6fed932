/*
 * Checks characters, which pose a set of parts and draw a visual for each part that has one, and
 * the wrapper that passes drawing on to another visual. Most tests describe a character as data,
 * encode it into a scope image, load that and take the built object out by entry index. Recording
 * visuals in the image append their draws to the fixture's drawn list, which the tests then read.
 * Posing and drawing are separate steps on a character: the phase and the current set have to be
 * chosen before posing, and DrawParts follows. The tests of bad records read the trace for the
 * reason of the refusal.
 */
#include "tests/graphics/VisualFixture.h"

#include "graphics/character/CharacterVisual.h"
#include "graphics/character/VisualInstanceWrapper.h"
#include "platform/TraceSink.h"
#include "tools/archive/AnimationRecords.h"
#include "tools/archive/CharacterRecords.h"

#include <gmock/gmock.h>

using namespace visuals_test;
using ::testing::HasSubstr;

namespace {

// Entries of the character images: 1 and 2 are recording visuals (ids 1 and 2), 3 a path transformation
// from (0, 0, 0) to (0, 0, 10), 4 the character visual.
constexpr uint16_t kVisualA = 1;
constexpr uint16_t kVisualB = 2;
constexpr uint16_t kPath = 3;
constexpr uint16_t kCharacter = 4;

// The quarter turn is about z, the direction of the path, so it leaves the path's movement along z
// as it is and the expected positions stay simple sums.
ObjectTransform Placement(float x, float y, float z) {
    ObjectTransform placement;
    placement.position = {x, y, z};
    placement.rotation.SetRotationYXZ(0.0f, 0.0f, 0.25f);
    return placement;
}

// Two parts: part 0 moved by the path and drawn by visual A, part 1 unmoved and drawn by visual B (with a
// box); set 1 swaps the visuals and loops; set 2 is absent.
archive::CharacterData TwoParts() {
    archive::CharacterData character;
    character.partCount = 2;
    character.phase = 0.5f;
    archive::PartSetData walk;
    walk.duration = 2.0f;
    walk.vector = {1, 2, 3};
    walk.box = {{-1, -1, -1}, {1, 1, 1}};
    walk.parts = {{{kPath}, {kVisualA}, 0x1, 0x10, std::nullopt},
                  {{}, {kVisualB}, 0x2, 0x20, archive::Box{{0, 0, 0}, {5, 5, 5}}}};
    // Copies the first set, so the vector and the box are the same in both and a difference
    // between the sets comes from the flags, duration and parts below.
    archive::PartSetData run = walk;
    run.flags = 1;
    run.duration = 4.0f;
    // Part 1 has neither a transformation nor a visual in this set, which gives the tests a part
    // that is posed but not drawn.
    run.parts = {{{kPath}, {kVisualB}, 0x4, 0x40, std::nullopt}, {{}, {}, 0x8, 0x80, std::nullopt}};
    archive::PartSetData absent;
    // An absent set still takes an index: the character counts three sets, and set 2 can be made
    // current.
    absent.present = false;
    character.sets = {walk, run, absent};
    return character;
}

class CharacterTest : public VisualFixture {
protected:
    // The order of the records fixes their entry indices, and the parts refer to each other's
    // entries by number. A record put in before the character would shift kVisualA to kCharacter,
    // so add new ones at the end, where they start at entry 5.
    archive::ScopeImageBuilder Image(const archive::CharacterData& character) {
        archive::ScopeImageBuilder image(kScopeId);
        image.AddRecord(TransformationTypeId, archive::TransformationRecord({}));
        image.AddRecord(RecordingVisual::kTypeCode, RecordingVisualRecord(1));
        image.AddRecord(RecordingVisual::kTypeCode, RecordingVisualRecord(2));
        image.AddRecord(TransformPosTypeId,
                        archive::TransformPosRecord({}, {{{0, 0, 0}, {0, 0, 10}}, false}));
        image.AddRecord(CharacterVisualTypeId, archive::CharacterVisualRecord(character));
        return image;
    }

    CCharacterVisual* LoadCharacter(const archive::CharacterData& character) {
        return Entry<CCharacterVisual>(Load(Image(character)), kCharacter);
    }
};

} // namespace

TEST_F(CharacterTest, DrawPosesEachPartAtThePlacementAndDrawsItsVisual) {
    CCharacterVisual* visual = LoadCharacter(TwoParts());
    ASSERT_NE(visual, nullptr);
    EXPECT_EQ(visual->GetTypeCode(), 0);
    const ObjectTransform placement = Placement(100, 0, 0);
    // The arguments 9 and 0.9 differ from what the parts are expected to receive, 0 and the
    // character's 0.5, so passing them on would show.
    visual->Draw(placement, 9, 0.9f);

    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].id, 1);
    EXPECT_EQ(drawn[0].a, 0);
    EXPECT_EQ(drawn[0].phase, 0.5f); // the character's own phase
    EXPECT_NEAR(drawn[0].placement.position.x, 100.0f, 1e-4f);
    EXPECT_NEAR(drawn[0].placement.position.z, 5.0f, 1e-4f); // halfway along the path
    EXPECT_EQ(drawn[1].id, 2);
    EXPECT_EQ(std::memcmp(&drawn[1].placement, &placement, sizeof placement), 0); // no transformation
}

TEST_F(CharacterTest, PoseAtOffsetMovesAnimatedPartsAndPlacesTheOthersUnrotated) {
    CCharacterVisual* visual = LoadCharacter(TwoParts());
    ASSERT_NE(visual, nullptr);
    ICharacter* character = visual->GetCharacter();
    // Phase 1 is the end of the path and does not wrap to its start: z is 10 from the path plus 3
    // from the offset, 13, where a wrapped phase would give 3.
    character->SetPhase(1.0f);
    character->PoseAtOffset({1, 2, 3});
    EXPECT_NEAR(character->GetPartPose(0)->position.z, 13.0f, 1e-4f);
    const ObjectTransform* still = character->GetPartPose(1);
    EXPECT_EQ(still->position.x, 1.0f);
    // With no transformation the part gets the offset as its position and an identity rotation;
    // the 1s on the diagonal show that the matrix is filled in.
    EXPECT_EQ(still->rotation.m[0], 1.0f);
    EXPECT_EQ(still->rotation.m[4], 1.0f);
}

TEST_F(CharacterTest, PartSetsChooseBoxesDurationAndVisuals) {
    CCharacterVisual* visual = LoadCharacter(TwoParts());
    ASSERT_NE(visual, nullptr);
    ICharacter* character = visual->GetCharacter();
    CCharacter& object = visual->GetCharacterObject();
    EXPECT_EQ(object.GetPartSetCount(), 3);
    EXPECT_EQ(character->GetPartCount(), 2);
    EXPECT_EQ(character->GetDuration(), 2.0f);
    EXPECT_EQ(character->IsLooping(), 0);
    EXPECT_EQ(character->GetSetVector()->y, 2.0f);
    EXPECT_EQ(character->GetSetBox()->max.x, 1.0f);
    EXPECT_EQ(character->GetPartBox(0), nullptr);
    ASSERT_NE(character->GetPartBox(1), nullptr);
    EXPECT_EQ(character->GetPartBox(1)->max.z, 5.0f);
    EXPECT_EQ(object.GetPartBitsLow(1), 0x2u);
    EXPECT_EQ(object.GetPartBitsHigh(1), 0x20u);

    // Valid indices run from 0 to 2, so these are the nearest values outside at either end. Such a
    // call is ignored and leaves set 0 current.
    for (int32_t ignored : {-1, 3}) {
        character->SetCurrentSet(ignored);
        EXPECT_EQ(character->GetCurrentSet(), 0);
    }
    character->SetCurrentSet(1);
    EXPECT_EQ(character->GetCurrentSet(), 1);
    EXPECT_EQ(character->GetDuration(), 4.0f);
    EXPECT_EQ(character->IsLooping(), 1);
    EXPECT_EQ(character->GetPartVisual(1), nullptr);
    character->PoseAtPlacement(Placement(0, 0, 0));
    character->DrawParts();
    ASSERT_EQ(drawn.size(), 1u); // part 1 has no visual in this set but is still posed
    EXPECT_EQ(drawn[0].id, 2);

    // The absent set has no parts: nothing is posed or drawn, and nothing is read past its record.
    character->SetCurrentSet(2);
    // The list still holds the draw made in set 1, which would hide whether the absent set draws
    // something.
    drawn.clear();
    character->DrawParts();
    EXPECT_TRUE(drawn.empty());
    EXPECT_EQ(character->GetPartBox(1), nullptr);
}

TEST_F(CharacterTest, PartIndicesOutsideThePartsAreRefused) {
    CCharacterVisual* visual = LoadCharacter(TwoParts());
    ASSERT_NE(visual, nullptr);
    ICharacter* character = visual->GetCharacter();
    CCharacter& object = visual->GetCharacterObject();
    // An index outside the parts falls back to the number of the current set, used as a part
    // index: with set 0 current, -5 gives the pose of part 0, and with set 1, 7 gives that of part
    // 1.
    EXPECT_EQ(character->GetPartPose(-5), character->GetPartPose(0)); // the current set's index instead
    character->SetCurrentSet(1);
    EXPECT_EQ(character->GetPartPose(7), character->GetPartPose(1));
    character->SetCurrentSet(2);
    // With set 2 current the fallback gives index 2 as well, which is past the two parts, so there
    // is no pose to return.
    EXPECT_EQ(character->GetPartPose(2), nullptr);
    // The absent set 2 is still current here. The 3 from SetPartVisual equals the number of sets
    // and comes back even for a refused part, so it does not tell whether anything changed.
    for (int32_t part : {-1, 2, 1000}) {
        EXPECT_EQ(character->GetPartBox(part), nullptr);
        EXPECT_EQ(character->GetPartVisual(part), nullptr);
        EXPECT_EQ(object.GetPartBitsLow(part), 0u);
        EXPECT_EQ(character->SetPartVisual(part, nullptr), 3);
    }
}

TEST_F(CharacterTest, SetPartVisualChangesThePartInEverySet) {
    ResourceList& list = Load(Image(TwoParts()));
    CCharacterVisual* visual = Entry<CCharacterVisual>(list, kCharacter);
    ASSERT_NE(visual, nullptr);
    ICharacter* character = visual->GetCharacter();
    // Visual A has id 1, while part 1 starts with visual B in set 0 and with none in set 1, so the
    // change is visible in both sets after a single call.
    auto* replacement = Entry<RecordingVisual>(list, kVisualA);
    EXPECT_EQ(character->SetPartVisual(1, replacement), 3);
    for (int32_t set : {0, 1}) {
        SCOPED_TRACE(set);
        character->SetCurrentSet(set);
        EXPECT_EQ(character->GetPartVisual(1), replacement);
        drawn.clear();
        character->DrawParts();
        ASSERT_FALSE(drawn.empty());
        // Parts are drawn in index order, so the last draw belongs to part 1. In set 1 the draw
        // before it is visual B from part 0.
        EXPECT_EQ(drawn.back().id, 1);
    }
}

TEST_F(CharacterTest, PartBitsChangeInEveryPartOfEverySet) {
    CCharacterVisual* visual = LoadCharacter(TwoParts());
    ASSERT_NE(visual, nullptr);
    CCharacter& character = visual->GetCharacterObject();
    // The four changes are made with set 0 current, yet set 1 is expected to show them too.
    // Removing a bit that a part lacks leaves the part as it was.
    EXPECT_EQ(character.AddPartBitsLow(0x100), 3);
    EXPECT_EQ(character.AddPartBitsHigh(0x200), 3);
    EXPECT_EQ(character.RemovePartBitsLow(0x2), 3);
    EXPECT_EQ(character.RemovePartBitsHigh(0x10), 3);
    EXPECT_EQ(character.GetPartBitsLow(0), 0x101u);
    // Part 1 starts at 0x2: adding 0x100 gives 0x102, and removing 0x2 leaves 0x100.
    EXPECT_EQ(character.GetPartBitsLow(1), 0x100u);
    EXPECT_EQ(character.GetPartBitsHigh(0), 0x200u);
    character.SetCurrentSet(1);
    // In set 1 the same part starts at 0x8 and 0x80, which become 0x108 and 0x280, since the
    // removed bits were not set there.
    EXPECT_EQ(character.GetPartBitsLow(1), 0x108u);
    EXPECT_EQ(character.GetPartBitsHigh(1), 0x280u);
}

TEST_F(CharacterTest, GameObjectsBuildCharactersFromASubViewAtAnyOffset) {
    archive::RecordBuilder record;
    // Puts 41 bytes before the character, a length that is not a multiple of four, so that reading
    // it cannot lean on the start of the record or on its alignment.
    record.U32(0).Zeros(37);
    const size_t offset = archive::AppendCharacter(record, TwoParts());
    archive::ScopeImageBuilder image = Image(TwoParts());
    image.AddRecord(0x7FFF, record);
    ResourceList& list = Load(image);
    // Image adds entries 0 to 4, so the record added here is entry 5. It is read as raw bytes, and
    // the character is bound by hand from the offset within it.
    const ByteView stored = list.GetSlot(5)->record;

    CCharacter character;
    std::string error;
    ObjectArena arena;
    ASSERT_TRUE(character.Bind(stored.From(offset), arena, error)) << error;
    // The parts name their visuals and path by entry, so they have to be linked through the proxy
    // of the image just loaded before posing and drawing can reach them.
    character.Link(images.back()->proxy.get());
    character.PoseAtPlacement(Placement(0, 50, 0));
    character.DrawParts();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_NEAR(drawn[0].placement.position.y, 50.0f, 1e-4f);
}

TEST_F(CharacterTest, CharacterAmongItsOwnPartsDrawsOnce) {
    archive::CharacterData self = TwoParts();
    // Part 1 now draws the character that owns it. Without a stop on re-entry that would recurse
    // without end; the inner draw must do nothing, which leaves visual A's single draw.
    self.sets[0].parts[1].visual = {kCharacter};
    CCharacterVisual* visual = LoadCharacter(self);
    ASSERT_NE(visual, nullptr);
    visual->Draw(Placement(0, 0, 0), 0, 0.0f);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].id, 1);
}

TEST_F(CharacterTest, BadRecordsAreNotBuilt) {
    // Starts from a fresh valid character for every case, so that the one change made is the
    // reason for the refusal.
    const auto with = [](auto change) {
        archive::CharacterData character = TwoParts();
        change(character);
        return archive::CharacterVisualRecord(character);
    };
    archive::RecordBuilder hugePartCount = archive::CharacterVisualRecord(TwoParts());
    // The character starts 12 bytes into the record, and its part count is 12 bytes further on. At
    // 32 bytes a part, 0x10000000 parts take 2^33 bytes, which is 0 in 32-bit arithmetic, so a
    // size check done in 32 bits would let this count through.
    hugePartCount.SetU32(12 + 12, 0x10000000);
    archive::RecordBuilder characterOutside;
    // The third word is the offset of the character, here far beyond the end of this 12-byte
    // record.
    characterOutside.U32(0).U32(0).U32(4000);

    const struct {
        const char* name;
        archive::RecordBuilder record;
        const char* reason;
    } cases[] = {
        {"no part sets", with([](archive::CharacterData& c) { c.sets.clear(); }), "count out of range"},
        {"current set past the sets", with([](archive::CharacterData& c) { c.currentSet = 3; }),
         "current part set"},
        {"negative current set", with([](archive::CharacterData& c) { c.currentSet = -1; }),
         "current part set"},
        {"part count past the image", hugePartCount, "tables outside"},
        {"character outside the image", characterOutside, "character record outside"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        archive::ScopeImageBuilder image(kScopeId);
        image.AddRecord(CharacterVisualTypeId, c.record);
        // The capture has to be in place before Load, because the reason is traced while the
        // record is being refused. Load still returns the list, with the slot left unconstructed.
        platform::TraceCapture trace;
        ResourceList& list = Load(image);
        EXPECT_FALSE(list.GetSlot(0)->IsConstructed());
        EXPECT_THAT(trace.Text(), HasSubstr("entry 0: character"));
        EXPECT_THAT(trace.Text(), HasSubstr(c.reason));
    }
}

TEST_F(CharacterTest, PartBoxOffsetOutsideTheImageIsRefused) {
    archive::RecordBuilder record = archive::CharacterVisualRecord(TwoParts());
    // The first part of the first set: its box offset is its last word.
    const std::vector<uint8_t>& bytes = record.GetBytes();
    // Follows the stored offsets to the part. The offset of the set table counts from the start of
    // the character, at byte 12, while that of the part array, 52 bytes into the set, counts from
    // the set itself, so the write below adds both.
    uint32_t setTable = 0, partArray = 0;
    std::memcpy(&setTable, bytes.data() + 12 + 16, 4);
    std::memcpy(&partArray, bytes.data() + 12 + setTable + 52, 4);
    record.SetU32(12 + setTable + partArray + 28, 0x00FFFFFF);
    archive::ScopeImageBuilder image(kScopeId);
    image.AddRecord(CharacterVisualTypeId, record);
    platform::TraceCapture trace;
    EXPECT_FALSE(Load(image).GetSlot(0)->IsConstructed());
    EXPECT_THAT(trace.Text(), HasSubstr("part box outside"));
}

TEST_F(CharacterTest, WrapperDrawsThroughItsInstance) {
    archive::ScopeImageBuilder image(kScopeId);
    image.AddRecord(TransformationTypeId, archive::TransformationRecord({}));
    image.AddRecord(RecordingVisual::kTypeCode, RecordingVisualRecord(5));
    // This wrapper, entry 2, refers to the visual at entry 1; the next one, entry 3, refers to
    // nothing and must draw nothing without failing.
    image.AddRecord(VisualInstanceWrapperTypeId, archive::VisualInstanceWrapperRecord({1}));
    image.AddRecord(VisualInstanceWrapperTypeId, archive::VisualInstanceWrapperRecord({}));
    ResourceList& list = Load(image);
    auto* wrapper = Entry<CVisualInstanceWrapper>(list, 2);
    auto* empty = Entry<CVisualInstanceWrapper>(list, 3);
    ASSERT_NE(wrapper, nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(wrapper->GetInstance(), Entry<RecordingVisual>(list, 1));
    wrapper->Draw(Placement(1, 2, 3), 4, 0.5f);
    empty->Draw(Placement(1, 2, 3), 4, 0.5f);
    EXPECT_EQ(empty->GetInstance(), nullptr);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].id, 5);
    // Unlike a character, the wrapper passes the arguments of Draw on unchanged, so the 4 and the
    // 0.5 arrive as given.
    EXPECT_EQ(drawn[0].a, 4);
    EXPECT_EQ(drawn[0].phase, 0.5f);
}
