#pragma once

#include "core/component/AbsClient.h"
#include "core/component/Interfaces.h"
#include "graphics/system2d/ScreenSize.h"

#include <cstdint>

class IFont;
class IRVDisplay;
class IRVGraphicSystem;
class IVisualString;

inline constexpr uint32_t System2DInterfaceId = 0x4000400;
// Sent to the 2D system's clients once per frame, at the start of the render pass; they draw their sprites
// and texts on it.
inline constexpr uint32_t Render2DMessage = 0x4000401;

// The 2D half of the graphics engine (System2DInterfaceId): a server of priority-ordered clients, the screen
// size of every 2D conversion, and the maker of visual strings.
class IRV2DSystem : public IRVComponentServer {
public:
    // Broadcasts Render2DMessage.
    virtual void Render2D() = 0;
    virtual int32_t GetScreenWidth() = 0;
    virtual int32_t GetScreenHeight() = 0;
    // A new string bound to the font: colour (128, 128, 128), scale 1.0, proportional advance, the text (cut
    // to what the buffer holds) or an empty one.
    virtual IVisualString* CreateVisualString(IFont* font, const char* text) = 0;
    virtual IVisualString* CreateVisualString(IFont* font) = 0;
    virtual void DestroyVisualString(IVisualString* string) = 0;
};

// The process's 2D system, made with the graphics engine; it takes the screen size from the engine's display.
class C2DSystem final : public IRV2DSystem {
public:
    explicit C2DSystem(IRVGraphicSystem* engine);
    ~C2DSystem() override;
    C2DSystem(const C2DSystem&) = delete;
    C2DSystem& operator=(const C2DSystem&) = delete;

    // Forwarded to the graphics engine.
    int32_t QueryInterface(uint32_t interfaceId, void** out) override;
    uintptr_t Receive(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) override { return 0; }
    int32_t Register(IRVClient* client, int32_t priority) override;
    int32_t Unregister(IRVClient* client) override;
    uintptr_t Broadcast(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;

    void Render2D() override;
    int32_t GetScreenWidth() override { return GetScreenSize(display_).width; }
    int32_t GetScreenHeight() override { return GetScreenSize(display_).height; }
    IVisualString* CreateVisualString(IFont* font, const char* text) override;
    IVisualString* CreateVisualString(IFont* font) override;
    void DestroyVisualString(IVisualString* string) override;

private:
    IRVGraphicSystem* engine_;
    IRVDisplay* display_;
    CAbsComponentServer clients_;
};

// The process's 2D system; null while there is none.
C2DSystem* Get2DSystem();
// Its screen size; 0 x 0 without one.
ScreenSize Get2DScreenSize();
