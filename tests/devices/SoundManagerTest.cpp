/*
 * Checks the effects manager from registration to shutdown: how it sets up, places and scales
 * sounds, hands out its channels, swaps samples and follows the graphics engine's render message.
 * Sounds are started under made-up handles, then judged by the channel table and by exact values
 * pulled from the mixer. Pulling advances playback, so the order and length of the pulls matter.
 * Scale and placement changes wait for an update or a render message, while a volume set on a
 * handle acts at once and is lost at the next update.
 */
#include "core/stream/ArchiveFormat.h"
#include "core/stream/SampleReceiver.h"
#include "devices/sound/SoundLibResourceFactory.h"
#include "devices/sound/SpuManager.h"
#include "platform/TraceSink.h"
#include "tests/devices/SoundFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>

namespace {

using namespace sound_test;

using SoundManagerTest = SoundTest;

// Lets a named position be passed where the manager takes a pointer to three floats; x, y and z
// must stay first and in this order.
struct Vec {
    float x, y, z;
    const float* p() const { return &x; }
};

// The table order is part of the check: entry 0 is the SPU manager with priority 3, entry 1 the
// effects manager with priority 5.
TEST_F(SoundManagerTest, RegistrationEntersBothManagersAndTheFactory) {
    ASSERT_EQ(GetComponentCount(), 2u);
    EXPECT_EQ(GetComponentEntry(0).componentId, SpuManagerId);
    EXPECT_EQ(GetComponentEntry(0).initPriority, 3);
    EXPECT_EQ(GetComponentEntry(1).componentId, SFXManagerId);
    EXPECT_EQ(GetComponentEntry(1).initPriority, 5);
    ASSERT_EQ(GetResourceFactoryCount(), 2u);
    EXPECT_NE(dynamic_cast<CSoundLibResourceFactory*>(GetResourceFactory(1)), nullptr);
    EXPECT_EQ(GetSampleSink(), static_cast<ISampleSink*>(sfx));
    EXPECT_EQ(GetSoundChannelControl(), static_cast<ISoundChannelControl*>(sfx));
    for (uint32_t id : {IRVUnknownId, IRVClientId, IRVSFXManagerId}) {
        void* out = nullptr;
        EXPECT_EQ(sfx->QueryInterface(id, &out), 1);
        EXPECT_EQ(out, static_cast<IRVSFXManager*>(sfx));
    }
    // Starts non-null so that the check below proves a refused query clears the pointer.
    void* out = sfx;
    EXPECT_EQ(sfx->QueryInterface(IRVSpuManagerId, &out), 0);
    EXPECT_EQ(out, nullptr);
}

TEST_F(SoundManagerTest, InitReadsTheLanguageFileAndSetsUp32Channels) {
    EXPECT_EQ(sfx->GetErrorCaption(), "Sound error");
    EXPECT_EQ(sfx->GetErrorText(), "The sound could not start.");
    EXPECT_TRUE(engine.Window().MessageBoxes().empty());
    EXPECT_FLOAT_EQ(sfx->GetMasterVolume(), 1.0f);
    EXPECT_EQ(sfx->HasHearingPosition(), 0);
    EXPECT_EQ(sfx->FindFreeChannel(), 0);

    // A caption line of 700 characters is cut to 511, and its remainder is skipped: the error text
    // is still the next line of the file, not the other 189 characters.
    const std::string longLine(700, 'x');
    // The other spelling of the name shows that the lookup ignores case, and the bare line feeds
    // show that a carriage return is not required.
    folder.Write("SOUND.LAN", longLine + "\n" + "second\n");
    std::filesystem::remove(folder.Path() / "sound.lan");
    sfx->Init();
    EXPECT_EQ(sfx->GetErrorCaption(), std::string(511, 'x'));
    EXPECT_EQ(sfx->GetErrorText(), "second");
}

TEST_F(SoundManagerTest, MissingLanguageFileShowsTheErrorAndAsksToQuit) {
    std::filesystem::remove(folder.Path() / "sound.lan");
    // SetUp has already run a successful Init, so the channels are taken away first. Otherwise the
    // Play at the end would find the old ones and could not show that a failed Init sets none up.
    sfx->SetChannelCount(0);
    sfx->Init();
    ASSERT_EQ(engine.Window().MessageBoxes().size(), 1u);
    EXPECT_EQ(engine.Window().MessageBoxes()[0].text, "Could not open sound.lan");
    EXPECT_EQ(engine.Window().MessageBoxes()[0].caption, "Error!");
    EXPECT_EQ(engine.Window().MessageBoxes()[0].icon, platform::MessageBoxIcon::Error);
    EXPECT_TRUE(engine.Window().MessageBoxes()[0].cursorShown);
    // The failure does not end the process itself: it queues a quit event with the fatal exit code
    // for the window loop to pick up.
    const std::optional<platform::WindowEvent> event = engine.Window().PollEvent();
    ASSERT_TRUE(event);
    EXPECT_EQ(event->type, platform::WindowEventType::Quit);
    EXPECT_EQ(event->code, platform::kFatalExitCode);
    Load(1, Constant(0.5f, 100));
    const SoundParams params = Params(1);
    sfx->Play(&params, Handle(1), 1.0f, kRate, nullptr);
    EXPECT_EQ(sfx->IsPlaying(Handle(1)), 0);
}

TEST_F(SoundManagerTest, VolumeAndPanFollowThePlacement) {
    // The axis has length 2 while the expected pans still run from 0 to 1, so its length must not
    // affect the result.
    const Vec origin{0, 0, 0}, axis{2, 0, 0};
    sfx->SetListenerPosition(origin.p());
    sfx->SetListenerAxis(axis.p());
    // Distance falloff is k / (k + d * d), with d in units of 10000. At 1000 units d * d is 0.01,
    // which gives 0.1 / 0.11, or about 0.909 of the sound's own volume. A sound's own distance
    // factor multiplies k: with factor 10 at 20000 units, k is 1 and d * d is 4, which leaves one
    // fifth.
    const float k = 0.1f;
    // At 20000 units with the plain factor the formula would still give about 0.02, but the
    // expected volume is exactly 0 and the pan stays centred. With factor 10 the same place is
    // audible and panned.
    const struct {
        const char* name;
        uint32_t flags;
        Vec position;
        bool hearing;
        // The radius is taken off the squared distance, not the distance: at 1000 units 0.01 -
        // 0.02 is below zero, which counts as no distance, so the sound has full volume and a
        // centred pan.
        float distanceFactor, radius;
        // Pan is 0 straight ahead along the axis, 1 straight behind and 0.5 to the side.
        float volume, pan;
    } cases[] = {
        {"not positional", 0, {5000, 0, 0}, true, 1, 0, 0.8f, 0.5f},
        {"no hearing position", kSoundPositional, {5000, 0, 0}, false, 1, 0, 0.8f, 0.5f},
        {"at the hearing position", kSoundPositional, {0, 0, 0}, true, 1, 0, 0.8f, 0.5f},
        {"1000 units ahead", kSoundPositional, {1000, 0, 0}, true, 1, 0, 0.8f * k / (k + 0.01f), 0.0f},
        {"1000 units behind", kSoundPositional, {-1000, 0, 0}, true, 1, 0, 0.8f * k / (k + 0.01f), 1.0f},
        {"1000 units aside", kSoundPositional, {0, 1000, 0}, true, 1, 0, 0.8f * k / (k + 0.01f), 0.5f},
        {"10000 units", kSoundPositional, {0, 0, 10000}, true, 1, 0, 0.8f * k / (k + 1.0f), 0.5f},
        {"20000 units", kSoundPositional, {20000, 0, 0}, true, 1, 0, 0.0f, 0.5f},
        {"own distance factor",
         kSoundPositional | kSoundOwnDistanceFactor,
         {20000, 0, 0},
         true,
         10,
         0,
         0.8f * 1.0f / (1.0f + 4.0f),
         0.0f},
        {"inside the radius",
         kSoundPositional | kSoundSubtractRadius,
         {1000, 0, 0},
         true,
         1,
         0.02f,
         0.8f,
         0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec hearing{0, 0, 0};
        // Null clears the hearing position left by the previous case; without one, positional
        // sounds are not attenuated.
        sfx->SetHearingPosition(c.hearing ? hearing.p() : nullptr);
        SoundParams params = Params(1, c.flags, 0.8f);
        params.distanceFactor = c.distanceFactor;
        params.radius = c.radius;
        // Both start outside the valid range, so a result that is never written fails the
        // comparison.
        float volume = -1.0f, pan = -1.0f;
        sfx->ComputeVolumePan(&volume, &pan, c.position.p(), &params);
        EXPECT_NEAR(volume, c.volume, 1e-6);
        EXPECT_NEAR(pan, c.pan, 1e-6);
    }
}

TEST_F(SoundManagerTest, PlacedSampleHasTheExpectedGainOnEachSide) {
    Load(1, Constant(0.5f, 1000));
    const Vec origin{0, 0, 0}, axis{1, 0, 0}, ahead{1000, 0, 0}, behind{-1000, 0, 0};
    sfx->SetHearingPosition(origin.p());
    sfx->SetListenerPosition(origin.p());
    sfx->SetListenerAxis(axis.p());
    const SoundParams params = Params(1, kSoundPositional);
    // 1000 units: 0.1 / 0.11 of full volume, -227 hundredths; the pan reaches the buffer as one hundredth.
    sfx->Play(&params, Handle(1), 1.0f, kRate, ahead.p());
    // The two sides are interleaved, so out[2] and out[3] are the pair of frame 1. Attenuations
    // add in decibels, which is why the gains are multiplied.
    std::vector<float> out = Pull(4);
    EXPECT_FLOAT_EQ(out[2], 0.5f * Gain(-227));
    EXPECT_FLOAT_EQ(out[3], 0.5f * Gain(-227) * Gain(-1));
    // The first sound has to go before the second starts, or the mix would hold both. With the
    // sound behind, the one hundredth moves to the other side.
    sfx->Stop(Handle(1));
    sfx->Play(&params, Handle(2), 1.0f, kRate, behind.p());
    out = Pull(4);
    EXPECT_FLOAT_EQ(out[2], 0.5f * Gain(-227) * Gain(-1));
    EXPECT_FLOAT_EQ(out[3], 0.5f * Gain(-227));
}

TEST_F(SoundManagerTest, FarSoundIsSilentButKeepsItsChannel) {
    Load(1, Constant(0.5f, 1000));
    const Vec origin{0, 0, 0}, far{20000, 0, 0};
    sfx->SetHearingPosition(origin.p());
    const SoundParams params = Params(1, kSoundPositional);
    sfx->Play(&params, Handle(1), 1.0f, kRate, far.p());
    EXPECT_EQ(Pull(2)[2], 0.0f);
    // Silence by distance is not the end of a sound: it still counts as playing and holds channel
    // 0, so the next free one is 1.
    EXPECT_EQ(sfx->IsPlaying(Handle(1)), 1);
    EXPECT_EQ(sfx->FindChannel(Handle(1)), 0);
    EXPECT_EQ(sfx->FindFreeChannel(), 1);
}

TEST_F(SoundManagerTest, AllChannelsBusyALouderSoundTakesTheQuietestOne) {
    std::deque<SoundParams> params;
    for (uint32_t i = 0; i < 33; ++i) {
        // Each voice is as low as 1/128, so even 32 of them at full volume add up to only 0.25.
        // Sample 32 is the spare one for the newcomers.
        Load(i, Constant(1.0f / 128, 1000));
        // Rows 7 and 12 tie as the quietest, to settle which one is given up. Looping keeps the
        // table full for the whole test.
        params.push_back(Params(i, kSoundLoops, i == 7 || i == 12 ? 0.2f : 0.5f));
    }
    for (int i = 0; i < 32; ++i) {
        sfx->Play(&params[i], Handle(i), 1.0f, kRate, nullptr);
    }
    ASSERT_EQ(sfx->FindFreeChannel(), -1);

    SoundParams quiet = Params(32, 0, 0.1f);
    // At 0.1 the newcomer is quieter than the quietest row at 0.2, so no channel is given up and
    // Play drops the sound.
    EXPECT_EQ(sfx->StealChannel(nullptr, &quiet), -1);
    sfx->Play(&quiet, Handle(100), 1.0f, kRate, nullptr);
    EXPECT_EQ(sfx->FindChannel(Handle(100)), -1);

    // The first of the two quietest rows goes; its voice stops.
    const SoundParams loud = Params(32, 0, 0.9f);
    EXPECT_EQ(sfx->StealChannel(nullptr, &loud), 7);
    sfx->Play(&loud, Handle(101), 1.0f, kRate, nullptr);
    EXPECT_EQ(sfx->FindChannel(Handle(101)), 7);
    EXPECT_EQ(sfx->IsPlaying(Handle(101)), 1);
    EXPECT_EQ(sfx->FindChannel(Handle(7)), -1);
    const auto gain = [](float volume) { return Gain(CDirectSoundSample::ToBufferVolume(volume)); };
    // Of the 32 rows, 30 still play at 0.5, row 12 at 0.2 and the newcomer at 0.9; a voice left
    // over from row 7 would raise the sum.
    EXPECT_NEAR(Pull(1)[0], (30 * gain(0.5f) + gain(0.2f) + gain(0.9f)) / 128, 1e-6);
}

TEST_F(SoundManagerTest, GroupScalesApplyFromTheNextRender) {
    Load(1, Constant(0.5f, 10000));
    SoundParams params = Params(1);
    params.volumeGroup = 3;
    sfx->Play(&params, Handle(1), 1.0f, kRate, nullptr);
    EXPECT_FLOAT_EQ(Pull(1)[0], 0.5f);
    sfx->SetGroupVolumeScale(3, 0.0f);
    EXPECT_FLOAT_EQ(sfx->GetGroupVolumeScale(3), 0.0f);
    // Setting the scale only stores it: the playing buffer keeps its old volume until the next
    // render or update.
    EXPECT_FLOAT_EQ(Pull(1)[0], 0.5f);
    // The render message has the same effect as a direct Update, which the following steps use.
    sfx->Receive(nullptr, RenderMessage, 0, 0);
    EXPECT_EQ(Pull(1)[0], 0.0f);
    sfx->SetGroupVolumeScale(3, 0.5f);
    sfx->Update();
    EXPECT_FLOAT_EQ(Pull(1)[0], 0.5f * Gain(-1250));
    sfx->SetGroupVolumeScale(3, 1.0f);
    sfx->Update();
    EXPECT_FLOAT_EQ(Pull(1)[0], 0.5f);

    platform::TraceCapture trace;
    // Groups outside 0..63 are traced and ignored, and reading one gives 0 rather than the 2.0
    // just set.
    for (int16_t group : {int16_t{-1}, int16_t{64}, int16_t{1000}}) {
        sfx->SetGroupVolumeScale(group, 2.0f);
        EXPECT_EQ(sfx->GetGroupVolumeScale(group), 0.0f);
    }
    EXPECT_NE(trace.Text().find("outside 0..63"), std::string::npos);

    sfx->SetGroupVolumeScale(5, 0.25f);
    // Changing the channel count resets the whole sound state: group 5 is back at 1.0 and the
    // playing sound is stopped. Its 10000 frames are far from used up, so the silence is not the
    // sample's natural end.
    sfx->SetChannelCount(16);
    EXPECT_FLOAT_EQ(sfx->GetGroupVolumeScale(5), 1.0f);
    EXPECT_EQ(sfx->IsPlaying(Handle(1)), 0);
    EXPECT_EQ(Pull(1)[0], 0.0f);
}

TEST_F(SoundManagerTest, HandleVolumeLastsUntilTheNextRender) {
    Load(1, Constant(0.5f, 10000));
    const SoundParams params = Params(1);
    sfx->Play(&params, Handle(1), 1.0f, kRate, nullptr);
    sfx->SetMasterVolume(0.5f);
    // Master and handle volume multiply: 0.5 * 0.5 gives 0.25, which becomes -1875 hundredths in
    // the buffer.
    sfx->SetVolume(0.5f, Handle(1));
    EXPECT_FLOAT_EQ(sfx->GetVolume(Handle(1)), 0.25f);
    EXPECT_FLOAT_EQ(Pull(1)[0], 0.5f * Gain(-1875));
    sfx->SetMasterVolume(1.0f);
    // The update works the volume out again from the parameter block and the master volume, both
    // 1.0 here, so the 0.5 set on the handle is forgotten.
    sfx->Update();
    EXPECT_FLOAT_EQ(sfx->GetVolume(Handle(1)), 1.0f);
    EXPECT_FLOAT_EQ(Pull(1)[0], 0.5f);
    sfx->SetPan(0.75f, Handle(1));
    EXPECT_FLOAT_EQ(sfx->GetPan(Handle(1)), 0.75f);
    // Handle 2 was never played; the getters answer 0 for a handle without a channel.
    EXPECT_EQ(sfx->GetVolume(Handle(2)), 0.0f);
    EXPECT_EQ(sfx->GetPan(Handle(2)), 0.0f);
    EXPECT_EQ(sfx->GetFrequency(Handle(2)), 0.0f);
}

TEST_F(SoundManagerTest, OneShotEndsLoopGoesOnAndFrequencyChangesTheSpeed) {
    // The ramp makes a mixed value reveal the play positions: the frame number can be read from
    // the sample itself.
    Load(1, Ramp(100));
    const SoundParams once = Params(1);
    const SoundParams loop = Params(1, kSoundLoops);
    sfx->Play(&once, Handle(1), 1.0f, kRate, nullptr);
    sfx->Play(&loop, Handle(2), 1.0f, 2.0f * kRate, nullptr);
    std::vector<float> out = Pull(10);
    // In output frame 3 the normal voice is at sample frame 3 and the double-speed one at 6.
    EXPECT_FLOAT_EQ(out[2 * 3], (3 + 6) / 32768.0f);
    EXPECT_FLOAT_EQ(sfx->GetFrequency(Handle(2)), 2.0f * kRate);
    sfx->SetFrequency(kRate, Handle(2));
    out = Pull(1);
    // After 10 frames the voices stand at 10 and 20. The new frequency changes the step from here
    // on but does not move the position.
    EXPECT_FLOAT_EQ(out[0], (10 + 20) / 32768.0f);
    // Takes both voices past the 100 frames of the sample: the one-shot ends by itself, the loop
    // wraps round.
    Pull(100);
    EXPECT_EQ(sfx->IsPlaying(Handle(1)), 0);
    EXPECT_EQ(sfx->IsPlaying(Handle(2)), 1);
    sfx->Stop(Handle(2));
    EXPECT_EQ(sfx->IsPlaying(Handle(2)), 0);
    EXPECT_EQ(sfx->FindChannel(Handle(2)), -1);
    EXPECT_EQ(Pull(1)[0], 0.0f);
}

TEST_F(SoundManagerTest, ExclusiveGroupPlaysOneSoundAtATime) {
    Load(1, Constant(0.25f, 50));
    SoundParams first = Params(1, kSoundExclusive);
    first.exclusiveGroup = 4;
    SoundParams second = first;
    SoundParams otherGroup = first;
    otherGroup.exclusiveGroup = 5;
    sfx->Play(&first, Handle(1), 1.0f, kRate, nullptr);
    // While the first sound of group 4 plays, the newcomer is refused rather than replacing it;
    // group 5 is not affected.
    sfx->Play(&second, Handle(2), 1.0f, kRate, nullptr);
    sfx->Play(&otherGroup, Handle(3), 1.0f, kRate, nullptr);
    EXPECT_EQ(sfx->IsPlaying(Handle(2)), 0);
    EXPECT_EQ(sfx->IsPlaying(Handle(3)), 1);
    // The sample has 50 frames, so 60 let the first sound run out. Its group is then open again
    // without a call to Stop.
    Pull(60);
    sfx->Play(&second, Handle(2), 1.0f, kRate, nullptr);
    EXPECT_EQ(sfx->IsPlaying(Handle(2)), 1);
}

TEST_F(SoundManagerTest, UnknownSampleTakesNoChannel) {
    const SoundParams params = Params(99);
    sfx->Play(&params, Handle(1), 1.0f, kRate, nullptr);
    // Null parameters are ignored in the same way as an unknown sample id.
    sfx->Play(nullptr, Handle(1), 1.0f, kRate, nullptr);
    EXPECT_EQ(sfx->FindChannel(Handle(1)), -1);
    EXPECT_EQ(sfx->IsPlaying(Handle(1)), 0);
    EXPECT_EQ(Pull(1)[0], 0.0f);
}

// The sample receiver hands a sample chunk on in its update, as the stream delivers it.
void Receive(CSampleReceiver& receiver, uint32_t sampleId, const std::vector<uint8_t>& image) {
    const ChunkBuffer header = receiver.BeginChunk();
    std::array<uint8_t, kSampleChunkHeaderSize> bytes{};
    const auto put = [&](size_t at, uint32_t v) { std::memcpy(bytes.data() + at, &v, 4); };
    // The image size goes into the header twice: as the payload size of the chunk and, at offset
    // 20, as the size of the sample itself. The id sits between them at 16, and the other bytes
    // stay zero.
    put(kChunkPayloadSizeOffset, static_cast<uint32_t>(image.size()));
    put(16, sampleId);
    put(20, static_cast<uint32_t>(image.size()));
    std::memcpy(header.data, bytes.data(), bytes.size());
    const ChunkBuffer payload = receiver.GetPayloadBuffer();
    std::memcpy(payload.data, image.data(), image.size());
    receiver.EndChunk();
    receiver.Update();
}

TEST_F(SoundManagerTest, ReceivedSampleReplacesTheOneWithItsIdAndFreesItsChannels) {
    CSampleReceiver receiver;
    Receive(receiver, 5, archive::WaveImage(1, kRate, Constant(0.25f, 1000)));
    Receive(receiver, 6, archive::WaveImage(1, kRate, Constant(0.125f, 1000)));
    ASSERT_EQ(SampleList::GetCount(), 2u);
    const SoundParams five = Params(5), six = Params(6);
    sfx->Play(&five, Handle(1), 1.0f, kRate, nullptr);
    sfx->Play(&six, Handle(2), 1.0f, kRate, nullptr);
    EXPECT_FLOAT_EQ(Pull(1)[0], 0.375f);

    // Sending id 5 again replaces the sample, so the count stays at 2. The sound playing the old
    // data loses its channel and does not go on with the new data, while the sound of sample 6
    // keeps channel 1.
    Receive(receiver, 5, archive::WaveImage(1, kRate, Constant(0.5f, 1000)));
    EXPECT_EQ(SampleList::GetCount(), 2u);
    EXPECT_EQ(sfx->FindChannel(Handle(1)), -1);
    EXPECT_EQ(sfx->FindChannel(Handle(2)), 1);
    EXPECT_FLOAT_EQ(Pull(1)[0], 0.125f);
    sfx->Play(&five, Handle(1), 1.0f, kRate, nullptr);
    // The new data is heard once the sound is played again: 0.5 + 0.125.
    EXPECT_FLOAT_EQ(Pull(1)[0], 0.625f);

    // A broken image still takes its place in the list, silent.
    Receive(receiver, 7, std::vector<uint8_t>(40, 0xEE));
    EXPECT_EQ(SampleList::GetCount(), 3u);
    const SoundParams seven = Params(7);
    sfx->Play(&seven, Handle(3), 1.0f, kRate, nullptr);
    EXPECT_EQ(sfx->IsPlaying(Handle(3)), 0);
    // Dropping an id that is not in the list changes nothing.
    sfx->DropSample(1234);
    EXPECT_EQ(SampleList::GetCount(), 3u);
}

TEST_F(SoundManagerTest, StopAllChannelsStopsEverySoundAndFreesTheTable) {
    Load(1, Constant(0.25f, 1000));
    const SoundParams loop = Params(1, kSoundLoops);
    for (int i = 0; i < 3; ++i) {
        sfx->Play(&loop, Handle(i), 1.0f, kRate, nullptr);
    }
    // One sample can sound on several channels at once: three voices of 0.25 add up.
    EXPECT_FLOAT_EQ(Pull(1)[0], 0.75f);
    sfx->StopAllChannels();
    EXPECT_EQ(Pull(1)[0], 0.0f);
    EXPECT_EQ(sfx->FindChannel(Handle(0)), -1);
    EXPECT_EQ(sfx->FindFreeChannel(), 0);
}

TEST_F(SoundManagerTest, ScaleToSoundUnits) {
    // One sound unit is 10000 world units; the array is scaled in place and signs are kept.
    float v[3] = {10000.0f, -20000.0f, 5.0f};
    sfx->ScaleToSoundUnits(v);
    EXPECT_FLOAT_EQ(v[0], 1.0f);
    EXPECT_FLOAT_EQ(v[1], -2.0f);
    EXPECT_FLOAT_EQ(v[2], 0.0005f);
}

} // namespace

// Stands in for the graphics engine's client list.
class FakeGraphicsEngine final : public IRVComponentServer {
public:
    // The log is held by reference, so it must outlive the engine, which still writes to it during
    // shutdown.
    explicit FakeGraphicsEngine(std::vector<std::string>& log) : log_(log) {}
    int32_t QueryInterface(uint32_t interfaceId, void** out) override {
        return AnswerInterface(interfaceId, out, static_cast<IRVComponentServer*>(this),
                               {IRVComponentServerId});
    }
    uintptr_t Receive(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) override { return 0; }
    int32_t Register(IRVClient* client, int32_t mask) override {
        log_.push_back("register mask " + std::to_string(mask));
        clients.push_back(client);
        return 1;
    }
    int32_t Unregister(IRVClient* client) override {
        log_.push_back("unregister");
        std::erase(clients, client);
        return 1;
    }
    uintptr_t Broadcast(IRVUnknown*, uint32_t message, uintptr_t, uintptr_t) override {
        // Walks the client list itself, so a client must not register or unregister while it
        // handles the message.
        for (IRVClient* client : clients) {
            client->Receive(this, message, 0, 0);
        }
        return 0;
    }

