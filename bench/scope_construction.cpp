// Builds and destroys a resource table of trivial entries: the per-entry cost of the construction step.
#include "core/component/EngineReset.h"
#include "core/component/Ids.h"
#include "core/resource/ResourceFactory.h"
#include "core/resource/ResourceList.h"
#include "core/resource/ResourceManager.h"
#include "tests/support/ResourceImage.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

class TrivialObject : public CResourceObject {
public:
    explicit TrivialObject(uint32_t v) : value(v) {}
    uint32_t value;
};

class TrivialFactory : public IRVResourceFactory {
public:
    // Takes only type code 1 and reports 0 for others, leaving built as it was. The object is
    // placed in the construction's arena, and its value is read at offset 0 of the record.
    int32_t Construct(const ResourceConstruction& c, CResourceObject*& built) override {
        if (c.typeCode != 1) {
            return 0;
        }
        built = c.arena->New<TrivialObject>(c.record.U32(0));
        return 1;
    }
};

void ScopeConstruction(benchmark::State& state) {
    const auto count = static_cast<uint32_t>(state.range(0));
    ResourceImageBuilder builder;
    for (uint32_t i = 0; i < count; ++i) {
        builder.AddValue(1, i);
    }
    const std::vector<uint8_t> image = builder.Build();

    TrivialFactory factory;
    ResetEngine();
    AddResourceFactory(&factory);
    CResourceManager manager;
    // The list is new in each iteration, so the measured time covers parsing the image and
    // destroying the entries as well as creating them. The order is fixed: load the list, queue
    // it, let the update message reach the manager, then destroy.
    for (auto _ : state) {
        ResourceList list;
        std::string error;
        list.Load(ByteView(image.data(), image.size()), 0, error);
        manager.QueueCreation(&list, 1, nullptr, 0);
        manager.Receive(nullptr, UpdateMessage, 0, 0);
        manager.DestroyResources(&list, nullptr);
        benchmark::DoNotOptimize(list.Arena().BytesUsed());
    }
    // One item is one table entry, so Arg(1000) counts 1000 items per iteration.
    state.SetItemsProcessed(state.iterations() * count);
    ResetEngine();
}

BENCHMARK(ScopeConstruction)->Arg(1000)->Arg(4000);

} // namespace
