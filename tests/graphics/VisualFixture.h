#pragma once

#include "tests/support/RecordingRenderFrame.h"

#include "core/component/ComponentRegistry.h"
#include "core/component/ComponentTable.h"
#include "core/component/EngineReset.h"
#include "core/component/Ids.h"
#include "core/resource/ResourceFactory.h"
#include "core/resource/ResourceList.h"
#include "core/resource/ResourceManager.h"
#include "core/scope/ScopeProxy.h"
#include "core/timer/TimerInterface.h"
#include "foundation/util/ObjectArena.h"
#include "graphics/camera/Visual.h"
#include "graphics/engine/GfxLibResourceFactory.h"
#include "graphics/engine/GraphicEngine.h"
#include "graphics/engine/GraphicsRegistrar.h"
#include "graphics/engine/HighLvlGfxResourceFactory.h"
#include "graphics/system2d/2DSystem.h"
#include "platform/window/HeadlessWindowSystem.h"
#include "tests/support/ResolverStub.h"
#include "tests/support/StepTimer.h"
#include "tests/support/TaggedObjectFactory.h"
#include "tools/archive/ScopeImageBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace visuals_test {

using FakeTimer = StepTimer;

// One draw of a recorded visual instance.
struct DrawnVisual {
    int id;
    ObjectTransform placement;
    int32_t a;
    float phase;
};

// Test resource type 100, a record {u32, i32 id}: a visual that is its own instance and records its draws.
class RecordingVisual final : public CResourceObject, public CVisual, public IVisualInstance {
public:
    static constexpr int16_t kTypeCode = 100;

    RecordingVisual(int id, std::vector<DrawnVisual>& log) : id_(id), log_(log) {}
    IVisualInstance* GetInstance() override { return this; }
    int32_t GetTypeCode() const override { return 0; }
    int32_t GetKind() const override { return 0; }
    void Draw(const ObjectTransform& placement, int32_t a, float phase) override {
        log_.push_back({id_, placement, a, phase});
    }

private:
    int id_;
    std::vector<DrawnVisual>& log_;
};

// The requester of a test image: resolves references of level 0 into its own table.
class ImageProxy final : public ResolverStub {
public:
    explicit ImageProxy(ResourceList& list) : list_(list) {}
    ResourceSlot* ResolveReference(uint32_t reference) override {
        return (reference >> 16 & 0xFF) == 0 ? list_.GetSlot(reference & 0xFFFF) : nullptr;
    }

private:
    ResourceList& list_;
};

// A graphics engine on a 640 x 480 recording render frame, the graphics factories and the test visual,
// and clocks; Load builds a scope image written by the archive writer through the resource manager.
class VisualFixture : public ::testing::Test {
protected:
    static constexpr uint16_t kScopeId = 7;

    VisualFixture() {
        AddEngineReset(ResetGraphicsLibrary);
        ResetEngine();
        RegisterComponent(GameTimerId, &gameClock, 15);
        RegisterComponent(MenuTimerId, &menuClock, 15);
        engine = new CGraphicEngine(DisplaySetup{&window, [this] {
                                                     auto made = std::make_unique<RecordingRenderFrame>();
                                                     frame = made.get();
                                                     return made;
                                                 }});
        RegisterComponent(GraphicEngineComponentId, engine, 1);
        engine->OpenDisplay(640, 480, 16);
        AddResourceFactory(&gfxFactory);
        AddResourceFactory(&highLevelFactory);
        AddResourceFactory(&recordingFactory);
    }

    ~VisualFixture() override {
        for (auto& image : images) {
            manager.DestroyResources(&image->list, nullptr);
        }
        images.clear();
        delete engine;
        ResetEngine();
    }

    struct LoadedImage {
        std::vector<uint8_t> bytes;
        ResourceList list;
        std::unique_ptr<ImageProxy> proxy;
    };

    // Builds every entry of the image; the list stays until the test ends.
    ResourceList& Load(const archive::ScopeImageBuilder& builder) {
        auto image = std::make_unique<LoadedImage>();
        image->bytes = builder.Build();
        std::string error;
        const ByteView view(image->bytes.data(), image->bytes.size());
        EXPECT_TRUE(image->list.Load(view, view.U32(12), error)) << error;
        image->proxy = std::make_unique<ImageProxy>(image->list);
        manager.QueueCreation(&image->list, kScopeId, image->proxy.get(), 0);
        manager.Receive(nullptr, UpdateMessage, 0, 0);
        images.push_back(std::move(image));
        return images.back()->list;
    }

    // The built object of an entry as T, or null.
    template <typename T>
    static T* Entry(ResourceList& list, uint16_t index) {
        ResourceSlot* slot = list.GetSlot(index);
        return slot && slot->IsConstructed() ? dynamic_cast<T*>(slot->object) : nullptr;
    }

    // A record for the test visual with this id.
    static archive::RecordBuilder RecordingVisualRecord(int32_t id) {
        archive::RecordBuilder record;
        record.U32(0).I32(id);
        return record;
    }

    platform::HeadlessWindowSystem window;
    FakeTimer gameClock;
    FakeTimer menuClock;
    CGraphicEngine* engine = nullptr;
    RecordingRenderFrame* frame = nullptr;
    CGfxLibResourceFactory gfxFactory;
    CHighLvlGfxResourceFactory highLevelFactory;
    std::vector<DrawnVisual> drawn;
    TaggedObjectFactory<RecordingVisual, std::vector<DrawnVisual>> recordingFactory{drawn};
    CResourceManager manager;
    std::vector<std::unique_ptr<LoadedImage>> images;
};

} // namespace visuals_test
