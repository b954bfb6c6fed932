/*
 * Sets up the game library in two stages. RegisterGameLibrary puts the library's components in the
 * component table and appends its resource factory; StartGameWorld later, once the components are
 * initialised, starts the game on top of them. The factory and its front-end builder live in one
 * static holder, because the resource factory is handed over by address. ResetGameLibrary empties
 * that holder and restarts the random generators, and registration enters it as an engine reset.
 */
#include "game/front/registrar/GameRegistrar.h"

#include "core/app/StartGame.h"
#include "core/component/ComponentTable.h"
#include "core/component/EngineReset.h"
#include "core/component/Ids.h"
#include "game/front/registrar/FrontClassBuilder.h"
#include "game/front/scene/MoviePlayer.h"
#include "game/front/state/GameStateHandler.h"
#include "game/world/actor/ActorManager.h"
#include "game/world/animation/AnimationHandler.h"
#include "game/world/collision/LogicCollisionSystem.h"
#include "game/world/event/EventRandom.h"
#include "game/world/factory/GameResourceFactory.h"
#include "game/world/mechanics/MechanicsSystem.h"
#include "game/world/message/GameIds.h"
#include "game/world/physics/PhysicCollisionSystem.h"
#include "game/world/player/MainActor.h"
#include "game/world/player/MainBehaviourRandom.h"
#include "game/world/projectile/ProjectileSystem.h"
#include "game/world/stateactor/SimpleStateActor.h"
#include "graphics/engine/GraphicEngine.h"
#include "graphics/engine/GraphicsIds.h"
#include "graphics/engine/Screen.h"

#include <memory>

namespace {

constexpr uint8_t kActorManagerPriority = 6;
constexpr uint8_t kGameComponentPriority = 15;
constexpr int32_t kStartDisplayMode = 2;

// The factory and its front-end builder of one registration.
struct GameFactories {
    explicit GameFactories(platform::WindowSystem& windows) : front(windows) {}
    // Must stay declared before the factory, which takes its address: members are built in this
    // order and destroyed in reverse, so the builder outlives the factory that points to it.
    CFrontClassBuilder front;
    GameResourceFactory factory{&front};
};

// The holder is created on the first call, so it does not depend on the order in which static
// objects of different sources are initialised. It is empty before registration and after a reset.
std::unique_ptr<GameFactories>& Factories() {
    static std::unique_ptr<GameFactories> factories;
    return factories;
}

} // namespace

void ResetGameLibrary() {
    Factories().reset();
    CMoviePlayer::ResetMovieSeed();
    ResetMainBehaviourRandom();
    ResetMainActorRandom();
    ResetEventRandom();
    ResetSimpleStateJitter();
}

void RegisterGameLibrary(platform::WindowSystem& windows) {
    AddEngineReset(ResetGameLibrary);
    // The pair must exist before its factory's address is passed on below. Registering again
    // replaces the pair and destroys the previous one, which ends the life of the earlier address.
    Factories() = std::make_unique<GameFactories>(windows);
    RegisterComponent(ActorManagerId, new CActorManager, kActorManagerPriority);
    RegisterComponent(LogicCollisionSystemId, new CLogicCollisionSystem, kGameComponentPriority);
    RegisterComponent(PhysicCollisionSystemId, new CPhysicCollisionSystem, kGameComponentPriority);
    RegisterComponent(ProjectileSystemId, new CProjectileSystem, kGameComponentPriority);
    RegisterComponent(GameStateHandlerId, new CGameStateHandler, kGameComponentPriority);
    RegisterComponent(AnimationHandlerId, new CAnimationHandler, kGameComponentPriority);
    RegisterComponent(MechanicsSystemId, new CMechanicsSystem, kGameComponentPriority);
    AddResourceFactory(&Factories()->factory);
}

bool StartGameWorld(std::string& failure) {
    // The display mode is set before the core starts. Without a graphic engine or a display this
    // step is skipped and the start goes on.
    if (auto* engine = GetInterfaceAs<IRVGraphicSystem>(GraphicEngineComponentId, GraphicSystemInterfaceId)) {
        if (IRVDisplay* display = engine->GetDisplay()) {
            display->SetDisplayMode(kStartDisplayMode);
        }
    }
    if (!StartGame(failure)) {
        return false;
    }
    // Reached only after a successful start; a missing logic collision system does not make the
    // start fail.
    if (auto* logic =
            GetInterfaceAs<IRVLogicCollisionSystem>(LogicCollisionSystemId, IRVLogicCollisionSystemId)) {
        logic->SetStaticMask(kStaticCollisionMask);
    }
    return true;
}
