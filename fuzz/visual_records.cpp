// Arbitrary bytes as one record of the visual resource types of the graphics factories, built, linked and
// used, and what it submits drawn by a software frame of the small size (320 x 240) on a headless display,
// every texture id holding a small texture. Byte 0 picks the type; the record is the rest. Every stored
// reference resolves to the record's own entry, so references of the wrong type and characters among their
// own parts are tried too. Bytes 1..4 of the record give the phase or frame used.
#include "core/component/ComponentTable.h"
#include "core/component/EngineReset.h"
#include "core/component/Ids.h"
#include "core/resource/ResourceList.h"
#include "core/scope/ScopeProxy.h"
#include "foundation/util/ObjectArena.h"
#include "graphics/character/CharacterVisual.h"
#include "graphics/effects/BillBoard.h"
#include "graphics/effects/Emitter.h"
#include "graphics/effects/FXEnviroment.h"
#include "graphics/engine/GfxLibResourceFactory.h"
#include "graphics/engine/GraphicEngine.h"
#include "graphics/engine/GraphicsRegistrar.h"
#include "graphics/engine/HighLvlGfxResourceFactory.h"
#include "graphics/sprite/Sprite.h"
#include "graphics/system2d/2DSystem.h"
#include "graphics/system2d/Font.h"
#include "graphics/system2d/VisualString.h"
#include "graphics/system3d/3DSystem.h"
#include "graphics/transform/AnimatedValue.h"
#include "graphics/transform/Transformation.h"
#include "platform/Registry.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/window/HeadlessWindowSystem.h"
#include "render_soft/frame/SoftFrame.h"
#include "tests/support/ResolverStub.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <iterator>
#include <memory>
#include <vector>

namespace {

constexpr int16_t kTypes[] = {2002, 3000, 3001, 3002, 3003, 6008, 7000, 7500,
                              7700, 8003, 8004, 9004, 9005, 9006, 9007};

// The engine on a software frame with its display open, made once, in a folder of its own that holds
// "Render.lan"; default settings.
struct Scene {
    Scene() {
        AddEngineReset(ResetGraphicsLibrary);
        ResetEngine();
        // The frame reads "Render.lan" from the current folder when the display opens; libFuzzer's corpus
        // paths are relative, so the folder is changed only for that.
        const std::filesystem::path current = std::filesystem::current_path();
        std::filesystem::current_path(folder.Path());
        folder.Write("Render.lan", "Render error\nThe display could not be set up.\n\n");
        platform::Registry::Install(platform::Registry());
        RegisterComponent(GraphicEngineComponentId, engine, 1);
        engine->OpenDisplay(640, 480, 16);
        std::filesystem::current_path(current);
        const std::vector<uint32_t> texels(4 * 4, 0xFF8040C0u);
        for (uint32_t id = 0; id < kTextureTableSize; ++id) {
            frame->UploadTexture(id, 4, 4, 32, reinterpret_cast<const uint8_t*>(texels.data()), 1);
        }
    }

    testing_support::TempFolder folder;
    platform::HeadlessWindowSystem window;
    CSoftFrame* frame = nullptr;
    CGraphicEngine* engine = new CGraphicEngine(
        DisplaySetup{&window, [this] {
                         auto display = std::make_unique<platform::HeadlessDisplay>();
                         auto made = std::make_unique<CSoftFrame>(SoftFrameSize::Size320x240, *display);
                         frame = made.get();
                         return RenderFrameParts(std::move(display), std::move(made));
                     }});
    CGfxLibResourceFactory gfx;
    CHighLvlGfxResourceFactory highLevel;
};

void Use(CResourceObject* built, float phase, int32_t index, Scene& scene) {
    ObjectTransform placement;
    placement.position = {phase, 0.0f, 1000.0f};
    placement.rotation.SetIdentity();
    if (auto* transformation = dynamic_cast<ITransformation*>(built)) {
        transformation->Evaluate(phase);
    }
    if (auto* value = dynamic_cast<IAnimatedFloat*>(built)) {
        value->Evaluate(phase);
    }
    if (auto* value = dynamic_cast<IAnimatedInteger*>(built)) {
        value->Evaluate(phase);
    }
    if (auto* value = dynamic_cast<IAnimatedBool*>(built)) {
        value->Evaluate(phase);
    }
    if (auto* sprite = dynamic_cast<CPSXSprite*>(built)) {
        sprite->Draw(index, index, index, 0x808080, phase, phase, index, index);
        sprite->DrawCropped(index, 0, index, 0x808080, phase, phase, phase, phase, 1, 1);
    }
    if (auto* font = dynamic_cast<C2DFont*>(built)) {
        CVisualString text(font);
        text.SetText("Text\\nmore\\");
        text.SetScale(phase);
        text.Draw(index, index);
        int32_t height = 0, width = 0;
        text.GetExtent(&height, &width);
    }
    if (auto* environment = dynamic_cast<CFXEnviroment*>(built)) {
        ParticleSpawn spawn{};
        spawn.position = placement.position;
        spawn.lifetime = phase;
        spawn.size = phase;
        spawn.frame = index;
        environment->AddParticle(spawn);
        environment->Update();
        environment->Draw(scene.engine->GetDisplay(), &scene.engine->Get3DSystem());
    }
    if (auto* emitter = dynamic_cast<CEmitter*>(built)) {
        emitter->Emit(placement, placement);
    }
    if (auto* visual = dynamic_cast<IVisual*>(built)) {
        visual->Draw(placement, index, phase);
    }
    if (auto* visual = dynamic_cast<CCharacterVisual*>(built)) {
        ICharacter* character = visual->GetCharacter();
        character->SetCurrentSet(index);
        character->PoseAtOffset(placement.position);
        character->GetPartPose(index);
        character->GetPartBox(index);
        character->SetPartVisual(index, visual);
        character->DrawParts();
    }
    scene.frame->EndScene();
    scene.frame->Present(0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Scene scene;
    if (size < 1) {
        return 0;
    }
    // A copy of exactly the record, so reads past it are caught.
    const std::vector<uint8_t> record(data + 1, data + size);
    ObjectArena arena;
    OneSlotScope proxy;
    const ByteView bytes(record.data(), record.size());
    proxy.slot.record = bytes;
    const ResourceConstruction construction{bytes, kTypes[data[0] % std::size(kTypes)], &proxy, &proxy, 0, 1,
                                            &arena};
    CResourceObject* built = nullptr;
    if (!scene.gfx.Construct(construction, built)) {
        scene.highLevel.Construct(construction, built);
    }
    if (!built) {
        return 0;
    }
    proxy.slot.object = built;
    proxy.slot.flags = 1;
    built->Link(construction);
    scene.frame->BeginFrame();
    Use(built, bytes.F32(1), bytes.I32(1), scene);
    std::destroy_at(built);
    return 0;
}
