#pragma once

#include "core/resource/ResourceObject.h"
#include "game/world/player/MainBehaviour.h"

#include <cstdint>
#include <string>
#include <vector>

class CEventSequence;
class PadInputState;

// The part every player behaviour shares, and alone the behaviour of simple states (idle, hurt, death): on
// entry it sets the body heights, the clip and the guard, picks the footstep sequence for the ground under
// the player, and switches on face-button edges and the stick.
class CMainBehaviourBase : public IMainBehaviour, public CResourceObject {
public:
    // False with the reason when the record (size bytes of the record's class) or its footstep table does
    // not fit the image.
    static bool Fits(ByteView record, size_t size, std::string& error);

    explicit CMainBehaviourBase(ByteView record);

    // Resolves the footstep table and the button, stick and circle-event references.
    void Link(const ResourceConstruction& construction) override;

    int32_t QueryInterface(uint32_t interfaceId, void** out) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;
    void Enter(CMainActor* player) override;
    void Leave() override;
    void HandleInput() override;
    void Update(float seconds, int32_t ticks) override;
    int32_t PostUpdate() override { return 0; }
    void Bounce(Vector3) override {}

    CMainActor* GetPlayer() const { return player_; }

protected:
    // Switches the player to next; false (and nothing) when next is none.
    bool SwitchTo(IMainBehaviour* next);
    // Heading toward the stick, speed toward the stick's share of the player's top speed by acceleration a
    // or deceleration b (units per tick per tick), and the horizontal velocity blended toward the heading by
    // grip c, over ticks.
    void MoveOnGround(float acceleration, float deceleration, float grip, int32_t ticks);
    // Position += velocity x ticks.
    void MoveByVelocity(int32_t ticks);
    bool IsStanding() const;
    float StickMagnitude() const;
    void FollowStick(int32_t ticks);

    CMainActor* player_ = nullptr;
    PadInputState* pad_ = nullptr;
    // Taken on a cross edge; the jump clears it while it flies.
    IMainBehaviour* cross_ = nullptr;

private:
    uint32_t GroundSoundKind() const;
    void UseFootstep(uint32_t kind);

    float stepHeight_;
    float headHeight_;
    uint32_t soundKind_ = 0;
    std::vector<uint32_t> footstepReferences_;
    std::vector<CEventSequence*> footsteps_;
    int16_t clip_;
    int32_t restart_;
    int32_t loop_;
    float velocityScale_;
    int32_t guard_;
    uint32_t crossReference_;
    uint32_t circleReference_;
    uint32_t triangleReference_;
    uint32_t squareReference_;
    uint32_t stickReference_;
    uint32_t circleEventReference_;
    IMainBehaviour* circle_ = nullptr;
    IMainBehaviour* triangle_ = nullptr;
    IMainBehaviour* square_ = nullptr;
    IMainBehaviour* stick_ = nullptr;
    IRVClient* circleEvent_ = nullptr;
};

// The behaviour a stored reference names, or null (with a trace when the reference is not 0 but names no
// behaviour).
IMainBehaviour* ResolveBehaviour(IRVScopeProxy* resolver, uint32_t reference, const char* what);
