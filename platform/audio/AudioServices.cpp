/*
 * Holds one mixer and one disc-audio pointer for the whole program, both null at first, without
 * owning or locking them.
 */
#include "platform/audio/AudioServices.h"

namespace platform {
namespace {

Mixer* installedMixer = nullptr;
DiscAudio* installedDisc = nullptr;

} // namespace

void InstallMixer(Mixer* mixer) {
    installedMixer = mixer;
}

Mixer* GetMixer() {
    return installedMixer;
}

void InstallDiscAudio(DiscAudio* disc) {
    installedDisc = disc;
}

DiscAudio* GetDiscAudio() {
    return installedDisc;
}

} // namespace platform
