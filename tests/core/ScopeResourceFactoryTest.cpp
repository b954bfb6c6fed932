/*
 * Tests how CResourceFactory turns descriptor and data block records into objects. A test wraps
 * one record in a small image, Load reads the image's resource table, and Construct passes an
 * entry to the factory, then links and keeps whatever came out. Load has to run first, because
 * Construct takes both the slot and the arena from the loaded list. The factory's answer and the
 * built object are separate results: a damaged record of a known type gives 1 and no object, while
 * an unknown type gives 0.
 */
#include "core/scope/ScopeResourceFactory.h"
#include "core/scope/ScopeDataBlock.h"
#include "core/scope/ScopeDescriptor.h"
#include "platform/TraceSink.h"
#include "tests/core/ScopeFixture.h"
#include "tools/archive/ScopeRecords.h"

#include <gtest/gtest.h>

#include <memory>

namespace scope_test {
namespace {

// Builds the entries of one image with the scope library's factory, as the resource manager would.
class ScopeFactory : public ScopeEngine {
protected:
    // Loads the image's resource table, whose entries Construct then offers to the factory.
    void Load(const Bytes& bytes) {
        // The bytes are kept in the fixture because the view made here points into them, and a
        // built data block points into its slot's record instead of holding a copy.
        image = bytes;
        const ByteView view(image.data(), image.size());
        std::string error;
        // ASSERT_TRUE returns from the function it stands in, so Load has to return void.
        ASSERT_TRUE(list.Load(view, view.U32(12), error)) << error;
    }

    // The index must name an existing slot, as the pointer from GetSlot is dereferenced unchecked.
    // Callers set built to null beforehand and read it afterwards to tell a refusal from a
    // success.
    int32_t Construct(size_t index, CResourceObject*& built) {
        const ResourceSlot& slot = *list.GetSlot(index);
        const ResourceConstruction c{slot.record,
                                     slot.typeCode,
                                     nullptr,
                                     nullptr,
                                     0,
                                     MakeResourceKey(0x31, static_cast<uint32_t>(index)),
                                     &list.Arena()};
        const int32_t known = factory.Construct(c, built);
        if (built) {
            // Link gets the same construction data as the factory did, and runs only if there is
            // an object.
            built->Link(c);
            owned.emplace_back(built);
        }
        return known;
    }

    // Runs the destructor without freeing memory. The factory is handed the list's arena to build
    // in, so the default delete of unique_ptr would be wrong here.
    struct Destroy {
        void operator()(CResourceObject* object) const { std::destroy_at(object); }
    };

