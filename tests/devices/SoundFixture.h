#pragma once

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/resource/ResourceList.h"
#include "core/scope/ScopeProxy.h"
#include "devices/sound/SFXManager.h"
#include "devices/sound/SampleDescriptor.h"
#include "devices/sound/SampleList.h"
#include "devices/sound/SoundLibResourceFactory.h"
#include "devices/sound/SoundParams.h"
#include "devices/sound/SoundRegistrar.h"
#include "foundation/util/ObjectArena.h"
#include "platform/audio/AudioServices.h"
#include "platform/audio/Mixer.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/ResolverStub.h"
#include "tests/support/TempFolder.h"
#include "tools/archive/ArchiveWriter.h"
#include "tools/archive/SoundRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

namespace sound_test {

inline constexpr uint32_t kRate = 44100;

// A 16-bit value whose float is exactly v (v a multiple of 1/32768).
inline int16_t Pcm(float v) {
    return static_cast<int16_t>(std::lround(v * 32768.0f));
}

// frames mono frames of the constant value v.
inline std::vector<int16_t> Constant(float v, size_t frames) {
    return std::vector<int16_t>(frames, Pcm(v));
}

// A ramp: frame i holds i / 32768.
inline std::vector<int16_t> Ramp(size_t frames) {
    std::vector<int16_t> samples(frames);
    for (size_t i = 0; i < frames; ++i) {
        samples[i] = static_cast<int16_t>(i);
    }
    return samples;
}

// The amplitude of an attenuation in hundredths of a decibel.
inline float Gain(int32_t hundredths) {
    return static_cast<float>(std::pow(10.0, hundredths / 2000.0));
}

// Mixes the next frames out of the mixer.
inline std::vector<float> Pull(platform::Mixer& mixer, size_t frames) {
    std::vector<float> out(2 * frames);
    mixer.Mix(out.data(), frames);
    return out;
}

// A parameter block of a plain sound at full volume and the mixer's rate.
inline SoundParams Params(uint32_t sampleId, uint32_t flags = 0, float volume = 1.0f) {
    SoundParams params;
    params.sampleId = sampleId;
    params.flags = flags;
    params.volume = volume;
    params.frequency = static_cast<float>(kRate);
    return params;
}

inline std::unique_ptr<uint8_t[]> Copy(const std::vector<uint8_t>& bytes) {
    auto copy = std::make_unique<uint8_t[]>(bytes.size());
    std::memcpy(copy.get(), bytes.data(), bytes.size());
    return copy;
}

// A sample descriptor record (resource type 1000).
using DescriptorFields = archive::SampleDescriptorFields;

inline archive::RecordBuilder DescriptorRecord(const DescriptorFields& f) {
    return archive::SampleDescriptorRecord(f);
}

// A fresh engine with the sound library registered and its sound-effects manager initialised on a headless
// mixer, in a current folder holding "sound.lan".
class SoundTest : public ::testing::Test {
protected:
    SoundTest() {
        folder.Write("sound.lan", "Sound error\r\nThe sound could not start.\r\n");
        platform::InstallMixer(&mixer);
        RegisterSoundLibrary(engine.Window());
        sfx = static_cast<CSFXManager*>(GetInterfaceAs<IRVSFXManager>(SFXManagerId, IRVSFXManagerId));
    }
    void SetUp() override {
        ASSERT_NE(sfx, nullptr);
        sfx->Init();
    }

    // Hands a sample to the manager as the sample receiver does.
    void Load(uint32_t sampleId, const std::vector<int16_t>& samples, uint16_t channels = 1,
              uint32_t rate = kRate) {
        const std::vector<uint8_t> image = archive::WaveImage(channels, rate, samples);
        sfx->DropSample(sampleId);
        sfx->AddSample(sampleId, Copy(image), static_cast<uint32_t>(image.size()));
    }

    std::vector<float> Pull(size_t frames) { return sound_test::Pull(mixer, frames); }

    // Offers a record to the sound library's factory as the resource manager does; the built object (or
    // null) is destroyed with the fixture.
    CResourceObject* Construct(const std::vector<uint8_t>& record, int16_t typeCode,
                               int32_t* claimed = nullptr) {
        records.push_back(record);
        const ResourceConstruction construction{ByteView(records.back().data(), records.back().size()),
                                                typeCode,
                                                nullptr,
                                                &resolver,
                                                0,
                                                0x00010002,
                                                &arena};
        CResourceObject* built = nullptr;
        const int32_t answer = factory.Construct(construction, built);
        if (claimed) {
            *claimed = answer;
        }
        if (built) {
            built_.push_back(built);
        }
        return built;
    }

    // A descriptor that the resolver gives for reference resolver.slots.size() - 1.
    CSampleDescriptor* Descriptor(const DescriptorFields& fields) {
        auto* descriptor = dynamic_cast<CSampleDescriptor*>(
            Construct(DescriptorRecord(fields).GetBytes(), SampleDescriptorTypeId));
        resolver.slots.push_back(ResourceSlot{ByteView(), SampleDescriptorTypeId, 1, descriptor});
        return descriptor;
    }

    void TearDown() override {
        for (auto it = built_.rbegin(); it != built_.rend(); ++it) {
            std::destroy_at(*it);
        }
        built_.clear();
    }

    static SoundHandle Handle(int n) { return static_cast<SoundHandle>(0x1000 + n); }

    platform::Mixer mixer{kRate};
    testing_support::TempFolder folder;
    testing_support::ScopedCurrentFolder current{folder.Path()};
    EngineHarness engine;
    CSFXManager* sfx = nullptr;
    CSoundLibResourceFactory factory;
    SlotScope resolver;
    ObjectArena arena;
    std::deque<std::vector<uint8_t>> records;

private:
    std::vector<CResourceObject*> built_;
};

} // namespace sound_test
