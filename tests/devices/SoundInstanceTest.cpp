/*
 * Checks sound descriptors and the instances made from them, from the raw record up to the samples
 * that leave the mixer. A record goes through the factory to a descriptor, whose parameters an
 * instance borrows; playing the instance takes a channel in the shared effects manager. Results
 * are read back through the instance, the manager's channel table and the mixed output. A sample
 * has to be loaded before the instance plays, and instances end before the fixture destroys their
 * descriptors in TearDown.
 */
#include "devices/sound/SoundInstance.h"
#include "platform/TraceSink.h"
#include "tests/devices/SoundFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace sound_test;

using SoundInstanceTest = SoundTest;

TEST_F(SoundInstanceTest, FactoryBuildsDescriptorsFromTheirRecords) {
    DescriptorFields fields;
    // The extra 0x80 bit shows that the flags arrive whole, not masked down to the named ones.
    fields.flags = kSoundLoops | kSoundPositional | 0x80;
    fields.sampleId = 42;
    fields.volume = 0.75f;
    fields.frequency = 11025.0f;
    fields.distanceFactor = 3.0f;
    fields.exclusiveGroup = 9;
    fields.volumeGroup = 63;
    fields.radius = 0.5f;
    CSampleDescriptor* descriptor = Descriptor(fields);
    ASSERT_NE(descriptor, nullptr);
    const SoundParams& params = descriptor->GetParams();
    EXPECT_EQ(params.flags, fields.flags);
    EXPECT_EQ(params.sampleId, 42u);
    EXPECT_EQ(params.volume, 0.75f);
    EXPECT_EQ(params.frequency, 11025.0f);
    EXPECT_EQ(params.distanceFactor, 3.0f);
    EXPECT_EQ(params.exclusiveGroup, 9);
    EXPECT_EQ(params.volumeGroup, 63);
    EXPECT_EQ(params.radius, 0.5f);

    int32_t claimed = 0;
    // The same bytes under type code 1001 are declined: claimed stays 0, which differs from a
    // record of the right type that fails its checks.
    EXPECT_EQ(Construct(DescriptorRecord(fields).GetBytes(), 1001, &claimed), nullptr);
    EXPECT_EQ(claimed, 0);
}

// Group numbers run from 0 to 63, so -1 and 64 are the nearest values outside on either side. The
// factory still claims these records, because the type is its own, but builds nothing.
TEST_F(SoundInstanceTest, RecordsThatFailTheirChecksAreNotBuilt) {
    std::vector<uint8_t> shortRecord = DescriptorRecord({}).GetBytes();
    shortRecord.resize(0x2B);
    DescriptorFields negative;
    negative.volumeGroup = -1;
    DescriptorFields tooHigh;
    tooHigh.volumeGroup = 64;
    for (const std::vector<uint8_t>& record :
         {shortRecord, DescriptorRecord(negative).GetBytes(), DescriptorRecord(tooHigh).GetBytes()}) {
        platform::TraceCapture trace;
        int32_t claimed = 0;
        EXPECT_EQ(Construct(record, SampleDescriptorTypeId, &claimed), nullptr);
        EXPECT_EQ(claimed, 1);
        // The fixture passes 0x00010002 as the record's identity; the trace shows its high half as
        // the scope and its low half as the entry.
        EXPECT_NE(trace.Text().find("scope 0x0001 entry 2"), std::string::npos) << trace.Text();
    }
}