    Bytes image;
    ResourceList list;
    CResourceFactory factory;
    // Declared last so that it is destroyed first: the objects end while the arena in list and the
    // bytes in image still exist.
    std::vector<std::unique_ptr<CResourceObject, Destroy>> owned;
};

// A scope image whose one entry has the record given.
Bytes OneRecordImage(int16_t type, const Bytes& record) {
    archive::ScopeImageBuilder builder(0x31);
    // Raw passes the record's bytes on as they are, which lets the tests put cut or damaged
    // records into an otherwise regular image.
    builder.AddRecord(type, archive::RecordBuilder().Raw(record));
    return builder.Build();
}

TEST_F(ScopeFactory, BuildsADescriptorAndOpensItsLocation) {
    folder.Write("Level1.cd", "data");
    Load(OneRecordImage(ScopeDescriptorTypeId,
                        archive::ScopeDescriptorRecord(7, -3, "level1.CD", 0x18000).GetBytes()));
    CResourceObject* built = nullptr;
    EXPECT_EQ(Construct(0, built), 1);
    auto* descriptor = dynamic_cast<CScopeDescriptor*>(built);
    ASSERT_NE(descriptor, nullptr);
    EXPECT_EQ(descriptor->GetShort1(), 7);
    EXPECT_EQ(descriptor->GetShort2(), -3);
    EXPECT_EQ(descriptor->GetScopeId(), 0x18000u);
    // The descriptor keeps the spelling of the record, while the location reports its name in
    // capitals. The file, the record and the OpenLocation call below spell the name differently in
    // case, yet they lead to one location object.
    EXPECT_EQ(descriptor->GetName(), "level1.CD");
    ASSERT_NE(descriptor->GetLocation(), nullptr);
    EXPECT_STREQ(descriptor->GetLocation()->GetName(), "LEVEL1.CD");
    EXPECT_EQ(descriptor->GetLocation(), OpenLocation("Level1.cd")) << "the shared location of the name";
}

TEST_F(ScopeFactory, ADescriptorOfAMissingFileOrAnOverlongNameHasNoLocation) {
    const std::string longName(200, 'A');
    // The file carries the first 100 of the name's 200 characters, so a lookup that cut the name
    // to that length would find a file and fail the test.
    folder.Write(longName.substr(0, 100), "data");
    for (const std::string& name : {std::string("Missing.cd"), longName}) {
        Load(OneRecordImage(ScopeDescriptorTypeId, archive::ScopeDescriptorRecord(0, 0, name, 0).GetBytes()));
        CResourceObject* built = nullptr;
        // Having no location is not a refusal: the object is still built and keeps its full name.
        EXPECT_EQ(Construct(0, built), 1);
        auto* descriptor = dynamic_cast<CScopeDescriptor*>(built);
        ASSERT_NE(descriptor, nullptr) << name;
        EXPECT_EQ(descriptor->GetName(), name);
        EXPECT_EQ(descriptor->GetLocation(), nullptr) << name;
    }
}

TEST_F(ScopeFactory, RefusesDescriptorsAndBlocksThatDoNotFitTheImage) {
    struct Case {
        const char* name;
        int16_t type;
        Bytes record;
    };
    // The fields before the text take 4 + 2 + 2 + 4 + 4 + 4 + 4 = 24 bytes, and the fifth field
    // holds 24, so the name starts right behind them at "ABCD", with no zero after it.
    Bytes unterminated =
        archive::RecordBuilder().U32(0).I16(0).I16(0).U32(0).U32(24).U32(0).U32(0).Text("ABCD").GetBytes();
    // The short records stop inside the fixed fields: 20 of a descriptor's 24 bytes, and 8 of a
    // data block's 4 + 2 + 2 + 4 = 12. The offsets of 0x10000 lie far beyond these small images.
    const Case cases[] = {
        {"descriptor record cut short", ScopeDescriptorTypeId, Bytes(20, 0)},
        {"descriptor name past the image", ScopeDescriptorTypeId,
         archive::RecordBuilder().U32(0).I16(0).I16(0).U32(0).U32(0x10000).U32(0).U32(0).GetBytes()},
        {"descriptor name without terminator", ScopeDescriptorTypeId, unterminated},
        {"data block cut short", ScopeDataBlockTypeId, Bytes(8, 0)},
        {"data block data past the image", ScopeDataBlockTypeId,
         archive::RecordBuilder().U32(0).I16(0).U16(0).U32(0x10000).GetBytes()},
    };
    for (const Case& c : cases) {
        Bytes bytes = OneRecordImage(c.type, c.record);
        // Cut the image right after the record so nothing beyond it can end a name or hold data.
        archive::ScopeImageBuilder probe(0x31);
        // An image with an empty record has the size of everything except the record, so adding
        // the record's own size gives the length to cut to.
        probe.AddRecord(c.type, archive::RecordBuilder());
        bytes.resize(probe.Build().size() + c.record.size());
        Load(bytes);
        // The capture starts after Load, so the text searched below comes from the construction
        // alone.
        platform::TraceCapture trace;
        CResourceObject* built = nullptr;
        EXPECT_EQ(Construct(0, built), 1) << c.name;
        EXPECT_EQ(built, nullptr) << c.name;
        EXPECT_NE(trace.Text().find("scope 0x0031 entry 0"), std::string::npos)
            << c.name << ": " << trace.Text();
    }
}

TEST_F(ScopeFactory, BuildsADataBlockOverItsData) {
    const uint8_t data[] = {1, 2, 3, 4, 5, 6, 7, 8};
    Load(OneRecordImage(ScopeDataBlockTypeId, archive::ScopeDataBlockRecord(0xC0FFEE, -9, data).GetBytes()));
    CResourceObject* built = nullptr;
    EXPECT_EQ(Construct(0, built), 1);
    auto* block = dynamic_cast<ScopeDataBlock*>(built);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetFirstWord(), 0xC0FFEEu);
    EXPECT_EQ(block->GetKind(), -9);
    // Only a lower bound is checked, so the block's view may run on past the eight bytes.
    ASSERT_GE(block->GetData().size(), sizeof(data));
    // The block refers to the image itself: its data begins behind the 12 bytes of fixed fields in
    // the record.
    EXPECT_EQ(block->GetData().data(), list.GetSlot(0)->record.data() + 12);
    // Bytes 4 to 7 are 5, 6, 7 and 8; read with the lowest byte first they give 0x08070605.
    EXPECT_EQ(block->GetData().U32(4), 0x08070605u);
}

TEST_F(ScopeFactory, LeavesOtherTypesToOtherFactories) {
    Load(OneRecordImage(4002, Bytes(24, 0)));
    CResourceObject* built = nullptr;
    // Zero means that the type is not this factory's, unlike the refusals above, which answer 1
    // without an object.
    EXPECT_EQ(Construct(0, built), 0);
    EXPECT_EQ(built, nullptr);
}

} // namespace
} // namespace scope_test
