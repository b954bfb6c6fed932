/*
 * Turns a line-based text description into an archive. Each line is cut into words and run as a
 * command against the reader's state: the stream being filled, its optional offset, and the scope
 * being filled inside it. A stream reaches the ArchiveWriter only when the next one begins or the
 * input ends, so Finish must be called after the last line. Errors are thrown as
 * std::runtime_error, and ReadDescription puts the line number in front of them.
 */
#include "tools/archive/ArchiveDescription.h"

#include "core/stream/ArchiveFormat.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace archive {
namespace {

class DescriptionReader {
public:
    explicit DescriptionReader(std::filesystem::path baseFolder) : baseFolder_(std::move(baseFolder)) {}

    void ReadLine(const std::string& line, ArchiveWriter& archive);
    void Finish(ArchiveWriter& archive);

private:
    void Command(const std::vector<std::string>& words, ArchiveWriter& archive);
    void RecordCommand(const std::vector<std::string>& words);
    void FinishStream(ArchiveWriter& archive);
    StreamBuilder& CurrentStream();
    Bytes ReadFile(const std::string& name) const;

    std::filesystem::path baseFolder_;
    // Empty until the first 'stream' command, and again once the stream has been handed to the
    // archive.
    std::optional<StreamBuilder> stream_;
    // Empty means that the stream is appended after those already in the archive.
    std::optional<uint32_t> streamOffset_;
    // Set between 'scope' and 'end'; while it is set, lines are read as records and not as
    // commands.
    std::optional<ScopeImageBuilder> scope_;
};

// The exception type matters: ReadDescription catches std::runtime_error to add the line number.
[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what);
}

// The count includes the command word itself, which the message leaves out. Words must not be
// empty.
void Expect(const std::vector<std::string>& words, size_t count) {
    if (words.size() != count) {
        Fail("'" + words[0] + "' takes " + std::to_string(count - 1) + " arguments");
    }
}

uint64_t Number(const std::string& word, uint64_t maximum) {
    size_t used = 0;
    uint64_t value = 0;
    try {
        // Base 0 takes the base from the prefix: "0x10" is 16 and "010" is 8.
        value = std::stoull(word, &used, 0);
    } catch (const std::exception&) {
        // No digits or a value too large for 64 bits ends here, and zero characters used then
        // fails the check below.
        used = 0;
    }
    // Comparing the used length refuses trailing text such as "12x". The minus sign needs its own
    // check because stoull accepts it and wraps the value round.
    if (used != word.size() || word.empty() || word[0] == '-' || value > maximum) {
        Fail("'" + word + "' is not a number up to " + std::to_string(maximum));
    }
    return value;
}

int16_t Short(const std::string& word) {
    if (!word.empty() && word[0] == '-') {
        // The magnitude may be 32768, one more than for positive numbers, so that -32768 can be
        // written. A second minus sign is refused by Number.
        return static_cast<int16_t>(-static_cast<int32_t>(Number(word.substr(1), 32768)));
    }
    return static_cast<int16_t>(Number(word, 32767));
}

uint32_t Word(const std::string& word) {
    return static_cast<uint32_t>(Number(word, UINT32_MAX));
}

void DescriptionReader::ReadLine(const std::string& line, ArchiveWriter& archive) {
    // Without a '#' find returns npos and the whole line is kept. Words are split at white space,
    // so file names cannot contain spaces.
    std::istringstream text(line.substr(0, line.find('#')));
    const std::vector<std::string> words{std::istream_iterator<std::string>(text), {}};
    if (!words.empty()) {
        Command(words, archive);
    }
}

