#pragma once

#include "core/app/SFXManagerInterface.h"
#include "core/app/StartGame.h"
#include "core/component/AbsClient.h"
#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/io/DeviceControl.h"
#include "core/io/IORegistrar.h"
#include "core/io/Location.h"
#include "core/resource/Resolve.h"
#include "core/scope/ScopeManager.h"
#include "core/scope/ScopeProxy.h"
#include "core/scope/ScopeRegistrar.h"
#include "core/timer/TimerInterface.h"
#include "devices/sound/SoundLibResourceFactory.h"
#include "devices/sound/SoundParams.h"
#include "foundation/util/ObjectArena.h"
#include "graphics/engine/GraphicsRegistrar.h"
#include "menu/items/MenuItemRecord.h"
#include "menu/items/MenuSprite.h"
#include "menu/items/MenuText.h"
#include "menu/manager/MenuManager.h"
#include "menu/registrar/MenuRegistrar.h"
#include "menu/screen/MenuScreen.h"
#include "menu/screen/MenuScreenRecord.h"
#include "menu/strings/StringTable.h"
#include "menu/strings/StringTableRecord.h"
#include "platform/TraceSink.h"
#include "platform/input/ScriptedInputSystem.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/InputDeviceProvider.h"
#include "tests/support/RecordingRenderFrame.h"
#include "tests/support/StepTimer.h"
#include "tests/support/TaggedObjectFactory.h"
#include "tests/support/TempFolder.h"
#include "tools/archive/ArchiveWriter.h"
#include "tools/archive/MenuRecords.h"
#include "tools/archive/SoundRecords.h"
#include "tools/archive/SpriteRecords.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace menu_test {

using Log = std::vector<std::string>;

// DirectInput key codes of the default keyboard layout: arrows are the d-pad, space cross, escape start.
namespace keys {
inline constexpr uint8_t kEscape = 1, kSpace = 57, kUp = 200, kLeft = 203, kRight = 205, kDown = 208;
} // namespace keys

// The sound-effects manager of the tests: keeps the group scales and logs "play <sample id>" and every scale
// set as "scale <group> <value>".
class RecordingSFXManager final : public IRVSFXManager {
public:
    explicit RecordingSFXManager(Log& log) : log_(log) {}

    int32_t QueryInterface(uint32_t interfaceId, void** out) override {
        return AnswerInterface(interfaceId, out, static_cast<IRVSFXManager*>(this),
                               {IRVUnknownId, IRVClientId, IRVSFXManagerId});
    }
    uintptr_t Receive(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) override { return 0; }
    void Play(const SoundParams* params, SoundHandle, float, float, const float*) override {
        log_.push_back("play " + std::to_string(params->sampleId));
    }
    void SetGroupVolumeScale(int16_t group, float scale) override {
        scales[group] = scale;
        log_.push_back("scale " + std::to_string(group) + " " + std::to_string(scale).substr(0, 3));
    }
    float GetGroupVolumeScale(int16_t group) override {
        auto found = scales.find(group);
        return found == scales.end() ? 1.0f : found->second;
    }
    void Init() override {}

    std::map<int16_t, float> scales;

private:
    Log& log_;
};

// Test resource type 100, a record {u32, i32 tag}: a listener that logs what its items send as
// "<tag>: gained <item id>", "<tag>: lost <item id>" and "<tag>: input <item id> <pad code in hex>".
class RecordingListener final : public CResourceObject, public CAbsClient {
public:
    static constexpr int16_t kTypeCode = 100;

    RecordingListener(int32_t tag, Log& log) : tag_(tag), log_(log) {}

    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override {
        const std::string prefix = std::to_string(tag_) + ": ";
        auto* item = QueryAs<IMenuItem>(sender, IMenuItemId);
        const std::string id = item ? std::to_string(item->GetId()) : "?";
        char code[16] = {};
        switch (message) {
        case ItemFocusGainedMessage:
            log_.push_back(prefix + "gained " + id);
            break;
        case ItemFocusLostMessage:
            log_.push_back(prefix + "lost " + id);
            break;
        case MenuInputMessage:
            std::snprintf(code, sizeof code, "%X", *reinterpret_cast<const uint32_t*>(p1));
            log_.push_back(prefix + "input " + std::to_string(static_cast<int32_t>(p2)) + " " + code);
            break;
        default:
            break;
        }
        return 0;
    }

private:
    int32_t tag_;
    Log& log_;
};

inline archive::RecordBuilder ListenerRecord(int32_t tag) {
    archive::RecordBuilder record;
    record.U32(0).I32(tag);
    return record;
}

// The font of the menu scenes: character c is sprite frame c with texture id 1000 + c, 8 x 16 texels.
inline constexpr uint16_t kGlyphTextureBase = 1000;

inline archive::RecordBuilder FontSprite() {
    std::vector<archive::SpriteFrameData> frames;
    for (int code = 0; code < 128; ++code) {
        frames.push_back({static_cast<uint16_t>(kGlyphTextureBase + code), 8, 16});
    }
    return archive::SpriteRecord(0, frames);
}

// The colour a glyph is drawn in for a text colour (the 2D system raises each channel by half, at most 255,
// and keeps 5 bits).
constexpr uint32_t GlyphColour(uint32_t red, uint32_t green, uint32_t blue) {
    auto channel = [](uint32_t c) { return (c + c / 2 > 255 ? 255 : c + c / 2) & 0xF8; };
    return channel(red) << 16 | channel(green) << 8 | channel(blue);
}

