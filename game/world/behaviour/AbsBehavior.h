#pragma once

#include "core/resource/ResourceObject.h"
#include "devices/sound/SoundSequence.h"
#include "foundation/util/ObjectArena.h"
#include "game/world/behaviour/StateActorBehavior.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

class IRVActor;
class IRVScopeProxy;

// The common base of the state-actor behaviours: transitions, enter messages, the sound sequence played
// along the actor's animation, and the state's parameters. A behaviour is shared data: the actor that first
// begins it becomes its actor for good, and that first Begin links it (resolves its references, links the
// sound sequence at that actor's position and picks the value of the difficulty current then).
class CAbsBehavior : public CResourceObject, public IRVStateActorBehavior {
public:
    ~CAbsBehavior() override;
    CAbsBehavior(const CAbsBehavior&) = delete;
    CAbsBehavior& operator=(const CAbsBehavior&) = delete;

    void Begin(IBehaviorActor* actor) override;
    void End() override {}
    // Plays the sound sequence up to the actor's animation phase.
    void Update(float dt) override;
    IRVStateActorBehavior* GetTransition(uint32_t event, uint32_t param) override;
    uint32_t GetDifficultyValue() override { return difficultyValue_; }
    int32_t GetAnimationIndex() override { return animationIndex_; }
    uint32_t GetEventMask() override;
    int32_t GetCollisionMode() override { return collisionMode_; }
    float GetFloatParam() override { return timeout_; }
    IRVClient* GetClient() override { return client_; }
    Vector3 GetTrackedPosition() override;
    int32_t GetOption() override { return releaseFlag_; }
    int32_t IsFlickering() override { return flickerFlag_; }
    int32_t IsReversed() override { return reverseFlag_; }

    using CResourceObject::Link;
    // Run by the first Begin; subclasses extend it.
    virtual void Link();
    bool IsLinked() const { return linked_; }
    // The actor of the first Begin, or null before it.
    IBehaviorActor* GetBehaviorActor() const { return actor_; }

protected:
    // Takes the base record's stored fields; the record has passed BuildBehavior's checks.
    explicit CAbsBehavior(const ResourceConstruction& construction);

    // Checks that the record holds size bytes and that both tables fit, then builds T over it.
    template <typename T>
    static T* BuildBehavior(const ResourceConstruction& construction, size_t size, std::string& error) {
        if (!CheckRecord(construction.record, size, error)) {
            return nullptr;
        }
        return construction.arena->New<T>(construction);
    }

    IRVScopeProxy* GetResolver() const { return resolver_; }
    // The difficulty (0..2) picked at link time, for the subclasses' per-difficulty values.
    size_t GetDifficultyIndex() const { return difficultyIndex_; }
    // Draws the actor's main character when it has one and the state's animation index is not negative.
    void DrawCharacter();

private:
    struct Transition {
        uint32_t event;
        uint32_t targetReference;
        uint32_t param;
        IRVStateActorBehavior* target;
    };
    struct EnterMessage {
        uint32_t targetReference;
        uint32_t message;
        uint32_t p1;
        IRVClient* target;
    };

    static bool CheckRecord(ByteView record, size_t size, std::string& error);

    ByteView record_;
    IRVScopeProxy* resolver_;
    int32_t animationIndex_;
    uint32_t difficultyValues_[3];
    float timeout_;
    uint32_t clientReference_;
    int32_t rampFlag_;
    CSoundSequence soundSequence_;
    uint32_t trackedReference_;
    int32_t releaseFlag_;
    int32_t killFlag_;
    int32_t collisionMode_;
    uint32_t stateWordB_;
    uint32_t stateWordC_;
    int32_t flickerFlag_;
    int32_t reverseFlag_;
    std::span<Transition> transitions_;
    std::span<EnterMessage> enterMessages_;

    uint32_t difficultyValue_ = 0;
    size_t difficultyIndex_ = 0;
    IBehaviorActor* actor_ = nullptr;
    bool linked_ = false;
    bool sendingEnterMessages_ = false;
    IRVClient* client_ = nullptr;
    IRVActor* trackedActor_ = nullptr;
};
