/*
 * Lets code that looks up a 3-D system reach a camera without a renderer behind it. A request for
 * System3DInterfaceId on GraphicsComponent yields the CameraSystem it was built over, and
 * GetCamera there hands out whatever current points to. The create, render and display calls do
 * nothing and return null or zero.
 */
#pragma once

#include "core/component/AbsClient.h"
#include "core/component/Ids.h"
#include "graphics/camera/Camera.h"
#include "graphics/engine/GraphicsIds.h"
#include "graphics/system3d/3DSystem.h"

// A 3-D system of which only the current camera matters (null while current is null).
class CameraSystem final : public IRV3DSystem {
public:
    int32_t QueryInterface(uint32_t interfaceId, void** out) override {
        return AnswerInterface(interfaceId, out, static_cast<IRV3DSystem*>(this),
                               {IRVUnknownId, System3DInterfaceId});
    }
    RenderFrame* BeginFrame() override { return nullptr; }
    int32_t Render() override { return 0; }
    I3DMesh* CreateMesh(C3DPSXMesh*) override { return nullptr; }
    void DestroyMesh(C3DPSXMesh*) override {}
    I3DCamera* CreateCamera() override { return nullptr; }
    void DestroyCamera(I3DCamera*) override {}
    C3DLine* CreateLine() override { return nullptr; }
    void DestroyLine(C3DLine*) override {}
    C3DLineGroup* CreateLineGroup() override { return nullptr; }
    void DestroyLineGroup(C3DLineGroup*) override {}
    I3DCamera* GetCamera() override { return current; }
    IRVDisplay* GetDisplay() override { return nullptr; }
    IRVGraphicSystem* GetGraphicSystem() override { return nullptr; }

    C3DCamera camera{nullptr};
    // Starts at the system's own camera; a test can redirect it or clear it, and the next
    // GetCamera call sees the change.
    I3DCamera* current = &camera;
};

// The graphics component as game objects ask it for its 3-D system.
class GraphicsComponent : public CAbsClient {
public:
    explicit GraphicsComponent(CameraSystem& system) : system_(system) {}
    int32_t QueryInterface(uint32_t interfaceId, void** out) override {
        // Answered here ahead of the base class, so this id always leads to system_; other ids go
        // on to CAbsClient.
        if (interfaceId == System3DInterfaceId) {
            return AnswerInterface(out, static_cast<IRV3DSystem*>(&system_));
        }
        return CAbsClient::QueryInterface(interfaceId, out);
    }

private:
    // Held by reference, so the system must outlive this component.
    CameraSystem& system_;
};
