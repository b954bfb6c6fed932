#pragma once

#include "platform/audio/Mixer.h"

#include <cstdint>
#include <memory>
#include <string>

union SDL_Event;

namespace platform {

// The sound output over SDL2 audio: SDL's audio thread pulls stereo floats from the mixer. The mixer's
// effects are muted while no window of the program has the input focus.
class SdlAudioOutput {
public:
    // Opens the default output device; null with SDL's reason when there is none.
    static std::unique_ptr<SdlAudioOutput> Open(std::string& error);
    ~SdlAudioOutput();
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    Mixer& GetMixer() { return *mixer_; }

private:
    explicit SdlAudioOutput(std::uint32_t device);
    static void Pull(void* self, std::uint8_t* stream, int bytes);
    static int WatchFocus(void* self, SDL_Event* event);

    std::uint32_t device_;
    std::unique_ptr<Mixer> mixer_;
};

} // namespace platform