    std::vector<IRVClient*> clients;

private:
    std::vector<std::string>& log_;
};

TEST_F(SoundManagerTest, UpdatesAsAClientOfTheGraphicsEngine) {
    std::vector<std::string> log;
    auto* graphics = new FakeGraphicsEngine(log);
    RegisterComponent(GraphicEngineComponentId, graphics, 1);
    // The Init in SetUp ran before this engine was registered and found nothing to join. The first
    // call here registers the manager; the second must not do so again, or each render would reach
    // it twice.
    sfx->Init();
    sfx->Init();
    EXPECT_EQ(log, (std::vector<std::string>{"register mask " + std::to_string(RenderMessage)}));

    Load(1, Constant(0.5f, 10000));
    const SoundParams params = Params(1);
    sfx->Play(&params, Handle(1), 1.0f, kRate, nullptr);
    // The scale waits for a render, so the silence below proves that the broadcast reached the
    // manager through its registration.
    sfx->SetGroupVolumeScale(0, 0.0f);
    graphics->Broadcast(nullptr, RenderMessage, 0, 0);
    EXPECT_EQ(Pull(1)[0], 0.0f);

    InitializeComponents();
    // Shutdown has to take the manager off the client list, so that the engine is not left with a
    // pointer to it.
    ShutdownComponents();
    EXPECT_EQ(log.back(), "unregister");
}
