/*
 * Carries out a sound's operations by passing them to the sound-effects manager under the
 * instance's handle. Volume, frequency and position are also kept here, so values set before Play,
 * or while there is no manager, reach the next Play. Binding resets all three, so the setters
 * belong after it.
 */
#include "devices/sound/SoundInstance.h"

#include "core/app/SFXManagerInterface.h"
#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "devices/sound/SampleDescriptor.h"

namespace {

// Asked each time: the manager goes at shutdown while instances may outlive it.
IRVSFXManager* Manager() {
    return GetInterfaceAs<IRVSFXManager>(SFXManagerId, IRVSFXManagerId);
}

} // namespace

CSoundInstance::CSoundInstance(const SoundParams* params) {
    BindParams(params);
}

CSoundInstance::CSoundInstance(const CSampleDescriptor* descriptor) {
    Bind(descriptor);
}

CSoundInstance::~CSoundInstance() {
    // Stops by handle while the address is still this object's; a later instance at the same
    // address would have the same handle.
    Stop();
}

void CSoundInstance::Bind(const CSampleDescriptor* descriptor) {
    BindParams(descriptor ? &descriptor->GetParams() : nullptr);
}

void CSoundInstance::BindParams(const SoundParams* params) {
    // Only the pointer is kept, so the parameters must outlive their use here. The manager is not
    // told of the new binding.
    params_ = params;
    frequency_ = params ? params->frequency : 0.0f;
    volume_ = params ? params->volume : 0.0f;
    started_ = false;
    position_ = nullptr;
}

int32_t CSoundInstance::QueryInterface(uint32_t interfaceId, void** out) {
    return AnswerInterface(interfaceId, out, static_cast<IRVSoundInstance*>(this),
                           {IRVUnknownId, IRVClientId});
}

uintptr_t CSoundInstance::Receive(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) {
    return 0;
}

void CSoundInstance::Play() {
    IRVSFXManager* manager = Manager();
    if (!params_ || !manager) {
        return;
    }
    manager->Play(params_, Handle(), volume_, frequency_, position_);
    // Play reports no result, so the mark says that a looping sound was asked for, not that it got
    // a channel.
    if (params_->Has(kSoundLoops)) {
        started_ = true;
    }
}

void CSoundInstance::Stop() {
    if (IRVSFXManager* manager = Manager()) {
        manager->Stop(Handle());
    }
    started_ = false;
}

int32_t CSoundInstance::IsPlaying() {
    IRVSFXManager* manager = Manager();
    return manager ? manager->IsPlaying(Handle()) : 0;
}

void CSoundInstance::SetVolume(float volume) {
    volume_ = volume;
    if (IRVSFXManager* manager = Manager()) {
        manager->SetVolume(volume, Handle());
    }
}

void CSoundInstance::SetFrequency(float hertz) {
    frequency_ = hertz;
    if (IRVSFXManager* manager = Manager()) {
        manager->SetFrequency(hertz, Handle());
    }
}

void CSoundInstance::SetPosition(const float* position) {
    position_ = position;
    if (IRVSFXManager* manager = Manager()) {
        manager->SetPosition(position, Handle());
    }
}
