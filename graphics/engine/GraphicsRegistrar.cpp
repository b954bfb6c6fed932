/*
 * Connects the two graphics libraries to the process-wide registries of the core library and
 * returns the graphics globals to their start state on an engine reset. Registration only makes
 * the engine object; OpenGraphicsDisplay later finds it through the component table, so it has to
 * run after registration.
 */
#include "graphics/engine/GraphicsRegistrar.h"

#include "core/component/ComponentTable.h"
#include "core/component/EngineReset.h"
#include "core/component/Ids.h"
#include "graphics/GammaTables.h"
#include "graphics/RenderFrame.h"
#include "graphics/effects/ParticleRandom.h"
#include "graphics/engine/GfxLibResourceFactory.h"
#include "graphics/engine/GraphicEngine.h"
#include "graphics/engine/GraphicsIds.h"
#include "graphics/engine/HighLvlGfxResourceFactory.h"
#include "graphics/mesh/SurfaceBuilder.h"
#include "graphics/system3d/FrustumPlanes.h"

void RegisterGraphicsLibrary(DisplaySetup setup, ISurfaceBuilder* surfaces) {
    // A static outlives this call, so the address given to AddResourceFactory stays valid for the
    // rest of the program.
    static CGfxLibResourceFactory factory;
    RegisterComponent(GraphicEngineComponentId, new CGraphicEngine(std::move(setup)), 1);
    SetSurfaceBuilder(surfaces);
    AddResourceFactory(&factory);
    AddEngineReset(ResetGraphicsLibrary);
}

void ResetGraphicsLibrary() {
    SetRenderFrame(nullptr);
    SetSurfaceBuilder(nullptr);
    FrustumPlanes = {};
    MovieFrameDrawn = 0;
    ResetParticleRandom();
    GetGammaTables() = {};
}

void RegisterHighLevelGraphicsLibrary() {
    static CHighLvlGfxResourceFactory factory;
    AddResourceFactory(&factory);
}

void OpenGraphicsDisplay() {
    // With no graphics engine in the component table the lookup gives null and no display is
    // opened.
    if (auto* engine = GetInterfaceAs<IRVGraphicSystem>(GraphicEngineComponentId, GraphicSystemInterfaceId)) {
        engine->OpenDisplay(640, 480, 16);
    }
}
