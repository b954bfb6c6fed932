/*
 * Creates the sound library's managers and factory and connects them to the component table,
 * resource loading, sample delivery, scene release and the engine reset.
 */
#include "devices/sound/SoundRegistrar.h"

#include "core/component/ComponentTable.h"
#include "core/component/EngineReset.h"
#include "core/component/Ids.h"
#include "devices/movie/MovieStreamer.h"
#include "devices/sound/SFXManager.h"
#include "devices/sound/SampleList.h"
#include "devices/sound/SoundLibResourceFactory.h"
#include "devices/sound/SpuManager.h"

void RegisterSoundLibrary(platform::WindowSystem& windows) {
    // Static because its address is handed over below and has to stay valid after this call
    // returns.
    static CSoundLibResourceFactory factory;
    RegisterComponent(SpuManagerId, new CRVSpuManager(), 3);
    auto* effects = new CSFXManager(windows);
    RegisterComponent(SFXManagerId, effects, 5);
    AddResourceFactory(&factory);
    SetSampleSink(effects);
    SetSoundChannelControl(effects);
    AddEngineReset(ResetDevicesLibrary);
}

void ResetDevicesLibrary() {
    SampleList::Clear();
    CMovieStreamer::ResetSoundTrack();
}