void DescriptionReader::Command(const std::vector<std::string>& words, ArchiveWriter& archive) {
    const std::string& command = words[0];
    // Checked first, so an open scope has to be ended before 'stream' or another chunk command is
    // understood again.
    if (scope_) {
        RecordCommand(words);
    } else if (command == "stream") {
        if (words.size() > 2) {
            Fail("'stream' takes at most 1 argument");
        }
        // The previous stream has to be placed before the offset is replaced, since FinishStream
        // reads it. A placement error therefore carries the line number of the command that ended
        // the stream.
        FinishStream(archive);
        stream_.emplace();
        streamOffset_.reset();
        if (words.size() == 2) {
            streamOffset_ = Word(words[1]);
            // Testing the alignment here reports it on the line that holds the offset, before the
            // stream's chunks are read.
            if (*streamOffset_ % kSectorSize != 0) {
                Fail("stream offset is not on a sector boundary");
            }
        }
    } else if (command == "texture") {
        Expect(words, 5);
        StreamBuilder& stream = CurrentStream();
        const uint32_t id = Word(words[1]);
        const auto width = static_cast<uint16_t>(Number(words[2], UINT16_MAX));
        const auto height = static_cast<uint16_t>(Number(words[3], UINT16_MAX));
        const Bytes bytes = ReadFile(words[4]);
        // The cast makes the product size_t; two 16-bit values would otherwise be multiplied as
        // int, which 65535 x 65535 overflows.
        if (bytes.size() != static_cast<size_t>(width) * height * 4) {
            Fail("'" + words[4] + "' does not hold width x height RGBA texels");
        }
        std::vector<uint32_t> texels(bytes.size() / 4);
        for (size_t i = 0; i < texels.size(); ++i) {
            texels[i] = Texel(bytes[4 * i], bytes[4 * i + 1], bytes[4 * i + 2], bytes[4 * i + 3]);
        }
        stream.AddTexture(id, width, height, texels);
    } else if (command == "sample") {
        Expect(words, 3);
        CurrentStream().AddSample(Word(words[1]), ReadFile(words[2]));
    } else if (command == "image") {
        Expect(words, 2);
        CurrentStream().AddScopeImage(ReadFile(words[1]));
    } else if (command == "scope") {
        Expect(words, 2);
        // Called for its check alone: 'end' later uses the stream without testing that there is
        // one.
        CurrentStream();
        scope_.emplace(static_cast<uint16_t>(Number(words[1], UINT16_MAX)));
    } else {
        Fail("unknown command '" + command + "'");
    }
}

void DescriptionReader::RecordCommand(const std::vector<std::string>& words) {
    const std::string& command = words[0];
    if (command == "descriptor") {
        Expect(words, 5);
        scope_->AddRecord(ScopeDescriptorTypeId,
                          ScopeDescriptorRecord(Short(words[1]), Short(words[2]), words[3], Word(words[4])));
    } else if (command == "data") {
        Expect(words, 4);
        scope_->AddRecord(ScopeDataBlockTypeId,
                          ScopeDataBlockRecord(Word(words[1]), Short(words[2]), ReadFile(words[3])));
    } else if (command == "end") {
        Expect(words, 1);
        // The finished image joins the stream that was open at 'scope'; clearing the scope
        // afterwards returns the reader to normal commands.
        stream_->AddScopeImage(scope_->Build());
        scope_.reset();
    } else {
        Fail("unknown record '" + command + "' inside a scope");
    }
}

// The reference is good until FinishStream clears the stream.
StreamBuilder& DescriptionReader::CurrentStream() {
    if (!stream_) {
        Fail("a chunk before the first 'stream'");
    }
    return *stream_;
}

void DescriptionReader::FinishStream(ArchiveWriter& archive) {
    if (!stream_) {
        return;
    }
    try {
        if (streamOffset_) {
            archive.Place(*streamOffset_, *stream_);
        } else {
            archive.Append(*stream_);
        }
    } catch (const std::invalid_argument& error) {
        // std::invalid_argument is not a std::runtime_error, so without this translation a
        // misaligned or overlapping stream would pass ReadDescription's handler and lose its line
        // number.
        Fail(error.what());
    }
    stream_.reset();
}

// An open scope is refused because its image has not been added to the stream yet. Calling this
// without any stream does nothing.
void DescriptionReader::Finish(ArchiveWriter& archive) {
    if (scope_) {
        Fail("'scope' without 'end'");
    }
    FinishStream(archive);
}

Bytes DescriptionReader::ReadFile(const std::string& name) const {
    // Relative names start from the base folder; an absolute name is used as it is.
    std::ifstream file(baseFolder_ / name, std::ios::binary);
    if (!file) {
        Fail("cannot read '" + name + "'");
    }
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

} // namespace

ArchiveWriter ReadDescription(std::istream& description, const std::filesystem::path& baseFolder) {
    ArchiveWriter archive;
    DescriptionReader reader(baseFolder);
    std::string line;
    int number = 0;
    try {
        while (std::getline(description, line)) {
            ++number;
            reader.ReadLine(line, archive);
        }
        // Kept inside the try block so that errors found at the end are reported too, with the
        // number of the last line read.
        reader.Finish(archive);
    } catch (const std::runtime_error& error) {
        throw std::runtime_error("line " + std::to_string(number) + ": " + error.what());
    }
    return archive;
}

} // namespace archive
