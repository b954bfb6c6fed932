#pragma once

#include "core/component/Interfaces.h"
#include "core/component/ListControl.h"
#include "graphics/engine/DisplaySetup.h"
#include "graphics/engine/GraphicsSettings.h"

#include <cstdint>
#include <memory>

class C2DSystem;
class C3DPSXSystem;
class CScreen;
class IRV3DSystem;
class IRVDisplay;
class RenderFrame;

// The graphics component (GraphicEngineComponentId, GraphicSystemInterfaceId). Its clients register with
// a message mask in place of a priority and get every message whose id shares a bit with the mask.
class IRVGraphicSystem : public IRVComponentServer {
public:
    virtual IRVDisplay* GetDisplay() = 0;
    // Indices outside 0..6 are ignored (reads give 0).
    virtual void SetSettingInt(int32_t index, int32_t value) = 0;
    virtual void SetSettingFloat(int32_t index, float value) = 0;
    virtual GraphicsSettings* GetSettings() = 0;
    virtual int32_t GetSettingInt(int32_t index) const = 0;
    virtual float GetSettingFloat(int32_t index) const = 0;
    // Makes the render frame and sets it up on the first call; a failed set-up posts the quit request with
    // exit code 1. Gives the 3D system.
    virtual IRV3DSystem* OpenDisplay(int32_t width, int32_t height, int32_t bitsPerPixel) = 0;
};

// The graphics engine: owns the display, the 2D and 3D systems and, once the display is open, the render
// frame. On the frame tick it opens the frame, on the render message it runs the 2D pass and then the 3D
// pass; every message is then passed on to its clients, with no parameters.
class CGraphicEngine final : public IRVGraphicSystem {
public:
    explicit CGraphicEngine(DisplaySetup setup);
    // Leaves the system server, drops its clients and frees the 3D system, the render frame, what the frame
    // draws on, and the display object.
    ~CGraphicEngine() override;
    CGraphicEngine(const CGraphicEngine&) = delete;
    CGraphicEngine& operator=(const CGraphicEngine&) = delete;

    int32_t QueryInterface(uint32_t interfaceId, void** out) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;
    // mask is the message mask; appends the client. Returns 1.
    int32_t Register(IRVClient* client, int32_t mask) override;
    // Removes the client's first node: 1, or 0 when it was not registered.
    int32_t Unregister(IRVClient* client) override;
    // Calls every client whose mask shares a bit with the message, in registration order, naming the engine
    // as sender.
    uintptr_t Broadcast(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;

    IRVDisplay* GetDisplay() override;
    void SetSettingInt(int32_t index, int32_t value) override;
    void SetSettingFloat(int32_t index, float value) override;
    GraphicsSettings* GetSettings() override { return &settings_; }
    int32_t GetSettingInt(int32_t index) const override;
    float GetSettingFloat(int32_t index) const override;
    IRV3DSystem* OpenDisplay(int32_t width, int32_t height, int32_t bitsPerPixel) override;

    CScreen& GetScreen() { return *screen_; }
    C3DPSXSystem& Get3DSystem() { return *system3d_; }
    C2DSystem& Get2DSystem() { return *system2d_; }

private:
    class SClientList : public CElement {
    public:
        SClientList(IRVClient* c, uint32_t m) : client(c), mask(m) {}
        IRVClient* client;
        uint32_t mask;
    };

    DisplaySetup setup_;
    CListControl clients_;
    GraphicsSettings settings_;
    std::unique_ptr<CScreen> screen_;
    std::unique_ptr<C2DSystem> system2d_;
    std::unique_ptr<C3DPSXSystem> system3d_;
    RenderFrameParts frame_;
    IRVComponentServer* systemServer_ = nullptr;
};
