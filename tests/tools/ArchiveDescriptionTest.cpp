/*
 * Checks the text form of an archive in two ways. A description that uses the various commands
 * must build the same bytes as an archive put together by hand with the writer classes, and faulty
 * descriptions must fail with an exact message and line number. Both tests read through the
 * fixture, whose scratch folder supplies the files that the descriptions name.
 */
#include "tools/archive/ArchiveDescription.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

namespace {

using archive::ArchiveWriter;
using archive::Bytes;
using archive::StreamBuilder;

class ArchiveDescription : public ::testing::Test {
protected:
    ArchiveDescription() {
        // Eight bytes make two RGBA texels, enough for a 2 x 1 texture; the error cases rely on
        // this size too.
        folder.Write("tex.rgba", std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8));
        folder.Write("s.wav", "RIFFwave");
        folder.Write("image.bin", std::string(40, 'i'));
        folder.Write("block.bin", "abc");
    }

    ArchiveWriter Read(const std::string& text) {
        std::istringstream description(text);
        return archive::ReadDescription(description, folder.Path());
    }

    testing_support::TempFolder folder;
};

TEST_F(ArchiveDescription, DescribesTheSameArchiveAsTheWriter) {
    // Comments, indentation, a blank line, and decimal, hexadecimal and negative numbers are mixed
    // in on purpose, as none of them may alter the result.
    const ArchiveWriter described = Read("# the root\n"
                                         "stream\n"
                                         "  texture 5 2 1 tex.rgba   # two texels\n"
                                         "  sample 0x20 s.wav\n"
                                         "\n"
                                         "stream 0x10000\n"
                                         "  image image.bin\n"
                                         "  scope 7\n"
                                         "    descriptor -1 3 Level1.cd 0x20000\n"
                                         "    data 9 -2 block.bin\n"
                                         "  end\n");

    archive::ScopeImageBuilder scope(7);
    scope.AddRecord(ScopeDescriptorTypeId, archive::ScopeDescriptorRecord(-1, 3, "Level1.cd", 0x20000));
    const Bytes block{'a', 'b', 'c'};
    scope.AddRecord(ScopeDataBlockTypeId, archive::ScopeDataBlockRecord(9, -2, block));
    ArchiveWriter expected;
    // A stream without an offset matches Append; the one with 0x10000 matches Place below.
    expected.Append(StreamBuilder()
                        .AddTexture(5, 2, 1, {archive::Texel(1, 2, 3, 4), archive::Texel(5, 6, 7, 8)})
                        .AddSample(0x20, Bytes{'R', 'I', 'F', 'F', 'w', 'a', 'v', 'e'}));
    // The order counts: the raw image comes before the scope, as in the description.
    expected.Place(0x10000, StreamBuilder().AddScopeImage(Bytes(40, 'i')).AddScopeImage(scope.Build()));
    EXPECT_EQ(described.Build(), expected.Build());
}

TEST_F(ArchiveDescription, ErrorsNameTheirLine) {
    // Each text holds one fault. For example, a 3 x 1 texture needs 12 bytes but tex.rgba has 8,
    // and 70000 exceeds the 65535 limit for a width.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"texture 1 1 1 tex.rgba\n", "line 1: a chunk before the first 'stream'"},
        {"stream\nimage\n", "line 2: 'image' takes 1 arguments"},
        {"stream\nimage nothing.bin\n", "line 2: cannot read 'nothing.bin'"},
        {"stream\ntexture 1 3 1 tex.rgba\n", "line 2: 'tex.rgba' does not hold width x height RGBA texels"},
        {"stream\ntexture 1 70000 1 tex.rgba\n", "line 2: '70000' is not a number up to 65535"},
        {"stream\nsample x s.wav\n", "line 2: 'x' is not a number up to 4294967295"},
        {"stream\nscope 1\nimage image.bin\n", "line 3: unknown record 'image' inside a scope"},
        {"stream\nscope 1\n", "line 2: 'scope' without 'end'"},
        {"stream 100\nimage image.bin\n", "line 1: stream offset is not on a sector boundary"},
        {"stream\nmesh 1\n", "line 2: unknown command 'mesh'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            Read(c.text);
            // Reached only when Read accepts the text; the failure isn't fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), c.error);
        }
    }
}

} // namespace
