/*
 * Drives the game's sound props with hand-made messages and reads the results from doubles. The
 * fixture puts a scheduler, a clock, a sound manager and a string system into the component table,
 * then fills a stage with the entries that the archive records refer to by index. Each test builds
 * one object from a record, sends it updates and checks the doubles' counters and flags. The
 * clock's ticks are set before an update, because the update reads them.
 */
#include "core/app/SFXManagerInterface.h"
#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "devices/sound/SampleDescriptor.h"
#include "devices/sound/SoundParams.h"
#include "game/world/actor/ActorManager.h"
#include "game/world/display/TrackPosition.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "game/world/sound/LoudSpeaker.h"
#include "game/world/sound/Speaker.h"
#include "graphics/engine/GraphicsIds.h"
#include "graphics/system2d/VisualString.h"
#include "graphics/transform/Transformation.h"
#include "tests/game/StringSystemDouble.h"
#include "tests/game/WorldObjectStage.h"
#include "tests/support/StepTimer.h"
#include "tools/archive/AnimationRecords.h"
#include "tools/archive/SoundPropRecords.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Entries: 0 a placement, 1 a sample descriptor, 2 a track along x from 0 to 400.
class SoundPropTest : public ::testing::Test {
protected:
    // The components are registered before any prop is built, since a prop enters itself with the
    // scheduler during its construction. The order of the stage calls fixes the entry numbers used
    // in the records.
    SoundPropTest() {
        RegisterComponent(ActorManagerId, &scheduler, 10);
        clock.SetFrameTicks(6);
        RegisterComponent(GameTimerId, &clock, 1);
        RegisterComponent(SFXManagerId, &channels, 2);
        RegisterComponent(GraphicEngineComponentId, &strings, 3);
        stage.AddTransformation(archive::TransformationRecord({{5, 6, 7}}), TransformationTypeId);
        stage.Add(&sample);
        stage.AddTransformation(archive::TransformPosRecord({}, {{{0, 0, 0}, {400, 0, 0}}}),
                                TransformPosTypeId);
    }

    template <typename T>
    T* Build(const archive::RecordBuilder& record, int16_t typeCode) {
        return stage.Build<T>(record, typeCode);
    }
    CSpeaker* Speaker(bool loop, bool active) {
        return Build<CSpeaker>(archive::SpeakerRecord({{0}, {1}, loop, active}), 10500);
    }
    static void Update(IRVClient* client) { client->Receive(nullptr, ActorUpdateMessage, 0, 0); }
    // Stands for samples that have run out: nothing is playing any more, while the count of plays
    // stays.
    void EndSounds() { channels.playing.clear(); }

    // Declared first and so destroyed last, after the stage and the doubles below it.
    EngineResetScope reset;
    ActorManagerDouble scheduler;
    StepTimer clock;
    SoundManagerDouble channels;
    StringSystemDouble<CVisualString> strings{[](IFont* font) { return new CVisualString(font); }};
    CSampleDescriptor sample{SoundParams{}};
    WorldObjectStage stage;
};

TEST_F(SoundPropTest, OneShotSpeakerPlaysOnceAndAgainWhenTold) {
    CSpeaker* speaker = Speaker(false, true);
    EXPECT_EQ(scheduler.infos.at(0)->flags, kClientWantsUpdate | kClientWantsDraw);
    Update(speaker);
    Update(speaker);
    EXPECT_EQ(channels.plays, 1);
    // With its sound over, a one-shot speaker turns inactive at the next update instead of
    // starting again; the play message makes it ready for one more play.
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
    clock.SetFrameTicks(0);
    Update(speaker);
    EXPECT_EQ(channels.playing.size(), 1u);
    // A stopped clock differs from a frame of zero ticks: here the looping sample is ended, and
    // the first update after the restart plays it anew, which makes the second play.
    clock.Stop();
    Update(speaker);
    EXPECT_TRUE(channels.playing.empty());
    clock.Start();
    clock.SetFrameTicks(6);
    Update(speaker);
    EXPECT_EQ(channels.plays, 2);
    EXPECT_EQ(channels.playing.size(), 1u);
}

TEST_F(SoundPropTest, LoudSpeakerMovesAlongItsTrackOnTheGameClock) {
    auto* speaker = Build<CLoudSpeaker>(archive::LoudSpeakerRecord({2}, 4.0f), 10501);
    EXPECT_EQ(speaker->GetKind(), ActorKind::LoudSpeaker);
    EXPECT_EQ(scheduler.infos.at(0)->flags, kClientDefaultFlags);
    // A loop of 4.0 takes 1200 ticks, so 300 ticks give the phase 300 / 1200 = 0.25, and on the
    // track of 400 units that is x = 100.
    clock.SetFrameTicks(300);
    Update(speaker);
    EXPECT_FLOAT_EQ(speaker->GetPhase(), 0.25f);
    EXPECT_NEAR(speaker->GetTransform()->position.x, 100.0f, 1e-3f);
    // A whole loop more comes back to the same place.
    clock.SetFrameTicks(1200);
    Update(speaker);
    EXPECT_NEAR(speaker->GetPhase(), 0.25f, 1e-6f);
    EXPECT_NEAR(speaker->GetTransform()->position.x, 100.0f, 1e-3f);
}

TEST_F(SoundPropTest, KilledLoudSpeakerStaysSilentAndStill) {
    // Set before the build so that it holds from the speaker's construction on. The clock still
    // gives 6 ticks, which would move a live speaker's phase to 6 / 1200 = 0.005, so the exact 0
    // shows that it stood still.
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
    // The text is taken from the string system during construction, and destroying the display
    // must return it, or the live count would stay at 1.
    stage.Destroy(display);
    EXPECT_EQ(strings.live, 0);
}

} // namespace
