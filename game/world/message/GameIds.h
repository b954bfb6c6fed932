#pragma once

#include <cstdint>

// Interface ids of the game world's components and actors (the component ids are in core/component/Ids.h).
inline constexpr uint32_t IRVActorId = 0x3000100;
inline constexpr uint32_t IRVProjectileSystemId = 0x3010100;
inline constexpr uint32_t IRVAnimationHandlerId = 0x3020300;
inline constexpr uint32_t IRVGameStateHandlerId = 0x3030200;
inline constexpr uint32_t IRVActorManagerId = 0x3040100;
inline constexpr uint32_t IRVLogicCollisionSystemId = 0x3050100;
inline constexpr uint32_t IRVPhysicCollisionSystemId = 0x3060100;
inline constexpr uint32_t IRVMechanicsSystemId = 0x3070100;
