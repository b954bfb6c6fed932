#pragma once

#include "core/component/Ids.h"
#include "core/io/DeviceControl.h"
#include "core/io/Location.h"
#include "core/stream/ArchiveFormat.h"
#include "tests/core/FreshEngine.h"
#include "tests/support/TempFolder.h"
#include "tools/archive/ArchiveWriter.h"

#include <cstring>
#include <string>
#include <vector>

// Each test gets a fresh engine, a temporary installation folder as the location folder and a
// started device control (no devices of its own) whose sector stream it drives with UpdateMessage.
class StreamFixture : public FreshEngine {
protected:
    StreamFixture() {
        SetLocationFolder(folder.Path());
        control.Receive(nullptr, SystemStartMessage, 0, 0);
    }

    void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) const {
        folder.Write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

    // Writes the file and opens it as a location.
    IRVLocation* Open(const std::string& name, const std::vector<uint8_t>& bytes) {
        WriteFile(name, bytes);
        IRVLocation* location = OpenLocation(name.c_str());
        EXPECT_NE(location, nullptr);
        return location;
    }

    IRVLocation* OpenArchive(const archive::ArchiveWriter& writer, const std::string& name = "Varn5.cd") {
        return Open(name, writer.Build());
    }

    IRVStreamDevice& Stream() { return *control.GetStreamDevice(); }
    void Update() { control.Receive(nullptr, UpdateMessage, 0, 0); }

    // Runs updates until the stream is idle; gives the number of updates, or limit + 1 when it never is.
    int RunUntilIdle(int limit = 1000) {
        for (int updates = 0; updates <= limit; ++updates) {
            if (Stream().IsIdle()) {
                return updates;
            }
            Update();
        }
        return limit + 1;
    }

    testing_support::TempFolder folder;
    CRVDeviceControl control{nullptr};
};

// A file of whole sectors (and extra bytes) in which every 32-bit word holds its own byte offset, XORed with
// the mark: the first word of a delivered sector tells which sector (and which version of the file) it is.
inline std::vector<uint8_t> PatternFile(uint32_t sectors, uint32_t extraBytes = 0, uint32_t mark = 0) {
    std::vector<uint8_t> bytes(static_cast<size_t>(sectors) * kSectorSize + extraBytes);
    for (size_t offset = 0; offset + 4 <= bytes.size(); offset += 4) {
        const uint32_t word = static_cast<uint32_t>(offset) ^ mark;
        std::memcpy(bytes.data() + offset, &word, 4);
    }
    return bytes;
}

// Records the first and last word read from every delivered sector (0 when the read is refused) and the
// read position the stream gives. Reads the whole sector unless told otherwise.
class SectorLog : public IRVStreamReceiver {
public:
    int32_t OnData(IRVStreamDevice* stream, uint32_t budget, uint32_t reserved) override {
        std::vector<uint32_t> words(wordsToRead ? wordsToRead : budget / 4);
        positions.push_back(stream->Read(words.data(), static_cast<uint32_t>(words.size())));
        firstWords.push_back(words.front());
        lastWords.push_back(words.back());
        budgets.push_back(budget);
        reserveds.push_back(reserved);
        return 1;
    }
    void Abort(IRVStreamDevice*) override { ++aborts; }

    uint32_t wordsToRead = 0;
    std::vector<uint32_t> positions;
    std::vector<uint32_t> firstWords;
    std::vector<uint32_t> lastWords;
    std::vector<uint32_t> budgets;
    std::vector<uint32_t> reserveds;
    int aborts = 0;
};
