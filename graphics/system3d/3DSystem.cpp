/*
 * Creates and destroys cameras, lines and line groups, and opens and closes the 3D frame.
 * BeginFrame clears the picture; Render derives the shared culling planes from the current camera,
 * uploads that camera and presents. Planes read between the two calls are therefore those written
 * earlier.
 */
#include "graphics/system3d/3DSystem.h"

#include "graphics/RenderFrame.h"
#include "graphics/camera/Camera.h"
#include "graphics/engine/GraphicEngine.h"
#include "graphics/engine/GraphicsIds.h"
#include "graphics/mesh/Mesh.h"
#include "graphics/system3d/FrustumPlanes.h"
#include "graphics/system3d/Lines.h"

#include <cmath>

C3DPSXSystem::C3DPSXSystem(IRVGraphicSystem* engine) : engine_(engine) {
    display_ = QueryAs<IRVDisplay>(engine_, DisplayInterfaceId);
    defaultLineGroup_ = CreateLineGroup();
    defaultCamera_ = CreateCamera();
    // Render uses the current camera without a null test, so one is set from the start.
    currentCamera_ = defaultCamera_;
    display_ = engine_->GetDisplay();
}

// Frees just the two defaults; other objects made here remain their callers' to destroy.
C3DPSXSystem::~C3DPSXSystem() {
    DestroyLineGroup(defaultLineGroup_);
    DestroyCamera(defaultCamera_);
}

int32_t C3DPSXSystem::QueryInterface(uint32_t interfaceId, void** out) {
    return engine_->QueryInterface(interfaceId, out);
}

RenderFrame* C3DPSXSystem::BeginFrame() {
    RenderFrame* frame = GetRenderFrame();
    if (frame) {
        frame->BeginFrame();
        frame->ClearBackground(0, 0, 0);
    }
    return frame;
}

int32_t C3DPSXSystem::Render() {
    RenderFrame* frame = GetRenderFrame();
    if (!frame) {
        return 0;
    }
    const I3DCamera* camera = currentCamera_;
    const float farDistance = camera->GetFarDistance();
    const float h = camera->GetFovRadians() * 0.5f;
    // Half the vertical angle, its sine 3/4 of the horizontal one: a 90 degree view has h = 45
    // degrees, and asin(0.75 * 0.7071) is about 32 degrees.
    const float v = std::asin(0.75f * std::sin(h));
    const float ch = std::cos(h), sh = std::sin(h), cv = std::cos(v), sv = std::sin(v);
    // The camera looks along negative z: (0, 0, -10) gives 10 * sh at the left and right planes,
    // so it is inside. The near plane passes through the camera itself, and a far distance of 100
    // keeps points down to z = -150.
    FrustumPlanes = {{{ch, 0.0f, -sh, 0.0f},
                      {-ch, 0.0f, -sh, 0.0f},
                      {0.0f, 0.0f, 1.0f, 1.5f * farDistance},
                      {0.0f, 0.0f, -1.0f, 0.0f},
                      {0.0f, cv, -sv, 0.0f},
                      {0.0f, -cv, -sv, 0.0f}}};
    camera->UploadToFrame();
    frame->EndScene();
    return frame->Present(1);
}

I3DMesh* C3DPSXSystem::CreateMesh(C3DPSXMesh* mesh) {
    mesh->SetOwner(this);
    return mesh;
}

void C3DPSXSystem::DestroyMesh(C3DPSXMesh* mesh) {
    mesh->SetOwner(nullptr);
}

I3DCamera* C3DPSXSystem::CreateCamera() {
    return new C3DCamera(this);
}

void C3DPSXSystem::DestroyCamera(I3DCamera* camera) {
    delete camera;
}

C3DLine* C3DPSXSystem::CreateLine() {
    return new C3DLine(this);
}

void C3DPSXSystem::DestroyLine(C3DLine* line) {
    delete line;
}

C3DLineGroup* C3DPSXSystem::CreateLineGroup() {
    return new C3DLineGroup;
}

void C3DPSXSystem::DestroyLineGroup(C3DLineGroup* group) {
    delete group;
}

I3DCamera* C3DPSXSystem::SetCurrentCamera(I3DCamera* camera) {
    currentCamera_ = camera;
    return camera;
}
