#pragma once

#include "core/component/Ids.h"
#include "core/component/Interfaces.h"

#include <cstdint>

class ICharacter;

inline constexpr uint32_t IRVMenuManagerId = 0x5000000;
inline constexpr uint32_t IMenuItemId = 0x5000100;
inline constexpr uint32_t IMenuScreenId = 0x5000200;

// Messages of the menu library. The manager sends the screen messages with p1 = p2 = 0; items pass the item
// focus messages on to their listeners. MenuInputMessage: p1 points to the u32 pad message code (valid only
// during the call), p2 is the sending item's id.
inline constexpr uint32_t ScreenFocusGainedMessage = 0x5000601;
inline constexpr uint32_t ScreenFocusLostMessage = 0x5000602;
inline constexpr uint32_t ItemFocusGainedMessage = 0x5000603;
inline constexpr uint32_t ItemFocusLostMessage = 0x5000604;
inline constexpr uint32_t MenuInputMessage = 0x5000607;
inline constexpr uint32_t ScreenPushedMessage = 0x5000608;

class IMenuScreen;

// An element of a menu page: a rectangle on the virtual 4000 x 3000 screen placed from a parent.
class IMenuItem : public IRVClient {
public:
    // Draws the item; nonzero when it has the focus.
    virtual int32_t Draw() = 0;
    virtual int32_t IsFocused() = 0;
    // The point of the rectangle that the asker's anchor bits (its placement flags' high nibble) name.
    virtual void GetAnchor(uint8_t anchor, int32_t* x, int32_t* y) = 0;
    // Sets the parent only when none is set.
    virtual void SetParent(IMenuItem* parent) = 0;
    virtual void SetScreen(IMenuScreen* screen) = 0;
    virtual IMenuScreen* GetScreen() = 0;
    virtual void SetId(int32_t id) = 0;
    virtual int32_t GetId() = 0;
};

// A page the menu manager stacks.
class IMenuScreen : public IMenuItem {
public:
    virtual int32_t GetScreenValue1() = 0;
    virtual int32_t GetScreenValue2() = 0;
    virtual int32_t GetScreenValue3() = 0;
};

// The menu manager (component MenuManagerId): the stack of open screens, the overlay and the transition.
// Open, Close, CloseAll, Dismiss and SetOverlay pause and resume the game; Push, Remove and Pop move screens
// with the focus messages only.
class IRVMenuManager : public IRVClient {
public:
    // The screen's stack index when it is stacked already; -1 when the stack is full.
    virtual int32_t Open(IMenuScreen* screen) = 0;
    // The screen taken off the top, or null.
    virtual IMenuScreen* Close() = 0;
    virtual void CloseAll() = 0;
    virtual void Dismiss(IMenuScreen* screen) = 0;
    // 1 when the screen is stacked or pending.
    virtual int32_t IsOpen(IMenuScreen* screen) = 0;
    virtual int32_t Replace(IMenuScreen* oldScreen, IMenuScreen* newScreen) = 0;
    virtual int32_t IsTop(IMenuScreen* screen) = 0;
    virtual IMenuScreen* GetOverlay() = 0;
    virtual void SetOverlay(IMenuScreen* screen) = 0;
    virtual void SetTransition(ICharacter* character) = 0;
    virtual IMenuScreen* GetPending() = 0;
    // The stack index when stacked already; -1 when the stack is full; else the new top's answer to
    // ScreenFocusGainedMessage.
    virtual int32_t Push(IMenuScreen* screen) = 0;
    // The stack count afterwards.
    virtual int32_t Remove(IMenuScreen* screen) = 0;
    virtual IMenuScreen* Pop() = 0;
};
