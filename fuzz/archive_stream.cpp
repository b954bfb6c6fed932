// Arbitrary bytes as a data archive, streamed through the sector stream and the chunk parser to the texture,
// sample and scope receivers, for a bounded number of frames. Byte 0 gives the sector of a second stream
// started after the first; every following block of 64 bytes is the start of one 2048-byte sector (the
// rest of it zero), and a last short block ends the file inside its sector.
#include "core/component/AbsClient.h"
#include "core/component/EngineReset.h"
#include "core/component/Ids.h"
#include "core/io/DeviceControl.h"
#include "core/io/Location.h"
#include "core/scope/ScopeMessages.h"
#include "core/stream/ArchiveFormat.h"
#include "core/stream/ChunkParser.h"
#include "core/stream/SampleReceiver.h"
#include "core/stream/SampleSink.h"
#include "core/stream/ScopeImage.h"
#include "core/stream/ScopeReceiver.h"
#include "core/stream/TextureReceiver.h"
#include "core/stream/TextureUpload.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

constexpr size_t kBlockSize = 64;
constexpr int kMaxUpdates = 64;

// Reads every byte handed on, so that a wrong size shows as an overread under the sanitizers.
uint32_t Touch(const uint8_t* bytes, size_t size) {
    uint32_t sum = 0;
    for (size_t i = 0; i < size; ++i) {
        sum += bytes[i];
    }
    return sum;
}

class TouchingUpload : public ITextureUpload {
public:
    void UploadTexture(uint32_t, uint32_t width, uint32_t height, uint32_t, const uint8_t* texels,
                       uint32_t) override {
        sum += Touch(texels, static_cast<size_t>(width) * height * 4);
    }
    uint32_t sum = 0;
};

class TouchingSink : public ISampleSink {
public:
    void DropSample(uint32_t) override {}
    void AddSample(uint32_t, std::unique_ptr<uint8_t[]> image, uint32_t imageSize) override {
        sum += Touch(image.get(), imageSize);
    }
    uint32_t sum = 0;
};

class TouchingManager : public CAbsClient {
public:
    uintptr_t Receive(IRVUnknown*, uint32_t message, uintptr_t p1, uintptr_t) override {
        if (message == ScopeReceiveDoneMessage) {
            const auto* image = reinterpret_cast<const ScopeImage*>(p1);
            sum += Touch(image->data, image->size);
        }
        return 0;
    }
    uint32_t sum = 0;
};

const std::filesystem::path& Folder() {
    static const testing_support::TempFolder folder;
    return folder.Path();
}

std::vector<uint8_t> Expand(const uint8_t* data, size_t size) {
    std::vector<uint8_t> file;
    for (size_t offset = 0; offset < size; offset += kBlockSize) {
        const size_t block = std::min(kBlockSize, size - offset);
        const size_t start = file.size();
        file.resize(start + (block == kBlockSize ? kSectorSize : block));
        std::copy(data + offset, data + offset + block, file.begin() + static_cast<std::ptrdiff_t>(start));
    }
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    const std::vector<uint8_t> file = Expand(data + 1, size - 1);
    std::ofstream(Folder() / "Varn5.cd", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));

    ResetEngine();
    SetLocationFolder(Folder());
    TouchingUpload upload;
    TouchingSink sink;
    TouchingManager manager;
    SetTextureUpload(&upload);
    SetSampleSink(&sink);
    {
        CRVDeviceControl control(nullptr);
        control.Receive(nullptr, SystemStartMessage, 0, 0);
        IRVStreamDevice* stream = control.GetStreamDevice();
        IRVLocation* location = OpenLocation("VARN5.CD");
        CMediaChunkParser parser;
        CScopeReceiver scope(&manager);
        CTextureReceiver texture;
        CSampleReceiver sample;
        parser.AddReceiver(&scope);
        parser.AddReceiver(&texture);
        parser.AddReceiver(&sample);
        std::vector<uint8_t> target(4096);
        const uint32_t offsets[] = {0, static_cast<uint32_t>(data[0]) * kSectorSize};
        for (uint32_t offset : offsets) {
            parser.Begin();
            scope.SetTarget(offset ? target.data() : nullptr, static_cast<uint32_t>(target.size()));
            stream->StartStream(location, &parser, offset);
            for (int update = 0; update < kMaxUpdates && stream->IsBusy(); ++update) {
                control.Receive(nullptr, UpdateMessage, 0, 0);
                parser.Update();
            }
            stream->Stop();
            parser.Update();
            parser.Update();
        }
    }
    ResetEngine();
    return 0;
}
