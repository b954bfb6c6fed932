/*
 * Holds the game systems as members of one object and enters their addresses in the component
 * table, where the code being fuzzed can find them by id.
 */
#pragma once

#include "core/component/ComponentTable.h"
#include "core/component/EngineReset.h"
#include "core/component/Ids.h"
#include "game/front/state/GameStateHandler.h"
#include "game/world/actor/ActorManager.h"
#include "game/world/animation/AnimationHandler.h"
#include "game/world/collision/LogicCollisionSystem.h"
#include "game/world/message/GameIds.h"
#include "game/world/physics/PhysicCollisionSystem.h"
#include "game/world/projectile/ProjectileSystem.h"
#include "tests/support/StepTimer.h"

// The game systems that objects built from level records reach, made once per fuzz target on a fresh engine;
// nothing is started.
struct GameSystems {
    GameSystems() {
        // The members are already constructed when this body runs, so the reset follows their
        // constructors and precedes the first registration.
        ResetEngine();
        RegisterComponent(ActorManagerId, &actors, 6);
        RegisterComponent(LogicCollisionSystemId, &logic, 15);
        RegisterComponent(PhysicCollisionSystemId, &physics, 15);
        RegisterComponent(ProjectileSystemId, &projectiles, 15);
        RegisterComponent(GameStateHandlerId, &state, 15);
        RegisterComponent(AnimationHandlerId, &animations, 15);
        RegisterComponent(GameTimerId, &clock, 2);
    }

    // The table receives the plain addresses of these members, so the object must stay in place
    // and alive while they are in use.
    CActorManager actors;
    CLogicCollisionSystem logic;
    CPhysicCollisionSystem physics;
    CProjectileSystem projectiles;
    CGameStateHandler state;
    CAnimationHandler animations;
    StepTimer clock;
};
