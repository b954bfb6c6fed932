#pragma once

#include <cstdint>

class ICharacter;
class IRVClient;
class IRVScopeProxy;
class ISceneControl;

// The pad codes the front-end menus act on: the pad's button-down message of cross (accept) and start.
inline constexpr uint32_t kAcceptKey = 0x5E;
inline constexpr uint32_t kStartButtonDown = 0x53;
// The direction buttons: pressed, and left and right released.
inline constexpr uint32_t kUpKey = 0x54;
inline constexpr uint32_t kRightKey = 0x55;
inline constexpr uint32_t kDownKey = 0x56;
inline constexpr uint32_t kLeftKey = 0x57;
inline constexpr uint32_t kRightReleased = 0x95;
inline constexpr uint32_t kLeftReleased = 0x97;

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
