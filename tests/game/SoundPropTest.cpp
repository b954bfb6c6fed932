#include "tests/support/ResolverStub.h"

#include "core/app/SFXManager.h"
#include "core/component/ComponentTable.h"
#include "core/component/EngineReset.h"
#include "core/component/Ids.h"
#include "core/resource/ResourceList.h"
#include "core/timer/Timer.h"
#include "devices/sound/SampleDescriptor.h"
#include "devices/sound/SoundParams.h"
#include "foundation/util/ObjectArena.h"
#include "game/world/actor/ActorManager.h"
#include "game/world/display/TrackPosition.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "game/world/sound/LoudSpeaker.h"
#include "game/world/sound/Speaker.h"
#include "graphics/engine/GraphicsIds.h"
#include "graphics/system2d/2DSystem.h"
#include "graphics/system2d/VisualString.h"
#include "graphics/transform/Transformation.h"
#include "tools/archive/AnimationRecords.h"
#include "tools/archive/SoundPropRecords.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

class Scheduler final : public IRVActorManager {
public:
    int32_t QueryInterface(uint32_t interfaceId, void** out) override {
        return AnswerInterface(interfaceId, out, static_cast<IRVActorManager*>(this),
                               {IRVUnknownId, IRVClientId, IRVActorManagerId});
    }
    uintptr_t Receive(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) override { return 0; }
    int32_t Register(IRVClient*, CActorManagerClientInfo* info) override {
        infos.push_back(info);
        return killAll ? 0 : 1;
    }
    int32_t Unregister(IRVClient*) override { return 0; }
    void Broadcast(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) override {}
    void Kill(uint32_t) override {}
    void SetTrackTime(float) override {}
    float GetTrackTime() override { return 0.0f; }
    uint32_t NextId() override { return 0; }

    std::vector<CActorManagerClientInfo*> infos;
    bool killAll = false;
};

class SteppedClock final : public IRVTimer {
public:
    int32_t QueryInterface(uint32_t interfaceId, void** out) override {
        return AnswerInterface(interfaceId, out, static_cast<IRVTimer*>(this),
                               {IRVUnknownId, IRVClientId, IRVTimerId});
    }
    uintptr_t Receive(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) override { return 0; }
    uint32_t GetTicks() override { return 0; }
    double GetSeconds() override { return 0.0; }
    double GetDeltaSeconds() override { return ticks / 300.0; }
    uint32_t GetDeltaTicks() override { return ticks; }
    void Reset() override {}
    void Stop() override { running = 0; }
    void Start() override { running = 1; }
    uint32_t IsRunning() override { return running; }
    void SetRate(float) override {}
    uint32_t GetReserved(uint32_t, uint32_t*) override { return 0; }

    uint32_t ticks = 6;
    uint32_t running = 1;
};

// Plays a sound until the test ends it.
class Channels final : public IRVSFXManager {
public:
    int32_t QueryInterface(uint32_t interfaceId, void** out) override {
        return AnswerInterface(interfaceId, out, static_cast<IRVSFXManager*>(this),
                               {IRVUnknownId, IRVClientId, IRVSFXManagerId});
    }
    uintptr_t Receive(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) override { return 0; }
    void SetGroupVolumeScale(int16_t, float) override {}
    void Init() override {}
    void Play(const SoundParams*, SoundHandle handle, float, float, const float*) override {
        ++plays;
        playing.insert(handle);
    }
    void Stop(SoundHandle handle) override { playing.erase(handle); }
    int32_t IsPlaying(SoundHandle handle) override { return playing.count(handle) ? 1 : 0; }

    int plays = 0;
    std::set<SoundHandle> playing;
};

class Strings final : public IRV2DSystem {
public:
    int32_t QueryInterface(uint32_t interfaceId, void** out) override {
        return AnswerInterface(interfaceId, out, static_cast<IRV2DSystem*>(this),
                               {IRVUnknownId, IRVClientId, System2DInterfaceId});
    }
    uintptr_t Receive(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) override { return 0; }
    int32_t Register(IRVClient*, int32_t) override { return 1; }
    int32_t Unregister(IRVClient*) override { return 1; }
    uintptr_t Broadcast(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) override { return 0; }
    void Render2D() override {}
    int32_t GetScreenWidth() override { return 640; }
    int32_t GetScreenHeight() override { return 480; }
    IVisualString* CreateVisualString(IFont* font, const char*) override { return CreateVisualString(font); }
    IVisualString* CreateVisualString(IFont* font) override {
        ++live;
        return last = new CVisualString(font);
    }
    void DestroyVisualString(IVisualString* string) override {
        --live;
        delete string;
    }

    int live = 0;
    CVisualString* last = nullptr;
};

class EntryScope final : public ResolverStub {
public:
    ResourceSlot* ResolveReference(uint32_t reference) override {
        return reference < slots.size() ? &slots[reference] : nullptr;
    }
    std::vector<ResourceSlot> slots;
};

// Entries: 0 a placement, 1 a sample descriptor, 2 a track along x from 0 to 400.
class SoundPropTest : public ::testing::Test {
protected:
    SoundPropTest() {
        ResetEngine();
        RegisterComponent(ActorManagerId, &scheduler, 10);
        RegisterComponent(GameTimerId, &clock, 1);
        RegisterComponent(SFXManagerId, &channels, 2);
        RegisterComponent(GraphicEngineComponentId, &strings, 3);
        AddObject(Transformation(archive::TransformationRecord({{5, 6, 7}}), TransformationTypeId));
        AddObject(&sample);
        AddObject(
            Transformation(archive::TransformPosRecord({}, {{{0, 0, 0}, {400, 0, 0}}}), TransformPosTypeId));
    }
    ~SoundPropTest() override {
        for (auto it = built.rbegin(); it != built.rend(); ++it) {
            std::destroy_at(*it);
        }
        ResetEngine();
    }

