#pragma once

#include "core/scope/ScopeMessages.h"
#include "foundation/math/Vector3.h"

#include <cstdint>

class ICollD;
class IRVClient;
class ICharacter;
class CEventSequence;

// The game's messages, 0x22GGNNNN by group: 0x00 game events and scene control, 0x02 actor scheduling,
// mechanics and the score panel query, 0x04 logic collision, 0x05 physics and orientation, 0x06 events.
// A receiver that does not know a message returns 0. Pointers in p1/p2 are valid only during the call.
// Floats passed by value travel as their bits in the low 32 bits.

// p1 0 (the race score panel: 1 or 0).
inline constexpr uint32_t TriggerMessage = 0x22000001;
// Take the sender's transform and appear there.
inline constexpr uint32_t SpawnAtSenderMessage = 0x22000002;
// p1 -> DamageRecord; the player answers 1 when it took the hit.
inline constexpr uint32_t DamageMessage = 0x22000003;
// p1 = signal value.
inline constexpr uint32_t SignalMessage = 0x22000004;
// p1 = amount.
inline constexpr uint32_t AddScoreMessage = 0x22000005;
inline constexpr uint32_t AddHealthMessage = 0x22000006;
inline constexpr uint32_t AddLifeMessage = 0x22000007;
// p1 = target actor, p2 = f32 duration in seconds as its bits.
inline constexpr uint32_t SetCameraTargetMessage = 0x22000009;
// p1 -> DamageRecord; treated by the player as DamageMessage.
inline constexpr uint32_t TouchDamageMessage = 0x22000012;
// p1 = 1.
inline constexpr uint32_t StateNoticeMessage = 0x22000013;
// p1 -> Vector3 velocity.
inline constexpr uint32_t BounceMessage = 0x22000020;
// SaveStateMessage (p1 = where to write the state, p2 = 0 for a waiting client, 1 for the others; the result
// is the byte count) and RestoreStateMessage (p1 = the client's saved state, or null) are the scope
// library's.

// Scene control, to the scene controller.
inline constexpr uint32_t NextSceneMessage = 0x22001000;
// p1 = scene index; p2 0, or the IScopeDescriptor* of a scene (its sender resolved the stored reference) to
// look up in the scene table.
inline constexpr uint32_t GotoSceneMessage = 0x22001001;
// The result is the current scene index.
inline constexpr uint32_t GetSceneIndexMessage = 0x22001002;
inline constexpr uint32_t ReloadSceneMessage = 0x22001003;

// Actor scheduling (the actor manager -> its clients).
inline constexpr uint32_t ActorWakeMessage = 0x22020000;
inline constexpr uint32_t ActorDeactivateMessage = 0x22020001;
inline constexpr uint32_t ActorActivateMessage = 0x22020002;
// p1 -> f32 frame seconds, p2 = u32 frame ticks by value.
inline constexpr uint32_t ActorUpdateMessage = 0x22020003;
// p1 -> f32 frame seconds, p2 -> u32 frame ticks (the mechanics system: p1 -> f32 sub-step seconds, p2 0).
inline constexpr uint32_t ActorPostUpdateMessage = 0x22020004;
// p1 -> f32 frame seconds, p2 -> u32 frame ticks.
inline constexpr uint32_t ActorDrawMessage = 0x22020005;
// p1 -> f32 sub-step seconds.
inline constexpr uint32_t MechanicsIntegrateMessage = 0x22020006;
// p1 -> Vector3 correction.
inline constexpr uint32_t MechanicsCorrectionMessage = 0x22020007;
// p1 -> u32 that receives the id, p2 0 or 1; nonzero result = takes part in checkpoints.
inline constexpr uint32_t ActorQueryIdMessage = 0x22020010;
// Nonzero while the score panel is busy.
inline constexpr uint32_t QueryPanelBusyMessage = 0x22020102;

// p1 -> ContactRecord; the sender is the other owner.
inline constexpr uint32_t ContactMessage = 0x22040000;

// p1 -> Matrix33 whose columns are right, forward and up.
inline constexpr uint32_t SetOrientationMessage = 0x22050000;
// p1 -> Vector3 resolved position (sender null).
inline constexpr uint32_t BodyPositionMessage = 0x22050001;
// p1 -> f32 yaw change in turns (sender null).
inline constexpr uint32_t PlatformCarryMessage = 0x22050002;

// p1 0, or the client the event is to act on.
inline constexpr uint32_t EventFireMessage = 0x22060000;
// p1 -> f32 seconds, p2 = u32 ticks by value.
inline constexpr uint32_t EventTickMessage = 0x22060001;
inline constexpr uint32_t EventStopMessage = 0x22060002;

// The parameter of DamageMessage and TouchDamageMessage. Always made zero-initialised.
struct DamageRecord {
    // The player takes an amount of 100 or more even while protected.
    int32_t amount = 0;
    Vector3 push{};
    // A state actor ignores a hit whose serial equals that of the last hit it took.
    uint32_t serial = 0;
    // Played / followed by the player when the hit is fatal; null = none.
    ICharacter* fatalCharacter = nullptr;
    CEventSequence* fatalSequence = nullptr;
    // The receiver's descriptor that was touched (contact damage).
    ICollD* touched = nullptr;
    // Nonzero: the player takes the hit even in its protected state.
    uint32_t ignoreProtection = 0;
};

// The parameter of ContactMessage.
struct ContactRecord {
    ICollD* own = nullptr;
    IRVClient* otherOwner = nullptr;
    ICollD* other = nullptr;
};
