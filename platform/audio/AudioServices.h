#pragma once

#include "platform/audio/DiscAudio.h"
#include "platform/audio/Mixer.h"

namespace platform {

// The sound output and the disc-audio device the program chose; null when it has none. The caller keeps
// what it installs alive until it installs null again.
void InstallMixer(Mixer* mixer);
Mixer* GetMixer();
void InstallDiscAudio(DiscAudio* disc);
DiscAudio* GetDiscAudio();

} // namespace platform
