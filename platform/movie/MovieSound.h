#pragma once

#include "platform/audio/Mixer.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

// The sound of a playing movie on its way to the mixer, through the mixer's music stream (the mixer's one
// streaming input). The decoder appends stereo frames at the mixer's rate on the main thread; the mixer
// pulls them on the audio thread, hearing silence when the queue runs dry. Destroying the sound ends the
// stream at once and the mixer drops it.
class MovieSound {
public:
    // Holds a few seconds; the decoder runs only a little ahead of the pictures.
    static constexpr std::size_t kQueueSeconds = 4;

    // Puts the movie's sound in place of whatever the music stream played.
    explicit MovieSound(Mixer& mixer);
    ~MovieSound();
    MovieSound(const MovieSound&) = delete;
    MovieSound& operator=(const MovieSound&) = delete;

    std::uint32_t Rate() const { return rate_; }
    // Appends interleaved stereo frames; what does not fit into the queue is dropped.
    void Write(const float* stereo, std::size_t frames);

    struct Queue;

private:
    std::uint32_t rate_;
    std::shared_ptr<Queue> queue_;
};

} // namespace platform
