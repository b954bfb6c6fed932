#pragma once

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "devices/sound/SampleDescriptor.h"
#include "devices/sound/SoundParams.h"
#include "game/world/behaviour/BehaviorActor.h"
#include "game/world/behaviour/StateActorBehavior.h"
#include "game/world/factory/GameClassIds.h"
#include "game/world/message/GameIds.h"
#include "game/world/projectile/ProjectileSystem.h"
#include "graphics/PhaseRamp.h"
#include "graphics/character/CharacterVisual.h"
#include "graphics/transform/Transformation.h"
#include "tests/game/RecordingDoubles.h"
#include "tests/game/StandingActor.h"
#include "tests/game/TestCharacter.h"
#include "tests/game/WorldObjectStage.h"
#include "tools/archive/AnimationRecords.h"
#include "tools/archive/CharacterRecords.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

// Doubles and a stage for the tests of the state behaviours.

// Runs its behaviours as the state actor does: a transition ends the old state, begins the new one and
// listens to the new one's events. Keeps what the behaviours did to it.
class BehaviourActor final : public StandingActor, public IBehaviorActor {
public:
    BehaviourActor() { transform.rotation.SetIdentity(); }

    IRVActor* GetActor() override { return this; }
    uint32_t GetEventMask() override { return state ? state->GetEventMask() : 0; }
    ICharacter* GetMainCharacter() override { return character; }
    CPhaseRamp* GetAnimationRamp() override { return &animationRamp; }
    CPhaseRamp* GetPlacementRamp() override { return &placementRamp; }
    int32_t RaiseEvent(uint32_t event, uint32_t param) override {
        raised.push_back(event);
        IRVStateActorBehavior* target = state ? state->GetTransition(event, param) : nullptr;
        if (!target) {
            return 0;
        }
        Enter(target);
        return 1;
    }
    void KillSelf() override { ++kills; }
    void SetStateWords(int32_t mode, uint32_t wordB, uint32_t wordC) override {
        collisionMode = mode;
        stateWordB = wordB;
        stateWordC = wordC;
    }

    void Enter(IRVStateActorBehavior* target) {
        if (state) {
            state->End();
        }
        state = target;
        target->Begin(this);
    }
    // One update: the animation ramp advances by dt, then the state updates.
    void Frame(float dt) {
        animationRamp.Advance(dt);
        state->Update(dt);
    }
    Vector3& Position() { return transform.position; }

    IRVStateActorBehavior* state = nullptr;
    ICharacter* character = nullptr;
    CPhaseRamp animationRamp;
    CPhaseRamp placementRamp;
    std::vector<uint32_t> raised;
    int kills = 0;
    int32_t collisionMode = -1;
    uint32_t stateWordB = 0;
    uint32_t stateWordC = 0;
};

inline constexpr archive::Reference kNone{0};
inline constexpr archive::Reference kTarget{1};
inline constexpr archive::Reference kSecond{2};
inline constexpr archive::Reference kAnchor{3};
inline constexpr archive::Reference kSample{4};
inline constexpr archive::Reference kRecorder{5};
inline constexpr archive::Reference kProjectileVisual{6};
inline constexpr archive::Reference kLine{7};
inline constexpr archive::Reference kTurnedAnchor{8};
inline constexpr uint16_t kFirstBehaviour = 9;

// Entries: 0 none, 1 the target actor, 2 a second actor, 3 the anchor (a transformation at the origin),
// 4 a sample descriptor, 5 a recording client, 6 a projectile visual, 7 a path along x from 0 to 100, 8 an
// anchor at the origin turned a quarter turn about z (its x axis along world y); the behaviours a test adds
// follow from 9.
class BehaviourStage : public ::testing::Test {
protected:
    BehaviourStage() {
        RegisterComponent(SFXManagerId, &channels, 2);
        RegisterComponent(ProjectileSystemId, &projectiles, 3);
        stage.Add(nullptr);
        stage.Add(&target);
        stage.Add(&second);
        stage.AddTransformation(archive::TransformationRecord({}), TransformationTypeId);
        stage.Add(&sample);
        stage.Add(&recorder);
        projectileVisual =
            stage.Build<CCharacterVisual>(archive::CharacterVisualRecord(OnePartCharacter()), 8004);
        stage.Add(projectileVisual);
        stage.AddTransformation(archive::TransformPosRecord({}, {{{0, 0, 0}, {100, 0, 0}}}),
                                TransformPosTypeId);
        stage.AddTransformation(archive::TransformationRecord({{0, 0, 0}, {0, -1, 0, 1, 0, 0, 0, 0, 1}}),
                                TransformationTypeId);
        target.transform.rotation.SetIdentity();
        second.transform.rotation.SetIdentity();
    }

    // Builds the behaviour as the next entry; gives its reference through index when asked.
    template <typename T>
    T* Add(const archive::RecordBuilder& record, GameClassId id) {
        T* behaviour = stage.Build<T>(record, static_cast<int16_t>(id));
        stage.Add(behaviour);
        ++added_;
        return behaviour;
    }
    // A one-part character whose animation moves it by length (along x and y, 3:4).
    CCharacter* MovingCharacter(float length) {
        archive::CharacterData data;
        data.partCount = 1;
        data.sets.push_back({true, 1, 2.0f, {0.6f * length, 0.8f * length, 0.0f}, {}, {{}}});
        return characters_.Bind(data);
    }
    // The i-th behaviour a test adds.
    static archive::Reference Next(uint16_t i) { return {static_cast<uint16_t>(kFirstBehaviour + i)}; }
    // The behaviour added ahead + 1 from now.
    archive::Reference Upcoming(uint16_t ahead = 0) const {
        return {static_cast<uint16_t>(kFirstBehaviour + added_ + ahead)};
    }

    EngineResetScope reset;
    SoundManagerDouble channels;
    ProjectileSystemDouble projectiles;
    StandingActor target;
    StandingActor second;
    CSampleDescriptor sample{SoundParams{}};
    RecordingClient recorder;
    CCharacterVisual* projectileVisual = nullptr;
    WorldObjectStage stage;
    BehaviourActor actor;

private:
    uint16_t added_ = 0;
    TestCharacters characters_;
};
