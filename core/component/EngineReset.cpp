#include "core/component/EngineReset.h"

#include "core/app/TrackReplay.h"
#include "core/component/ComponentRegistry.h"
#include "core/component/ComponentTable.h"
#include "core/resource/ResourceFactory.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<EngineResetFunction>& Contributions() {
    static std::vector<EngineResetFunction> resets;
    return resets;
}

} // namespace

void AddEngineReset(EngineResetFunction reset) {
    std::vector<EngineResetFunction>& resets = Contributions();
    if (reset && std::find(resets.begin(), resets.end(), reset) == resets.end()) {
        resets.push_back(reset);
    }
}

void ResetEngine() {
    const std::vector<EngineResetFunction>& resets = Contributions();
    for (auto it = resets.rbegin(); it != resets.rend(); ++it) {
        (*it)();
    }
    ResetComponentTable();
    CComponentRegistry::Instance().RemoveAll();
    ResetResourceFactories();
    SetTrackReplay({});
}
