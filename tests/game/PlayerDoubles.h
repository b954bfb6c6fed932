/*
 * Gives tests of the player simple partners for its score panel, scene control, behaviours,
 * message receivers and visuals. The player's calls arrive through the real interfaces; the
 * doubles store or log them in public fields or a shared log, which the test reads afterwards, and
 * the answers they return are fixed or follow from those fields. They are resource objects, so
 * that a stage can hold them as entries for level data to refer to.
 */
#pragma once

#include "core/resource/ResourceObject.h"
#include "game/world/message/GameMessages.h"
#include "game/world/message/ScorePanelInterface.h"
#include "game/world/player/MainActor.h"
#include "game/world/player/MainBehaviour.h"
#include "game/world/state/SceneControl.h"
#include "graphics/camera/Visual.h"

#include <string>
#include <vector>

// Doubles of the player's collaborators that level data names by reference, kept as stage entries.

// Keeps score, health and lives as the panel's contract says; answers no interface.
class ScorePanelDouble final : public CResourceObject, public IRVScorePanel {
public:
    int32_t QueryInterface(uint32_t, void** out) override { return AnswerInterface(out, nullptr); }
    uintptr_t Receive(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) override { return 0; }
    void AddScore(int32_t amount) override { score += amount; }
    int32_t GetScore() override { return score; }
    float GetPlayTime() override { return 0.0f; }
    void AddHealth(int32_t amount) override { health += amount; }
    void AddLives(int32_t count) override { lives += count; }
    int32_t GetLives() override { return lives; }
    // Returns 1 once the health is used up: from 3, a damage of 2 returns 0 and a further 1
    // returns 1. The health is not held at zero and can go negative.
    int32_t TakeDamage(int32_t amount) override {
        health -= amount;
        return health <= 0 ? 1 : 0;
    }
    // Returns 1 when no life is left: from 2, losing one returns 0 and losing another returns 1.
    int32_t LoseLives(int32_t count) override {
        lives -= count;
        return lives < 1 ? 1 : 0;
    }

    int32_t score = 0;
    int32_t health = 3;
    int32_t lives = 2;
};

// Answers the scene index and records the scenes it is sent to and the music fades.
class SceneControlDouble final : public CResourceObject, public IRVClient, public ISceneControl {
public:
    static constexpr int32_t kIndex = 4;

    int32_t QueryInterface(uint32_t, void** out) override { return AnswerInterface(out, nullptr); }
    uintptr_t Receive(IRVUnknown*, uint32_t message, uintptr_t p1, uintptr_t) override {
        if (message == GetSceneIndexMessage) {
            return kIndex;
        }
        // The scene number travels in p1 itself, not behind a pointer.
        if (message == GotoSceneMessage) {
            gotoScenes.push_back(static_cast<int32_t>(p1));
        }
        return 0;
    }
    void RequestQuit() override {}
    int32_t GetCurrentLevelNumber() override { return 0; }
    int32_t GetLevelNumber(uint32_t) override { return kNoLevel; }
    void FadeMusic(int32_t out) override { fades.push_back(out); }

    std::vector<int32_t> gotoScenes;
    std::vector<int32_t> fades;
};

// A behaviour that logs its calls as "name:call", gives the player its guard on entry and moves it by step
// on each update.
class BehaviourDouble final : public CResourceObject, public IMainBehaviour {
public:
    // The log is held by reference and must outlive the behaviour. Several behaviours can share
    // one log, which then shows the order of their calls.
    BehaviourDouble(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}

    int32_t QueryInterface(uint32_t, void** out) override { return AnswerInterface(out, nullptr); }
    uintptr_t Receive(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) override { return 0; }
    // Has to run before the first update, which uses the player stored here. The guard is read at
    // this moment, so a test sets it beforehand.
    void Enter(CMainActor* entered) override {
        player = entered;
        player->SetGuard(guard);
        log_.push_back(name_ + ":enter");
    }
    void Leave() override { log_.push_back(name_ + ":leave"); }
    void HandleInput() override { log_.push_back(name_ + ":input"); }
    void Update(float, int32_t) override {
        log_.push_back(name_ + ":update");
        // Moves the player's own position by the full step, whatever time has passed; the default
        // step of zero leaves it in place.
        Vector3AddInPlace(player->GetPosition(), step);
    }
    int32_t PostUpdate() override { return 0; }
    void Bounce(Vector3 velocity) override { bounces.push_back(velocity); }

    CMainActor* player = nullptr;
    int32_t guard = 0;
    Vector3 step{};
    std::vector<Vector3> bounces;

private:
    std::string name_;
    std::vector<std::string>& log_;
};

// Counts the messages it receives.
class ClientDouble final : public CResourceObject, public IRVClient {
public:
    int32_t QueryInterface(uint32_t interfaceId, void** out) override {
        return AnswerInterface(interfaceId, out, static_cast<IRVClient*>(this), {IRVUnknownId, IRVClientId});
    }
    // Messages and senders grow together, so the same index in both describes one message. The
    // damage record comes by pointer and is copied, which keeps the latest one readable after the
    // call.
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t) override {
        messages.push_back(message);
        senders.push_back(sender);
        if (message == DamageMessage) {
            damage = *reinterpret_cast<const DamageRecord*>(p1);
        }
        return 0;
    }

    std::vector<uint32_t> messages;
    std::vector<IRVUnknown*> senders;
    DamageRecord damage;
};

// A visual that is its own instance and counts its draws.
class VisualDouble final : public CResourceObject, public CVisual, public IVisualInstance {
public:
    // Being its own instance, the visual counts draws made through the instance in the same object
    // the test holds.
    IVisualInstance* GetInstance() override { return this; }
    int32_t GetTypeCode() const override { return 0; }
    int32_t GetKind() const override { return 0; }
    void Draw(const ObjectTransform& placement, int32_t, float) override {
        ++draws;
        last = placement;
    }

    int draws = 0;
    ObjectTransform last{};
};
