#pragma once

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "devices/sound/SampleDescriptor.h"
#include "game/front/state/GameStateHandler.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "game/world/message/ScorePanelInterface.h"
#include "game/world/race/AISled.h"
#include "game/world/race/MainActorSled.h"
#include "game/world/race/RacePanel.h"
#include "graphics/transform/Transformation.h"
#include "tests/game/PadDevices.h"
#include "tests/game/PhysicsDouble.h"
#include "tests/game/TestCharacter.h"
#include "tests/game/WorldObjectStage.h"
#include "tools/archive/AnimationRecords.h"
#include "tools/archive/RaceRecords.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <vector>

// Doubles and a stage for the sled tests: the scripted pad, ground everywhere (or nowhere) at one height, a
// race panel that keeps the reported progress, and a square closed track of four points whose start (0, 0, 0)
// faces +x.

class RacePanelDouble final : public CResourceObject, public IRacePanel, public IRVScorePanel {
public:
    // Keeps the latest value for each racer. Reading a racer that has not reported through
    // operator[] inserts and returns 0.
    void SetRacerProgress(int32_t racer, float value) override { progress[racer] = value; }
    int32_t QueryInterface(uint32_t, void** out) override { return AnswerInterface(out, nullptr); }
    uintptr_t Receive(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) override { return 0; }
    void AddScore(int32_t amount) override { score += amount; }
    int32_t GetScore() override { return score; }
    float GetPlayTime() override { return 0.0f; }
    void AddHealth(int32_t) override {}
    void AddLives(int32_t) override {}
    int32_t GetLives() override { return 0; }
    int32_t TakeDamage(int32_t) override { return 0; }
    int32_t LoseLives(int32_t) override { return 0; }

    std::map<int32_t, float> progress;
    int32_t score = 0;
};

class SledStage : public ::testing::Test {
protected:
    // Entries of the stage.
    static constexpr uint16_t kTrack = 1;
    static constexpr uint16_t kStart = 2;
    static constexpr uint16_t kPanel = 3;
    static constexpr uint16_t kRunSoundA = 4;
    static constexpr uint16_t kHorn = 5;
    static constexpr uint16_t kFirstFree = 6;
    static constexpr float kSide = 40000.0f;

    SledStage() {
        // The registered objects are members of this stage, so a change a test makes to the ground
        // or the pad reaches sleds that are already built.
        RegisterComponent(ActorManagerId, &actors, 6);
        RegisterComponent(PhysicCollisionSystemId, &ground, 15);
        RegisterComponent(GameStateHandlerId, &state, 15);
        RegisterComponent(DeviceControlId, &devices, 2);
        RegisterComponent(SFXManagerId, &sounds, 5);
        // The null takes entry 0, so the calls below fill 1 to 5 in the order of the constants:
        // track, start, panel, run sample, horn sample. Changing their order without the constants
        // would hand a sled the wrong object. The next object a test adds becomes entry 6,
        // kFirstFree.
        stage.Add(nullptr);
        stage.AddTransformation(archive::TransformPosRecord(
                                    {}, {{{0, 0, 0}, {kSide, 0, 0}, {kSide, kSide, 0}, {0, kSide, 0}}, true}),
                                TransformPosTypeId);
        // Heading +x: the yaw is a quarter turn.
        stage.AddTransformation(archive::TransformationRecord({{0, 0, 0}, {0, -1, 0, 1, 0, 0, 0, 0, 1}}),
                                TransformationTypeId);
        stage.Add(&panel);
        stage.Add(&runSample);
        stage.Add(&hornSample);
    }

    // Five characters of one part and five part sets of a second each.
    static archive::SledData Sled(int32_t racer) {
        // Every call makes a new valid record, so a test can change one field before building and
        // know that this field alone made the difference.
        archive::SledData sled;
        sled.characters.fill(OnePartCharacter({1.0f, 1.0f, 1.0f, 1.0f, 1.0f}));
        sled.track = {kTrack};
        sled.startTransformation = {kStart};
        sled.racePanel = {kPanel};
        sled.racerIndex = racer;
        sled.sounds[0] = {kRunSoundA};
        return sled;
    }

    CMainActorSled* Player(const archive::SledData& sled) {
        return stage.Build<CMainActorSled>(archive::MainActorSledRecord(sled, {kHorn}), 10700);
    }
    CMainActorSled* Player() { return Player(Sled(0)); }
    // The default rival is entry 0, the null entry. Computer racers run from 1 to 3, as records
    // with 0 or 4 are refused.
    CAISled* Computer(int32_t racer, uint16_t rival = 0) {
        return stage.Build<CAISled>(archive::AISledRecord(Sled(racer), {kTrack}, {rival}), 10701);
    }

    // What the actor manager sends a sled entering the track; started: the race starter's signal too.
    static void Enter(CAbstractSled* sled, bool started = true) {
        // Wake goes before activate, and the trigger comes last. Without the trigger the sled
        // stays held: it does not drive and takes no damage.
        sled->Receive(nullptr, ActorWakeMessage, 0, 0);
        sled->Receive(nullptr, ActorActivateMessage, 0, 0);
        if (started) {
            sled->Receive(nullptr, TriggerMessage, 0, 0);
        }
    }
    // One frame of dt seconds: update, then draw.
    static void Frame(CAbstractSled* sled, float dt) {
        // The message carries the address of this function's own dt, which is valid only until
        // Frame returns.
        sled->Receive(nullptr, ActorUpdateMessage, reinterpret_cast<uintptr_t>(&dt), 1);
        sled->Receive(nullptr, ActorDrawMessage, reinterpret_cast<uintptr_t>(&dt), 1);
    }
    static void Run(CAbstractSled* sled, float seconds, float dt = 0.02f) {
        // Rounds because a float quotient can fall just below the whole number: 0.2 / 0.02 must
        // give 10 frames, where truncation could give 9.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / dt)); ++i) {
            Frame(sled, dt);
        }
    }

    const SplinePath& TrackPath() {
        // Entry kTrack must hold a transformation that has a path, since both pointers are
        // dereferenced here.
        return *dynamic_cast<ITransformation*>(stage.ResolveReference(kTrack)->object)->GetPath();
    }
    Vector3 TrackPoint(float parameter) {
        Vector3 point;
        return TrackPath().GetPoint(parameter, point);
    }

    // Members are destroyed in reverse order. The reset therefore outlives all the others, and the
    // stage goes first, while the panel, the samples and the registered components still exist.
    EngineResetScope reset;
    ActorManagerDouble actors;
    PhysicsDouble ground;
    CGameStateHandler state;
    PadDeviceControl devices;
    // A reference into devices, which must be declared above it so that the pad exists when this
    // is bound.
    ScriptedControllerEngine& pad = devices.pad;
    SoundManagerDouble sounds;
    RacePanelDouble panel;
    CSampleDescriptor runSample{SoundParams{}};
    CSampleDescriptor hornSample{SoundParams{}};
    WorldObjectStage stage;
};