    void AddObject(CResourceObject* object) {
        ResourceSlot slot;
        slot.flags = 1;
        slot.object = object;
        scope.slots.push_back(slot);
    }
    ResourceConstruction Construction(const archive::RecordBuilder& record, int16_t typeCode) {
        const std::vector<uint8_t>& bytes = records.emplace_back(record.GetBytes());
        return {ByteView(bytes.data(), bytes.size()), typeCode, &scope, &scope, 0, 0x00030004, &arena};
    }
    CResourceObject* Transformation(const archive::RecordBuilder& record, int16_t typeCode) {
        std::string error;
        CResourceObject* object = CTransformation::Build(Construction(record, typeCode), error);
        EXPECT_NE(object, nullptr) << error;
        return object;
    }
    template <typename T>
    T* Build(const archive::RecordBuilder& record, int16_t typeCode) {
        const ResourceConstruction construction = Construction(record, typeCode);
        std::string error;
        T* object = T::Build(construction, error);
        EXPECT_NE(object, nullptr) << error;
        object->Link(construction);
        built.push_back(object);
        return object;
    }
    CSpeaker* Speaker(bool loop, bool active) {
        return Build<CSpeaker>(archive::SpeakerRecord({{0}, {1}, loop, active}), 10500);
    }
    static void Update(IRVClient* client) { client->Receive(nullptr, ActorUpdateMessage, 0, 0); }
    void EndSounds() { channels.playing.clear(); }

    Scheduler scheduler;
    SteppedClock clock;
    Channels channels;
    Strings strings;
    CSampleDescriptor sample{SoundParams{}};
    EntryScope scope;
    ObjectArena arena;
    std::deque<std::vector<uint8_t>> records;
    std::vector<CResourceObject*> built;
};

TEST_F(SoundPropTest, OneShotSpeakerPlaysOnceAndAgainWhenTold) {
    CSpeaker* speaker = Speaker(false, true);
    EXPECT_EQ(scheduler.infos.at(0)->flags, kClientWantsUpdate | kClientWantsDraw);
    Update(speaker);
    Update(speaker);
    EXPECT_EQ(channels.plays, 1);
    EndSounds();
    Update(speaker);
    EXPECT_EQ(channels.plays, 1);
    EXPECT_FALSE(speaker->IsActive());
    speaker->Receive(nullptr, SpeakerPlayMessage, 0, 0);
    Update(speaker);
    EXPECT_EQ(channels.plays, 2);
}

TEST_F(SoundPropTest, InactiveSpeakerWaitsForItsMessage) {
    CSpeaker* speaker = Speaker(false, false);
    Update(speaker);
    EXPECT_EQ(channels.plays, 0);
    speaker->Receive(nullptr, SpeakerPlayMessage, 0, 0);
    Update(speaker);
    EXPECT_EQ(channels.plays, 1);
}

TEST_F(SoundPropTest, LoopingSpeakerStopsOnlyWhileTheClockStands) {
    CSpeaker* speaker = Speaker(true, true);
    Update(speaker);
    ASSERT_EQ(channels.plays, 1);
    // A short frame of a running clock advances by no tick: the sample goes on.
    clock.ticks = 0;
    Update(speaker);
    EXPECT_EQ(channels.playing.size(), 1u);
    clock.Stop();
    Update(speaker);
    EXPECT_TRUE(channels.playing.empty());
    clock.Start();
    clock.ticks = 6;
    Update(speaker);
    EXPECT_EQ(channels.plays, 2);
    EXPECT_EQ(channels.playing.size(), 1u);
}

TEST_F(SoundPropTest, LoudSpeakerMovesAlongItsTrackOnTheGameClock) {
    auto* speaker = Build<CLoudSpeaker>(archive::LoudSpeakerRecord({2}, 4.0f), 10501);
    EXPECT_EQ(speaker->GetKind(), ActorKind::LoudSpeaker);
    EXPECT_EQ(scheduler.infos.at(0)->flags, kClientDefaultFlags);
    clock.ticks = 300;
    Update(speaker);
    EXPECT_FLOAT_EQ(speaker->GetPhase(), 0.25f);
    EXPECT_NEAR(speaker->GetTransform()->position.x, 100.0f, 1e-3f);
    // A whole loop more comes back to the same place.
    clock.ticks = 1200;
    Update(speaker);
    EXPECT_NEAR(speaker->GetPhase(), 0.25f, 1e-6f);
    EXPECT_NEAR(speaker->GetTransform()->position.x, 100.0f, 1e-3f);
}

TEST_F(SoundPropTest, KilledLoudSpeakerStaysSilentAndStill) {
    scheduler.killAll = true;
    auto* speaker = Build<CLoudSpeaker>(archive::LoudSpeakerRecord({2}, 4.0f), 10501);
    Update(speaker);
    EXPECT_EQ(speaker->GetPhase(), 0.0f);
}

TEST_F(SoundPropTest, TrackPositionTakesOneHalfSizeTextAndGivesItBack) {
    auto* display = Build<CTrackPosition>(archive::TrackPositionRecord({1}), 10812);
    EXPECT_EQ(strings.live, 1);
    ASSERT_EQ(display->GetText(), strings.last);
    EXPECT_EQ(scheduler.infos.at(0)->flags, kClientWantsDraw);
    EXPECT_EQ(scheduler.infos.at(0)->clientPriority, 10000);
    void* out = &out;
    EXPECT_EQ(display->QueryInterface(IRVClientId, &out), 0);
    std::destroy_at(display);
    built.clear();
    EXPECT_EQ(strings.live, 0);
}

} // namespace
