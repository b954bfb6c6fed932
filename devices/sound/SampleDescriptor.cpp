/*
 * Turns a sample descriptor record into a resource object and creates the sound instances that
 * play from its parameters.
 */
#include "devices/sound/SampleDescriptor.h"

#include "devices/sound/SoundInstance.h"
#include "foundation/util/ObjectArena.h"

CSampleDescriptor* CSampleDescriptor::Build(const ResourceConstruction& construction, std::string& error) {
    SoundParams params;
    if (!SoundParams::FromRecord(construction.record, params, error)) {
        return nullptr;
    }
    return construction.arena->New<CSampleDescriptor>(params);
}

CSoundInstance* CSampleDescriptor::CreateInstance() {
    // The instance points into params_, so it must not play once this descriptor is gone.
    return new CSoundInstance(this);
}

void CSampleDescriptor::DestroyInstance(CSoundInstance* instance) {
    delete instance;
}
