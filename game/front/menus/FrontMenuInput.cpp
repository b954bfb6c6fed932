/*
 * Turns the two stored references that the front-end menus share into pointers while those menus
 * link; a reference of 0 is skipped and leaves its pointers null.
 */
#include "game/front/menus/FrontMenuInput.h"

#include "core/resource/Resolve.h"
#include "game/world/state/SceneControl.h"
#include "graphics/character/CharacterVisual.h"

#include <string>

FrontMenuLinks ResolveFrontMenuLinks(IRVScopeProxy* resolver, uint32_t sceneController,
                                     uint32_t transitionVisual, const char* owner) {
    FrontMenuLinks links;
    if (sceneController != 0) {
        const std::string what = std::string(owner) + " scene controller";
        links.sceneMessages = ResolveAs<IRVClient>(resolver, sceneController, what.c_str());
        // The same object is asked for a second interface: messages go through the first, direct
        // calls such as FadeMusic through this one.
        links.scenes = ResolveAs<ISceneControl>(resolver, sceneController, what.c_str());
    }
    if (transitionVisual != 0) {
        const std::string what = std::string(owner) + " transition";
        if (auto* visual = ResolveAs<CCharacterVisual>(resolver, transitionVisual, what.c_str())) {
            links.transition = visual->GetCharacter();
        }
    }
    return links;
}
