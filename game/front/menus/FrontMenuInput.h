#pragma once

#include <cstdint>

class ICharacter;
class IRVClient;
class IRVScopeProxy;
class ISceneControl;

// The pad codes the front-end menus act on: the pad's button-down message of cross (accept) and start.
inline constexpr uint32_t kAcceptKey = 0x5E;
inline constexpr uint32_t kStartButtonDown = 0x53;

// The scene controller and the transition character a front-end menu's record names.
struct FrontMenuLinks {
    IRVClient* sceneMessages = nullptr;
    ISceneControl* scenes = nullptr;
    ICharacter* transition = nullptr;
};

// Resolves the scene controller and the transition visual (a character visual) when their references are
// not 0; what does not resolve stays null, with a trace.
FrontMenuLinks ResolveFrontMenuLinks(IRVScopeProxy* resolver, uint32_t sceneController,
                                     uint32_t transitionVisual, const char* owner);
