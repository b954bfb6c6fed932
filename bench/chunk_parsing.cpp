// Streams a multi-megabyte archive through the sector stream and the chunk parser to the receivers: the
// throughput of chunk parsing, file reads included (the file is in the page cache after the first pass).
#include "core/component/AbsClient.h"
#include "core/component/EngineReset.h"
#include "core/component/Ids.h"
#include "core/io/DeviceControl.h"
#include "core/io/Location.h"
#include "core/scope/ScopeMessages.h"
#include "core/stream/ChunkParser.h"
#include "core/stream/SampleReceiver.h"
#include "core/stream/ScopeReceiver.h"
#include "core/stream/TextureReceiver.h"
#include "tests/support/TempFolder.h"
#include "tools/archive/ArchiveWriter.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kImagesPerStream = 4;

// Counts the scope images reported.
class CountingManager : public CAbsClient {
public:
    uintptr_t Receive(IRVUnknown*, uint32_t message, uintptr_t, uintptr_t) override {
        images += message == ScopeReceiveDoneMessage ? 1 : 0;
        return 0;
    }
    int images = 0;
};

// One stream: scope images of 1 MiB, 256 x 256 textures and 64 KiB samples, about 5 MiB in all.
archive::ArchiveWriter BenchArchive() {
    archive::StreamBuilder stream;
    for (int i = 0; i < kImagesPerStream; ++i) {
        stream.AddScopeImage(archive::Bytes(1 << 20, static_cast<uint8_t>(i)));
        stream.AddTexture(static_cast<uint32_t>(i), 256, 256, std::vector<uint32_t>(256 * 256, 0x80402010u));
        stream.AddSample(static_cast<uint32_t>(i),
                         archive::WaveImage(1, 22050, std::vector<int16_t>(32768, 7)));
    }
    archive::ArchiveWriter writer;
    writer.Append(stream);
    return writer;
}

void ChunkParsing(benchmark::State& state) {
    testing_support::TempFolder folder;
    const archive::ArchiveWriter writer = BenchArchive();
    const size_t bytes = writer.Build().size();
    writer.WriteFile(folder.Path() / "Varn5.cd");
    ResetEngine();
    SetLocationFolder(folder.Path());

    CRVDeviceControl control(nullptr);
    control.Receive(nullptr, SystemStartMessage, 0, 0);
    IRVStreamDevice* stream = control.GetStreamDevice();
    IRVLocation* location = OpenLocation("Varn5.cd");
    CountingManager manager;
    CMediaChunkParser parser;
    CScopeReceiver scope(&manager);
    CTextureReceiver texture;
    CSampleReceiver sample;
    parser.AddReceiver(&scope);
    parser.AddReceiver(&texture);
    parser.AddReceiver(&sample);

    for (auto _ : state) {
        parser.Begin();
        scope.SetTarget(nullptr, 0);
        stream->StartStream(location, &parser, 0);
        while (stream->IsBusy()) {
            control.Receive(nullptr, UpdateMessage, 0, 0);
            parser.Update();
        }
        parser.Update();
        parser.Update();
        if (manager.images != kImagesPerStream) {
            state.SkipWithError("the archive was not received whole");
            break;
        }
        manager.images = 0;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    ResetEngine();
}

BENCHMARK(ChunkParsing)->Unit(benchmark::kMillisecond);

} // namespace