TEST_F(SoundInstanceTest, BoundInstancePlaysItsSampleWithItsOwnAddressAsHandle) {
    Load(3, Constant(0.25f, 1000));
    DescriptorFields fields;
    fields.sampleId = 3;
    fields.volume = 0.5f;
    fields.flags = kSoundLoops;
    CSampleDescriptor* descriptor = Descriptor(fields);
    CSoundInstance* instance = descriptor->CreateInstance();
    EXPECT_EQ(instance->GetParams(), &descriptor->GetParams());
    EXPECT_EQ(instance->GetVolume(), 0.5f);
    EXPECT_EQ(instance->GetFrequency(), static_cast<float>(kRate));
    EXPECT_EQ(instance->IsPlaying(), 0);
    instance->Play();
    EXPECT_TRUE(instance->IsStarted());
    EXPECT_EQ(instance->IsPlaying(), 1);
    EXPECT_EQ(sfx->FindChannel(reinterpret_cast<SoundHandle>(instance)), 0);
    // Volume 0.5 reaches the buffer as -1250 hundredths of a decibel, about 0.237 in amplitude, so
    // volume is not a plain factor on the samples.
    EXPECT_FLOAT_EQ(Pull(1)[0], 0.25f * Gain(-1250));

    instance->SetFrequency(2.0f * kRate);
    EXPECT_EQ(instance->GetFrequency(), 2.0f * kRate);
    EXPECT_EQ(sfx->GetFrequency(reinterpret_cast<SoundHandle>(instance)), 2.0f * kRate);
    // A volume set on the instance is heard in the next mix, with no manager update in between.
    instance->SetVolume(1.0f);
    EXPECT_FLOAT_EQ(Pull(1)[0], 0.25f);

    instance->Stop();
    EXPECT_FALSE(instance->IsStarted());
    EXPECT_EQ(instance->IsPlaying(), 0);
    // Started again so that destroying the instance has a live sound to end; the silence and the
    // free channel 0 below prove that it does. Destroying null is accepted.
    instance->Play();
    descriptor->DestroyInstance(instance);
    descriptor->DestroyInstance(nullptr);
    EXPECT_EQ(Pull(1)[0], 0.0f);
    EXPECT_EQ(sfx->FindFreeChannel(), 0);
}

TEST_F(SoundInstanceTest, PositionIsFollowedWhilePlaying) {
    Load(3, Constant(0.5f, 10000));
    DescriptorFields fields;
    fields.sampleId = 3;
    fields.flags = kSoundPositional;
    CSoundInstance instance(Descriptor(fields));
    const float hearing[3] = {0, 0, 0};
    const float near[3] = {0, 0, 0};
    const float far[3] = {0, 30000, 0};
    sfx->SetHearingPosition(hearing);
    // At 30000 units the sound is out of earshot, yet it has to stay on its channel so that the
    // later move can bring it back.
    instance.SetPosition(far);
    instance.Play();
    EXPECT_EQ(Pull(1)[0], 0.0f);
    instance.SetPosition(near);
    // The new position becomes audible through the update, which places the playing sound again
    // from where its instance now stands.
    sfx->Update();
    EXPECT_FLOAT_EQ(Pull(1)[0], 0.5f);
}

TEST_F(SoundInstanceTest, UnboundInstanceDoesNothing) {
    // Sample 0 is loaded on purpose: an unbound instance that fell back to a zero sample id would
    // be heard here.
    Load(0, Constant(0.5f, 1000));
    CSoundInstance unbound;
    CSoundInstance alsoUnbound(static_cast<const CSampleDescriptor*>(nullptr));
    for (CSoundInstance* instance : {&unbound, &alsoUnbound}) {
        instance->Play();
        EXPECT_EQ(instance->IsPlaying(), 0);
        EXPECT_EQ(instance->GetParams(), nullptr);
        instance->SetVolume(0.5f);
        instance->Stop();
    }
    EXPECT_EQ(Pull(1)[0], 0.0f);
    EXPECT_EQ(sfx->FindFreeChannel(), 0);
    EXPECT_EQ(sfx->FindChannel(reinterpret_cast<SoundHandle>(&unbound)), -1);
}

TEST_F(SoundInstanceTest, InstanceOutlivingTheManagerIsHarmless) {
    Load(3, Constant(0.5f, 1000));
    DescriptorFields fields;
    fields.sampleId = 3;
    auto instance = std::make_unique<CSoundInstance>(Descriptor(fields));
    instance->Play();
    InitializeComponents();
    ShutdownComponents();
    // From here on the test goes through the instance alone, whose calls and destructor must cope
    // with the manager being shut down.
    instance->Play();
    EXPECT_EQ(instance->IsPlaying(), 0);
    instance.reset();
}

TEST_F(SoundInstanceTest, AnswersOnlyTheBaseInterfaces) {
    CSoundInstance instance;
    void* out = nullptr;
    EXPECT_EQ(instance.QueryInterface(IRVClientId, &out), 1);
    // The answer must be the IRVSoundInstance base pointer, as a caller will use the untyped
    // result without adjusting it.
    EXPECT_EQ(out, static_cast<IRVSoundInstance*>(&instance));
    EXPECT_EQ(instance.QueryInterface(IRVSFXManagerId, &out), 0);
    EXPECT_EQ(instance.Receive(nullptr, RenderMessage, 0, 0), 0u);
}

} // namespace
