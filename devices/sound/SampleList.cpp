/*
 * Keeps the loaded samples in one vector of owning pointers, which the operations reach through
 * Samples(). Lookups run from the front by sample id, so a second sample with the same id stays
 * hidden until the first is removed.
 */
#include "devices/sound/SampleList.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<std::unique_ptr<CDirectSoundSample>>& Samples() {
    // Built on the first call, so it is ready whenever a caller first needs it.
    static std::vector<std::unique_ptr<CDirectSoundSample>> samples;
    return samples;
}

auto FindIn(std::vector<std::unique_ptr<CDirectSoundSample>>& samples, uint32_t sampleId) {
    return std::find_if(samples.begin(), samples.end(),
                        [sampleId](const auto& sample) { return sample->GetSampleId() == sampleId; });
}

} // namespace

void SampleList::Append(std::unique_ptr<CDirectSoundSample> sample) {
    Samples().push_back(std::move(sample));
}

CDirectSoundSample* SampleList::Find(uint32_t sampleId) {
    auto found = FindIn(Samples(), sampleId);
    return found == Samples().end() ? nullptr : found->get();
}

std::unique_ptr<CDirectSoundSample> SampleList::Remove(uint32_t sampleId) {
    auto found = FindIn(Samples(), sampleId);
    if (found == Samples().end()) {
        return nullptr;
    }
    // Ownership moves out before the erase, which would otherwise delete the sample being
    // returned.
    std::unique_ptr<CDirectSoundSample> sample = std::move(*found);
    Samples().erase(found);
    return sample;
}

void SampleList::Clear() {
    Samples().clear();
}

size_t SampleList::GetCount() {
    return Samples().size();
}
