/*
 * Connects the mixer to an SDL2 playback device. Open starts SDL audio, opens the device paused,
 * builds the mixer at the rate the device really got and only then unpauses it. From there SDL's
 * audio thread calls Pull for each block, while focus events reach the mixer through WatchFocus.
 */
#include "platform/audio/SdlAudioOutput.h"

#include <SDL.h>

namespace platform {
namespace {

constexpr int kPreferredRate = 44100;
constexpr Uint16 kBufferFrames = 1024;
constexpr int kOutputChannels = 2;

} // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // Made before the device because its address goes to the callback as userdata. With device_
    // still 0 the destructor does nothing, so the failure path below quits the subsystem itself.
    std::unique_ptr<SdlAudioOutput> output(new SdlAudioOutput(0));
    SDL_AudioSpec wanted{};
    wanted.freq = kPreferredRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = kOutputChannels;
    wanted.samples = kBufferFrames;
    wanted.callback = &SdlAudioOutput::Pull;
    wanted.userdata = output.get();
    SDL_AudioSpec obtained{};
    // Only the rate may differ from the request; SDL converts format and channels, so Pull can
    // count on stereo floats.
    const SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The device starts paused: the mixer exists before the first pull.
    output->device_ = device;
    output->mixer_ = std::make_unique<Mixer>(static_cast<std::uint32_t>(obtained.freq));
    SDL_AddEventWatch(&SdlAudioOutput::WatchFocus, output.get());
    SDL_PauseAudioDevice(device, 0);
    return output;
}

SdlAudioOutput::SdlAudioOutput(std::uint32_t device) : device_(device) {}

SdlAudioOutput::~SdlAudioOutput() {
    if (device_ != 0) {
        // Both callbacks use mixer_, which is destroyed after this body, so they are shut off
        // first.
        SDL_DelEventWatch(&SdlAudioOutput::WatchFocus, this);
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioOutput::Pull(void* self, std::uint8_t* stream, int bytes) {
    // A frame is 2 floats of 4 bytes: 8192 bytes are 1024 frames.
    const auto frames = static_cast<std::size_t>(bytes) / (kOutputChannels * sizeof(float));
    static_cast<SdlAudioOutput*>(self)->mixer_->Mix(reinterpret_cast<float*>(stream), frames);
}

int SdlAudioOutput::WatchFocus(void* self, SDL_Event* event) {
    if (event->type == SDL_WINDOWEVENT) {
        if (event->window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            static_cast<SdlAudioOutput*>(self)->mixer_->SetEffectsMuted(true);
        } else if (event->window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            static_cast<SdlAudioOutput*>(self)->mixer_->SetEffectsMuted(false);
        }
    }
    return 1;
}

} // namespace platform
