#pragma once

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "foundation/util/ObjectArena.h"
#include "graphics/RenderFrame.h"
#include "graphics/camera/CameraVisual.h"
#include "graphics/engine/GfxLibResourceFactory.h"
#include "graphics/engine/GraphicEngine.h"
#include "graphics/engine/GraphicsIds.h"
#include "graphics/mesh/MeshVisual.h"
#include "graphics/mesh/SurfaceBuilder.h"
#include "tools/demo/DemoArchive.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

// The demo scene of a "scene.txt" built with the graphics factories on the current render frame, whose
// surfaces come from the given builder: its textures uploaded to the frame, a graphics engine registered as
// the graphics component, the camera at the origin looking along x with z up and the box 600 units ahead.
// The frame and the builder outlive it.
class DemoStage {
public:
    DemoStage(RenderFrame& frame, ISurfaceBuilder& surfaces, const std::filesystem::path& sceneFile) {
        const demo::DemoScene scene = demo::ReadDemoScene(sceneFile);
        for (const demo::DemoTexture& texture : scene.textures) {
            const std::vector<uint32_t> texels = demo::CheckerTexels(texture);
            frame.UploadTexture(texture.id, texture.width, texture.height, 32,
                                reinterpret_cast<const uint8_t*>(texels.data()), 1);
        }
        ResetComponentTable();
        RegisterComponent(GraphicEngineComponentId, &engine_, 1);
        SetSurfaceBuilder(&surfaces);
        camera_ = Build<CCameraVisual>(CameraVisualTypeId,
                                       archive::CameraVisualRecord(scene.fov, scene.farDistance));
        mesh_ = Build<CMeshVisual>(MeshVisualTypeId, archive::MeshVisualRecord(demo::BoxMesh(scene.box)));
        cameraPlacement_.position = {0.0f, 0.0f, 0.0f};
        cameraPlacement_.rotation = {{0.0f, 0.0f, -1.0f, -1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f}};
        boxPlacement_.position = {600.0f, 0.0f, 0.0f};
        boxPlacement_.rotation.SetIdentity();
    }
    ~DemoStage() {
        for (auto it = built_.rbegin(); it != built_.rend(); ++it) {
            std::destroy_at(*it);
        }
        SetSurfaceBuilder(nullptr);
        ResetComponentTable();
    }
    DemoStage(const DemoStage&) = delete;
    DemoStage& operator=(const DemoStage&) = delete;

    // One whole frame: the frame tick, the camera visual placed and the box drawn at this phase of its turn
    // as the draw pass would, then the render pass (EndScene and Present included).
    void Run(float phase) {
        engine_.Receive(nullptr, FrameTickMessage, 0, 0);
        camera_->Draw(cameraPlacement_, 0, 0.0f);
        mesh_->Draw(boxPlacement_, 0, phase);
        engine_.Receive(nullptr, RenderMessage, 0, 0);
    }

private:
    template <typename T>
    T* Build(int16_t typeCode, const archive::RecordBuilder& record) {
        images_.push_back(record.GetBytes());
        const ResourceConstruction construction{ByteView(images_.back().data(), images_.back().size()),
                                                typeCode,
                                                nullptr,
                                                nullptr,
                                                0,
                                                static_cast<uint32_t>(built_.size()),
                                                &arena_};
        CResourceObject* built = nullptr;
        factory_.Construct(construction, built);
        T* typed = dynamic_cast<T*>(built);
        if (!typed) {
            std::abort();
        }
        built_.push_back(built);
        built->Link(construction);
        return typed;
    }

    CGraphicEngine engine_{DisplaySetup{}};
    CGfxLibResourceFactory factory_;
    ObjectArena arena_;
    std::vector<std::vector<uint8_t>> images_;
    std::vector<CResourceObject*> built_;
    CCameraVisual* camera_ = nullptr;
    CMeshVisual* mesh_ = nullptr;
    ObjectTransform cameraPlacement_;
    ObjectTransform boxPlacement_;
};
