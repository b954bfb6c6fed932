#pragma once

#include "platform/audio/WaveImage.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

// Units at the boundary: volume is an attenuation in hundredths of a decibel (0 full, -10000 silent), pan
// the attenuation of one side (negative: the right side is attenuated, positive: the left side), frequency
// the playback rate in hertz (0: the rate of the sound's own format).
inline constexpr std::int32_t kVolumeFull = 0;
inline constexpr std::int32_t kVolumeSilent = -10000;
inline constexpr std::int32_t kPanLeft = -10000;
inline constexpr std::int32_t kPanRight = 10000;
inline constexpr std::uint32_t kFrequencyOriginal = 0;
inline constexpr std::uint32_t kFrequencyMinimum = 100;
inline constexpr std::uint32_t kFrequencyMaximum = 200000;

// Bits of SoundBuffer::GetStatus.
inline constexpr std::uint32_t kBufferPlaying = 0x1;
inline constexpr std::uint32_t kBufferLooping = 0x4;

// The range of each channel of the CD-audio line volume control; the line has a left and a right channel.
inline constexpr std::uint32_t kLineMinimum = 0;
inline constexpr std::uint32_t kLineMaximum = 65535;
using LineValues = std::array<std::uint32_t, 2>;

struct MixerState;
struct VoiceState;

// A static sound buffer of the mixer: PCM data with its own play position, volume, pan and frequency.
// Duplicates share the data and have positions of their own. Every call may be made while the mixer runs.
class SoundBuffer {
public:
    ~SoundBuffer();
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    // A new buffer on the same data: stopped, at position 0, with this buffer's volume, pan and frequency.
    std::unique_ptr<SoundBuffer> Duplicate() const;

    // Plays from the current position. A one-shot sound stops at its end and goes back to position 0; a
    // looping one starts again from 0.
    void Play(bool loop);
    // Stops; the position stays where it is.
    void Stop();
    std::uint32_t GetStatus() const;

    // Values outside their ranges are clamped.
    void SetVolume(std::int32_t hundredths);
    void SetPan(std::int32_t hundredths);
    void SetFrequency(std::uint32_t hertz);
    std::int32_t GetVolume() const;
    std::int32_t GetPan() const;
    std::uint32_t GetFrequency() const;

    // The play position in frames; a position past the end goes to 0.
    void SetPosition(std::uint32_t frame);
    std::uint32_t GetPosition() const;
    std::uint32_t GetFrameCount() const;

private:
    friend class Mixer;
    SoundBuffer(std::shared_ptr<MixerState> mixer, std::unique_ptr<VoiceState> voice);

    std::shared_ptr<MixerState> mixer_;
    std::unique_ptr<VoiceState> voice_;
};

// The source of the music stream: stereo frames at the mixer's output rate.
class MusicSource {
public:
    virtual ~MusicSource() = default;
    // Writes up to frames interleaved stereo frames into out; fewer than asked means the music has ended.
    // Called on the audio thread.
    virtual std::size_t Read(float* out, std::size_t frames) = 0;
};

// Our mixer: sums every playing sound buffer and the music stream into interleaved stereo floats. It has its
// own locks, so the audio thread may pull while the main thread plays and stops sounds; a test pulls it
// directly and reads the samples back.
class Mixer {
public:
    explicit Mixer(std::uint32_t outputRate);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    std::uint32_t GetOutputRate() const;

    // A stopped buffer at full volume, centre pan and the format's own rate holding the PCM data (8-bit
    // unsigned or 16-bit signed, mono or stereo, a rate the mixer can play); a partial last frame is dropped.
    // Null when the format is not such PCM or the data holds no whole frame.
    std::unique_ptr<SoundBuffer> CreateBuffer(const WaveFormat& format, const std::uint8_t* data,
                                              std::size_t size);

    // While muted the sound buffers play on unheard; the music stream is not muted.
    void SetEffectsMuted(bool muted);
    bool IsEffectsMuted() const;

    // Replaces the music stream (null: none); a source that ends is dropped. Gives the new stream's number
    // (0 for none).
    std::uint64_t SetMusic(std::unique_ptr<MusicSource> music);
    // Ends the music stream when it is still the one of that number.
    void StopMusic(std::uint64_t stream);
    bool HasMusic() const;
    // The CD-audio line volume: channel k's value scales the music's channel k by value / kLineMaximum.
    void SetCdLine(const LineValues& values);
    LineValues GetCdLine() const;

    // Mixes the next frames into out (2 x frames floats), each sample clamped to [-1, 1].
    void Mix(float* out, std::size_t frames);

private:
    void MixMusic(float* out, std::size_t frames);

    std::shared_ptr<MixerState> state_;
};

} // namespace platform