// A started engine in the program's registrar order (core, graphics on a recording frame, high-level
// graphics, IO, menu, scope, then the sound library's factory with a recording sound manager), a menu clock
// the test steps, a scripted keyboard and the test listener factory. Start writes the archive whose root
// scope holds the test's records and runs frames until the root is built; the root is released before the
// engine shuts down.
class MenuEngine : public ::testing::Test {
protected:
    MenuEngine() : currentFolder_(folder.Path()) {
        folder.Write("input.lan", "Input failure\nThe input system could not start.\n");
        SetLocationFolder(folder.Path());
        DisplaySetup setup;
        setup.window = &engine.Window();
        setup.makeFrame = [this] {
            auto made = std::make_unique<RecordingRenderFrame>();
            frame = made.get();
            return made;
        };
        RegisterGraphicsLibrary(std::move(setup), nullptr);
        RegisterHighLevelGraphicsLibrary();
        RegisterIOLibrary();
        RegisterMenuLibrary();
        RegisterScopeLibrary();
        AddResourceFactory(&soundFactory_);
        AddResourceFactory(&listenerFactory_);
        sfx = new RecordingSFXManager(log);
        RegisterComponent(SFXManagerId, sfx, 5);
        menuClock = new StepTimer;
        RegisterComponent(MenuTimerId, menuClock, 15);
        keyboard = &input.AttachKeyboard();
        devices = std::make_unique<InputDeviceProvider>(input, engine.Window());
        engine.Config().devices = devices.get();
        engine.Config().openDisplay = OpenGraphicsDisplay;
        engine.Config().startGame = StartGame;
    }

    ~MenuEngine() override {
        if (scopes_ && scopes_->GetRoot()) {
            IRVScopeProxy* root = scopes_->GetRoot();
            root->Release();
            for (int pass = 0; pass < 100 && root->GetState() != ScopeDead; ++pass) {
                engine.Run(1);
            }
            scopes_->DestroyProxy(root);
            scopes_->SetRoot(nullptr);
        }
    }

    // Writes the root image (scope stream at 0) as the archive and starts.
    void Start(const archive::ScopeImageBuilder& root) {
        archive::ArchiveWriter writer;
        writer.Place(0, archive::StreamBuilder().AddScopeImage(root.Build()));
        Start(writer);
    }

    // Writes the archive, starts the engine and runs frames until the root scope is active.
    void Start(const archive::ArchiveWriter& writer) {
        writer.WriteFile(folder.Path() / kDataArchiveName);
        ASSERT_EQ(engine.Start(), std::nullopt);
        scopes_ = GetInterfaceAs<IRVScopeManager>(ScopeManagerId, IRVScopeManagerId);
        manager = static_cast<CMenuManager*>(GetInterfaceAs<IRVMenuManager>(MenuManagerId, IRVMenuManagerId));
        gameClock = GetInterfaceAs<IRVTimer>(GameTimerId, IRVTimerId);
        ASSERT_NE(scopes_, nullptr);
        ASSERT_NE(manager, nullptr);
        for (int pass = 0;
             pass < 50 && !(scopes_->GetRoot() && scopes_->GetRoot()->GetState() == ScopeActive); ++pass) {
            engine.Run(1, 10);
        }
        ASSERT_NE(scopes_->GetRoot(), nullptr);
        ASSERT_EQ(scopes_->GetRoot()->GetState(), ScopeActive);
    }

    // The built object of a root entry.
    template <typename T>
    T* Entry(uint16_t index) {
        return ResolveAs<T>(scopes_->GetRoot(), archive::Reference{index}.Encode(), "menu test");
    }

    // One frame with a fresh sprite list.
    void Frame() {
        frame->sprites.clear();
        engine.Run(1, 10);
    }

    void Tap(uint8_t key) {
        keyboard->Press(key);
        Frame();
        keyboard->Release(key);
        Frame();
    }

    // The characters of every glyph drawn in the last frame, in submission order.
    std::string DrawnText() const {
        std::string text;
        for (const SpriteRect& sprite : frame->sprites) {
            if (sprite.textureId >= kGlyphTextureBase && sprite.textureId < kGlyphTextureBase + 128) {
                text += static_cast<char>(sprite.textureId - kGlyphTextureBase);
            }
        }
        return text;
    }

    // The colour of the first glyph drawn with this character in the last frame, or 0xFFFFFFFF.
    uint32_t ColourOf(char c) const {
        for (const SpriteRect& sprite : frame->sprites) {
            if (sprite.textureId == kGlyphTextureBase + static_cast<uint8_t>(c)) {
                return sprite.colour;
            }
        }
        return 0xFFFFFFFF;
    }

    // The log lines with one of the prefixes; the log is cleared.
    Log Take(std::initializer_list<std::string> prefixes = {}) {
        Log kept;
        for (const std::string& line : log) {
            bool keep = prefixes.size() == 0;
            for (const std::string& prefix : prefixes) {
                keep = keep || line.rfind(prefix, 0) == 0;
            }
            if (keep) {
                kept.push_back(line);
            }
        }
        log.clear();
        return kept;
    }

    testing_support::TempFolder folder;
    Log log;
    // The input devices outlive the engine, whose device control holds them.
    platform::ScriptedInputSystem input;
    std::unique_ptr<InputDeviceProvider> devices;
    EngineHarness engine;
    RecordingRenderFrame* frame = nullptr;
    RecordingSFXManager* sfx = nullptr;
    StepTimer* menuClock = nullptr;
    CMenuManager* manager = nullptr;
    IRVTimer* gameClock = nullptr;
    platform::ScriptedKeyboard* keyboard = nullptr;
    platform::TraceCapture traces;

private:
    testing_support::ScopedCurrentFolder currentFolder_;
    CSoundLibResourceFactory soundFactory_;
    TaggedObjectFactory<RecordingListener, Log> listenerFactory_{log};
    IRVScopeManager* scopes_ = nullptr;
};

} // namespace menu_test
