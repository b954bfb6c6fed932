#pragma once

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/io/IORegistrar.h"
#include "core/io/Location.h"
#include "core/scope/ScopeManager.h"
#include "core/scope/ScopeMessages.h"
#include "core/scope/ScopeProxy.h"
#include "core/scope/ScopeRegistrar.h"
#include "core/timer/TimerInterface.h"
#include "game/front/registrar/GameRegistrar.h"
#include "game/front/state/GameStateHandler.h"
#include "game/world/actor/ActorManager.h"
#include "game/world/animation/AnimationHandler.h"
#include "game/world/collision/LogicCollisionSystem.h"
#include "game/world/mechanics/MechanicsSystem.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "game/world/physics/PhysicCollisionSystem.h"
#include "game/world/projectile/ProjectileSystem.h"
#include "platform/TraceSink.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/TempFolder.h"
#include "tools/archive/ArchiveWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

// A fresh engine with the game library registered first, as the programs do, then the core, IO and scope
// libraries; headless window, manual millisecond clock, traces captured, a temporary installation folder.
// StartEngine runs the start-up (without the data archive unless the test sets Config().startGame); Frames
// runs frames on the manual clock; WriteArchive puts an archive from the writer into the folder.
class GameEngine {
public:
    static constexpr uint32_t kFrameMilliseconds = 20;

    GameEngine() : engine(RegisterGameLibrary) {
        RegisterIOLibrary();
        RegisterScopeLibrary();
        ResetLocations();
        SetLocationFolder(folder.Path());
    }
    // The scope tree left at the end is released and destroyed before the components shut down.
    virtual ~GameEngine() {
        IRVScopeManager* scopes = Scopes();
        if (IRVScopeProxy* root = scopes ? scopes->GetRoot() : nullptr) {
            root->Release();
            for (int frame = 0; frame < 500 && root->GetState() != ScopeDead; ++frame) {
                engine.Run(1, kFrameMilliseconds);
                // A quit asked for while the tree goes (by a scene controller) must not end the engine first.
                while (engine.Window().PollEvent()) {
                }
            }
            EXPECT_EQ(root->GetState(), ScopeDead) << "the scope tree never finished its release";
            scopes->DestroyProxy(root);
            scopes->SetRoot(nullptr);
        }
        ResetLocations();
    }

    void WriteArchive(const archive::ArchiveWriter& writer, const std::string& name = "Varn5.cd") {
        const archive::Bytes bytes = writer.Build();
        folder.Write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

    void StartEngine() { ASSERT_EQ(engine.Start(), std::nullopt); }

    void Frames(int count, uint32_t milliseconds = kFrameMilliseconds) {
        ASSERT_EQ(engine.Run(count, milliseconds), std::nullopt);
    }

    // The scene messages the scope manager broadcasts, sent straight to one component.
    static void SendScene(IRVClient* to, uint32_t message, uintptr_t p1 = 0) {
        to->Receive(nullptr, message, p1, 0);
    }

    static CActorManager* Actors() {
        return static_cast<CActorManager*>(
            GetInterfaceAs<IRVActorManager>(ActorManagerId, IRVActorManagerId));
    }
    static CLogicCollisionSystem* LogicCollision() {
        return static_cast<CLogicCollisionSystem*>(
            GetInterfaceAs<IRVLogicCollisionSystem>(LogicCollisionSystemId, IRVLogicCollisionSystemId));
    }
    static CPhysicCollisionSystem* PhysicCollision() {
        return static_cast<CPhysicCollisionSystem*>(
            GetInterfaceAs<IRVPhysicCollisionSystem>(PhysicCollisionSystemId, IRVPhysicCollisionSystemId));
    }
    static CProjectileSystem* Projectiles() {
        return static_cast<CProjectileSystem*>(
            GetInterfaceAs<IRVProjectileSystem>(ProjectileSystemId, IRVProjectileSystemId));
    }
    static CGameStateHandler* GameState() {
        return static_cast<CGameStateHandler*>(
            GetInterfaceAs<IRVGameStateHandler>(GameStateHandlerId, IRVGameStateHandlerId));
    }
    static CAnimationHandler* Animations() {
        return static_cast<CAnimationHandler*>(
            GetInterfaceAs<IRVAnimationHandler>(AnimationHandlerId, IRVAnimationHandlerId));
    }
    static CMechanicsSystem* Mechanics() {
        return static_cast<CMechanicsSystem*>(
            GetInterfaceAs<IRVMechanicsSystem>(MechanicsSystemId, IRVMechanicsSystemId));
    }
    static IRVScopeManager* Scopes() {
        return GetInterfaceAs<IRVScopeManager>(ScopeManagerId, IRVScopeManagerId);
    }
    static IRVTimer* GameClock() { return GetInterfaceAs<IRVTimer>(GameTimerId, IRVTimerId); }

    bool Traced(const std::string& text) const { return traces.Text().find(text) != std::string::npos; }

    testing_support::TempFolder folder;
    platform::TraceCapture traces;
    EngineHarness engine;
};

// The game engine as a test fixture.
class GameFixture : public ::testing::Test, public GameEngine {};
