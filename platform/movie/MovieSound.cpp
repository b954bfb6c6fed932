/*
 * Passes a movie's stereo samples from the decoding side to the mixer through a fixed ring guarded
 * by one mutex. The movie and the source given to the mixer share ownership of the ring, so either
 * may be destroyed first. Write adds behind the queued frames and Read takes from the front. The
 * destructor only sets a flag, which the next Read turns into the end of the stream.
 */
#include "platform/movie/MovieSound.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace platform {

// A ring of stereo frames shared by the movie (writer) and the mixer's source (reader).
struct MovieSound::Queue {
    explicit Queue(std::size_t frames) : ring(2 * frames) {}

    std::mutex lock;
    std::vector<float> ring;
    std::size_t first = 0;
    std::size_t count = 0;
    bool closed = false;
};

namespace {

class MovieSoundSource final : public MusicSource {
public:
    explicit MovieSoundSource(std::shared_ptr<MovieSound::Queue> queue) : queue_(std::move(queue)) {}

    // Queued frames, then silence while the movie plays; nothing once it is closed, so the mixer drops it.
    std::size_t Read(float* out, std::size_t frames) override {
        MovieSound::Queue& q = *queue_;
        std::lock_guard guard(q.lock);
        if (q.closed) {
            return 0;
        }
        // The ring holds two floats a frame; positions count frames and are doubled to index
        // samples.
        const std::size_t capacity = q.ring.size() / 2;
        const std::size_t take = std::min(frames, q.count);
        for (std::size_t f = 0; f < take; ++f) {
            const std::size_t at = (q.first + f) % capacity;
            out[2 * f] = q.ring[2 * at];
            out[2 * f + 1] = q.ring[2 * at + 1];
        }
        q.first = (q.first + take) % capacity;
        q.count -= take;
        std::fill(out + 2 * take, out + 2 * frames, 0.0f);
        return frames;
    }

private:
    std::shared_ptr<MovieSound::Queue> queue_;
};

} // namespace

MovieSound::MovieSound(Mixer& mixer)
    : rate_(mixer.GetOutputRate()), queue_(std::make_shared<Queue>(kQueueSeconds * rate_)) {
    mixer.SetMusic(std::make_unique<MovieSoundSource>(queue_));
}

MovieSound::~MovieSound() {
    std::lock_guard guard(queue_->lock);
    queue_->closed = true;
}

void MovieSound::Write(const float* stereo, std::size_t frames) {
    Queue& q = *queue_;
    std::lock_guard guard(q.lock);
    const std::size_t capacity = q.ring.size() / 2;
    const std::size_t take = std::min(frames, capacity - q.count);
    for (std::size_t f = 0; f < take; ++f) {
        // The free space starts behind the queued frames: with capacity 8, first 6 and count 3,
        // frames 6, 7 and 0 are taken and the next goes to (6 + 3) % 8 = 1.
        const std::size_t at = (q.first + q.count + f) % capacity;
        q.ring[2 * at] = stereo[2 * f];
        q.ring[2 * at + 1] = stereo[2 * f + 1];
    }
    q.count += take;
}

} // namespace platform
