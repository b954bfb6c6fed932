/*
 * Puts process-wide state back to its start values by calling plain functions in a set order.
 * Libraries queue theirs through AddEngineReset; ResetEngine runs that queue backwards and then
 * the three fixed steps. The queued functions therefore run while the component table, factories
 * and installed services are still in place.
 */
#include "core/component/EngineReset.h"

#include "core/app/TrackReplay.h"
#include "core/component/ComponentRegistry.h"
#include "core/component/ComponentTable.h"
#include "core/io/CDTrackPlayer.h"
#include "core/io/DeviceControl.h"
#include "core/io/Location.h"
#include "core/resource/ResourceFactory.h"
#include "core/scope/SoundChannelControl.h"
#include "core/stream/SampleSink.h"
#include "core/stream/TextureUpload.h"
#include "foundation/util/Rand15.h"
#include "platform/Clock.h"
#include "platform/Drives.h"
#include "platform/PerfCounter.h"
#include "platform/Registry.h"
#include "platform/audio/AudioServices.h"

#include <algorithm>
#include <vector>

namespace {

// A function-local static is built on first use, so a reset can be added even during another
// file's static initialisation.
std::vector<EngineResetFunction>& Contributions() {
    static std::vector<EngineResetFunction> resets;
    return resets;
}

void ResetCore() {
    ResetComponentTable();
    CComponentRegistry::Instance().RemoveAll();
    ResetResourceFactories();
    CRVDeviceControl::SetDeviceProvider(nullptr);
    ResetLocations();
    SetLocationFolder(".");
    CCDTrackPlayer::ResetCurrentTrack();
    SetTrackReplay({});
    SetSoundChannelControl(nullptr);
    SetSampleSink(nullptr);
    SetTextureUpload(nullptr);
}

void ResetFoundation() {
    Rand15Seed(1);
}

void ResetPlatform() {
    platform::InstallClock(nullptr);
    platform::InstallPerfCounter(nullptr);
    platform::Registry::Reset();
    platform::ResetDrives();
    platform::InstallDiscAudio(nullptr);
    platform::InstallMixer(nullptr);
}

} // namespace

void AddEngineReset(EngineResetFunction reset) {
    std::vector<EngineResetFunction>& resets = Contributions();
    // Null is dropped, and a repeated function keeps its first position.
    if (reset && std::find(resets.begin(), resets.end(), reset) == resets.end()) {
        resets.push_back(reset);
    }
}

void ResetEngine() {
    const std::vector<EngineResetFunction>& resets = Contributions();
    // After adding A, B, C the calls run C, B, A. A reset must not add a new one here: growing the
    // vector invalidates these iterators.
    for (auto it = resets.rbegin(); it != resets.rend(); ++it) {
        (*it)();
    }
    ResetCore();
    ResetFoundation();
    ResetPlatform();
}
