#pragma once

#include "core/component/Interfaces.h"
#include "graphics/lines/WireBox.h"

#include <cstdint>

class C3DCamera;
class C3DLine;
class C3DLineGroup;
class C3DPSXMesh;
class I3DCamera;
class I3DMesh;
class IRVDisplay;
class IRVGraphicSystem;
class RenderFrame;

// The 3D system of the graphics engine (System3DInterfaceId): makes the engine's 3D objects, keeps the
// current camera and runs the two 3D steps of every frame.
class IRV3DSystem : public IRVUnknown {
public:
    // The render frame's BeginFrame, then ClearBackground with black; the frame, null without one.
    virtual RenderFrame* BeginFrame() = 0;
    // Fills the frustum planes from the current camera, uploads it, then EndScene and Present (1); what
    // Present returns, 0 without a render frame.
    virtual int32_t Render() = 0;
    // Makes this system the owner of a built mesh.
    virtual I3DMesh* CreateMesh(C3DPSXMesh* mesh) = 0;
    // Clears the mesh's owner; the mesh stays with its scope.
    virtual void DestroyMesh(C3DPSXMesh* mesh) = 0;
    virtual I3DCamera* CreateCamera() = 0;
    // The caller makes another camera current before destroying the current one.
    virtual void DestroyCamera(I3DCamera* camera) = 0;
    virtual C3DLine* CreateLine() = 0;
    virtual void DestroyLine(C3DLine* line) = 0;
    virtual C3DLineGroup* CreateLineGroup() = 0;
    virtual void DestroyLineGroup(C3DLineGroup* group) = 0;
    virtual I3DCamera* GetCamera() = 0;
    virtual IRVDisplay* GetDisplay() = 0;
    virtual IRVGraphicSystem* GetGraphicSystem() = 0;
};

// The 3D system, made by the graphics engine's constructor. It starts with a default line group and a
// default camera, which is current, and holds the wire box.
class C3DPSXSystem final : public IRV3DSystem {
public:
    explicit C3DPSXSystem(IRVGraphicSystem* engine);
    ~C3DPSXSystem() override;
    C3DPSXSystem(const C3DPSXSystem&) = delete;
    C3DPSXSystem& operator=(const C3DPSXSystem&) = delete;

    // Forwarded to the graphics engine.
    int32_t QueryInterface(uint32_t interfaceId, void** out) override;
    RenderFrame* BeginFrame() override;
    int32_t Render() override;
    I3DMesh* CreateMesh(C3DPSXMesh* mesh) override;
    void DestroyMesh(C3DPSXMesh* mesh) override;
    I3DCamera* CreateCamera() override;
    void DestroyCamera(I3DCamera* camera) override;
    C3DLine* CreateLine() override;
    void DestroyLine(C3DLine* line) override;
    C3DLineGroup* CreateLineGroup() override;
    void DestroyLineGroup(C3DLineGroup* group) override;
    I3DCamera* GetCamera() override { return currentCamera_; }
    IRVDisplay* GetDisplay() override { return display_; }
    IRVGraphicSystem* GetGraphicSystem() override { return engine_; }

    // Called by a camera's Activate.
    I3DCamera* SetCurrentCamera(I3DCamera* camera);
    C3DLineGroup* GetDefaultLineGroup() const { return defaultLineGroup_; }
    CWireBox& GetWireBox() { return wireBox_; }

private:
    IRVGraphicSystem* engine_;
    I3DCamera* currentCamera_ = nullptr;
    I3DCamera* defaultCamera_ = nullptr;
    IRVDisplay* display_ = nullptr;
    C3DLineGroup* defaultLineGroup_ = nullptr;
    CWireBox wireBox_{this};
};
