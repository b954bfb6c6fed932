/*
 * Gives components, interfaces and messages the numbers by which they are looked up and
 * dispatched. GetInterface takes a component id to pick the object and an interface id to pick the
 * view of it. Both are plain uint32_t, so swapped arguments still compile.
 */
#pragma once

#include <cstdint>

// Component ids are 0xSSCC0000, interface ids 0xSSCCII00; a message id is its interface id plus a small
// number.

inline constexpr uint32_t IRVUnknownId = 0x1000100;
inline constexpr uint32_t IRVClientId = 0x1000200;
inline constexpr uint32_t IRVFactoryId = 0x1000300;
inline constexpr uint32_t IRVComponentServerId = 0x1000500;
inline constexpr uint32_t IRVRegistryId = 0x1010400;
// Written with eight digits this is 0x01020600: SS 01, CC 02, II 06. DeviceControlId below has the
// same SS and CC with the lower half zero.
inline constexpr uint32_t IRVDeviceControlId = 0x1020600;
inline constexpr uint32_t IRVTimerId = 0x1040800;
inline constexpr uint32_t IRVResourceManagerId = 0x10A1300;
inline constexpr uint32_t IRVScopeId = 0x7000200;
inline constexpr uint32_t IRVScopeProxyId = 0x7000300;
inline constexpr uint32_t SceneScopeProxyId = 0x7000400;
inline constexpr uint32_t SegmentScopeProxyId = 0x7000500;
inline constexpr uint32_t IRVScopeManagerId = 0x7010100;

inline constexpr uint32_t ComponentRegistryId = 0x1010000;
inline constexpr uint32_t DeviceControlId = 0x1020000;
inline constexpr uint32_t SystemServerId = 0x1030000;
inline constexpr uint32_t PrivateTimerId = 0x1040000;
// The timers share SS 01 and CC 04 and differ in the lowest digit, so masking off the lower 16
// bits would make the four indistinguishable.
inline constexpr uint32_t GameTimerId = 0x1040001;
inline constexpr uint32_t MenuTimerId = 0x1040002;
inline constexpr uint32_t SceneTimerId = 0x1040003;
inline constexpr uint32_t SpuManagerId = 0x1090000;
inline constexpr uint32_t ResourceManagerId = 0x10A0000;
inline constexpr uint32_t SFXManagerId = 0x2050000;
inline constexpr uint32_t ProjectileSystemId = 0x3010000;
inline constexpr uint32_t AnimationHandlerId = 0x3020000;
inline constexpr uint32_t GameStateHandlerId = 0x3030000;
inline constexpr uint32_t ActorManagerId = 0x3040000;
inline constexpr uint32_t LogicCollisionSystemId = 0x3050000;
inline constexpr uint32_t PhysicCollisionSystemId = 0x3060000;
inline constexpr uint32_t MechanicsSystemId = 0x3070000;
inline constexpr uint32_t GraphicEngineComponentId = 0x4010000;
inline constexpr uint32_t MenuManagerId = 0x5010000;
inline constexpr uint32_t ScopeManagerId = 0x7010000;

// Sent once to every table component when it is initialised.
inline constexpr uint32_t SystemStartMessage = 0x1000010;

// The frame messages, sent every frame in this order: tick, update, draw, render.
inline constexpr uint32_t FrameTickMessage = 0x1000001;
inline constexpr uint32_t UpdateMessage = 0x1000002;
inline constexpr uint32_t DrawMessage = 0x1000004;
// Sent after DrawMessage although its number is lower: the frame order is 1, 2, 4, 3, so never
// derive it by sorting or counting up the ids.
inline constexpr uint32_t RenderMessage = 0x1000003;
