#pragma once

#include <cstdint>

// Messages of the scope library. Unless given, p1 and p2 are 0.

// Requester -> scope manager: p1 = ScopeLoadRequest*; the result is the request id, 0 when refused.
inline constexpr uint32_t ScopeLoadRequestMessage = 0x7010101;
// Requester -> scope manager: p1 = request id.
inline constexpr uint32_t ScopeLoadCancelMessage = 0x7010102;
// Scope manager -> requester: p1 = ScopeImage* (valid during the call; the taker moves its block out),
// p2 = request id.
inline constexpr uint32_t ScopeLoadedMessage = 0x7010103;
// Scope receiver -> scope manager (null sender): p1 = ScopeImage*, as above.
inline constexpr uint32_t ScopeReceiveDoneMessage = 0x7010104;
// Scope receiver -> scope manager (null sender).
inline constexpr uint32_t ScopeReceiveAbortedMessage = 0x7010105;
// Scope proxy -> its parent; the sender is the child.
inline constexpr uint32_t ScopeChildReleasedMessage = 0x7010106;
// Scope manager -> requester: the load of request id p2 failed (no scope image in the stream, a truncated
// stream, an image that does not fit its buffer); the queue has moved on.
inline constexpr uint32_t ScopeLoadFailedMessage = 0x7010107;

// Broadcasts to the scope manager's clients (and proxy -> parent for activation); p1 = the 16-bit scope id.
inline constexpr uint32_t ScopeActivatedMessage = 0x7010206;
inline constexpr uint32_t ScopeDeactivatedMessage = 0x7010207;
// Broadcasts of a scene proxy.
inline constexpr uint32_t SceneActiveMessage = 0x7010208;
inline constexpr uint32_t SceneReleasedMessage = 0x7010209;
inline constexpr uint32_t SceneCreatedMessage = 0x701020A;
inline constexpr uint32_t SceneEnteredMessage = 0x701020D;
// Broadcast by the root scope when its image could not be loaded; p1 is its id.
inline constexpr uint32_t RootScopeFailedMessage = 0x701020E;
// Broadcasts of the scope manager when a checkpoint is saved or restored.
inline constexpr uint32_t ScopeCheckpointSaveMessage = 0x701020B;
inline constexpr uint32_t ScopeCheckpointRestoreMessage = 0x701020C;

// Scope manager -> root proxy, passed down the tree.
inline constexpr uint32_t ProxyCheckpointSaveMessage = 0x7000201;
inline constexpr uint32_t ProxyCheckpointRestoreMessage = 0x7000202;

// The game's checkpoint messages, handled by the scope manager.
inline constexpr uint32_t SaveStateMessage = 0x22000030;
inline constexpr uint32_t RestoreStateMessage = 0x22000031;
