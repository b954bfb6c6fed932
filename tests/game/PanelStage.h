#pragma once

#include "core/app/SFXManagerInterface.h"
#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "devices/sound/SampleDescriptor.h"
#include "devices/sound/SoundParams.h"
#include "game/front/state/GameStateHandler.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "graphics/engine/GraphicsIds.h"
#include "graphics/sprite/Sprite.h"
#include "graphics/system2d/Font.h"
#include "graphics/system2d/VisualString.h"
#include "tests/game/PadDevices.h"
#include "tests/game/StringSystemDouble.h"
#include "tests/game/WorldObjectStage.h"
#include "tests/support/StepTimer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Doubles and a stage for the panels: every sprite drawn, text drawn and sound played goes into one log.
namespace panel_test {

using Log = std::vector<std::string>;

// "<name> <frame> at <x>,<y> colour <hex> scale <s>" per frame drawn.
class RecordingSprite final : public CResourceObject, public ISprite {
public:
    RecordingSprite(std::string name, Log& log) : name_(std::move(name)), log_(log) {}

    uint8_t GetAttribute() const override { return 0; }
    void Draw(int32_t x, int32_t y, int32_t frame, uint32_t colour, float scaleX, float, int32_t,
              int32_t) override {
        char line[128];
        std::snprintf(line, sizeof line, "%s %d at %d,%d colour %06X scale %.4g", name_.c_str(), frame, x, y,
                      colour, scaleX);
        log_.push_back(line);
    }
    void DrawCropped(int32_t, int32_t, int32_t, uint32_t, float, float, float, float, int32_t,
                     int32_t) override {}
    int32_t GetFrameCount() const override { return 3; }
    uint8_t GetFrameWidth(int32_t) const override { return 16; }
    uint8_t GetFrameHeight(int32_t) const override { return 16; }
    std::span<const SpriteFrame> GetFrameList() const override { return {}; }

private:
    std::string name_;
    Log& log_;
};

// A text "'<text>' at <x>,<y> scale <s>" per draw; every character measures 40 across, the text 60 down.
class RecordingText final : public IVisualString {
public:
    static constexpr int32_t kCharacterWidth = 40;
    static constexpr int32_t kHeight = 60;

    explicit RecordingText(Log& log) : log_(log) {}

    void Draw(int32_t x, int32_t y) override {
        char line[128];
        std::snprintf(line, sizeof line, "'%s' at %d,%d scale %.4g", text_.c_str(), x, y, scale_);
        log_.push_back(line);
    }
    int32_t GetExtent(int32_t* height, int32_t* width) override {
        *height = kHeight;
        *width = kCharacterWidth * static_cast<int32_t>(text_.size());
        return *width;
    }
    void SetColour(uint32_t, uint32_t, uint32_t) override {}
    const char* SetText(const char* text) override {
        text_ = text;
        return nullptr;
    }
    void SetFixedAdvance(int32_t) override {}
    void SetScale(float scale) override { scale_ = scale; }

    float GetScale() const { return scale_; }

private:
    Log& log_;
    std::string text_;
    float scale_ = 1.0f;
};

// "play <sample id>" per sound played.
class RecordingSoundManager final : public IRVSFXManager {
public:
    explicit RecordingSoundManager(Log& log) : log_(log) {}

    int32_t QueryInterface(uint32_t interfaceId, void** out) override {
        return AnswerInterface(interfaceId, out, static_cast<IRVSFXManager*>(this),
                               {IRVUnknownId, IRVClientId, IRVSFXManagerId});
    }
    uintptr_t Receive(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) override { return 0; }
    void SetGroupVolumeScale(int16_t, float) override {}
    void Init() override {}
    void Play(const SoundParams* params, SoundHandle, float, float, const float*) override {
        log_.push_back("play " + std::to_string(params->sampleId));
    }

private:
    Log& log_;
};

class FontDouble final : public CResourceObject, public IFont {
public:
    std::span<const FontGlyph, kFontGlyphCount> GetGlyphs() const override { return glyphs_; }
    int32_t GetLineHeight() const override { return 16; }
    int32_t GetLineGap() const override { return 0; }

private:
    std::array<FontGlyph, kFontGlyphCount> glyphs_{};
};

// "<name> <message in hex> <p1>" per message; answers GetSceneIndexMessage with sceneIndex.
class RecordingClient final : public CResourceObject, public IRVClient {
public:
    RecordingClient(std::string name, Log& log) : name_(std::move(name)), log_(log) {}

    int32_t QueryInterface(uint32_t, void**) override { return 0; }
    uintptr_t Receive(IRVUnknown*, uint32_t message, uintptr_t p1, uintptr_t) override {
        char line[96];
        std::snprintf(line, sizeof line, "%s %X %u", name_.c_str(), message, static_cast<unsigned>(p1));
        log_.push_back(line);
        return message == GetSceneIndexMessage ? sceneIndex : 0;
    }

    uintptr_t sceneIndex = 4;

private:
    std::string name_;
    Log& log_;
};

// A sample descriptor whose sample id names it in the log.
inline SoundParams Sample(uint32_t id) {
    SoundParams params;
    params.sampleId = id;
    return params;
}

// The components the panels find (actor manager, scope-less; the game clock, the sound manager, the 2-D
// system, the device control with its pad, the game state) and the log of what they draw and play.
class PanelStage : public ::testing::Test {
protected:
    PanelStage() {
        RegisterComponent(ActorManagerId, &scheduler, 6);
        RegisterComponent(GameTimerId, &clock, 1);
        RegisterComponent(SFXManagerId, &sounds, 2);
        RegisterComponent(GraphicEngineComponentId, &strings, 3);
        RegisterComponent(DeviceControlId, &devices, 2);
        RegisterComponent(GameStateHandlerId, &gameState, 15);
    }

    static std::string LogText(const Log& lines) {
        std::string text;
        for (const std::string& line : lines) {
            text += line + "\n";
        }
        return text;
    }
    // The lines of the log that start with the prefix, and the log cleared.
    std::vector<std::string> Take(const std::string& prefix) {
        std::vector<std::string> found;
        for (const std::string& line : log) {
            if (line.rfind(prefix, 0) == 0) {
                found.push_back(line);
            }
        }
        log.clear();
        return found;
    }
    bool Logged(const std::string& line) const {
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    static void Draw(IRVClient* panel, float seconds) {
        panel->Receive(nullptr, ActorDrawMessage, reinterpret_cast<uintptr_t>(&seconds), 0);
    }

    EngineResetScope reset;
    Log log;
    ActorManagerDouble scheduler;
    StepTimer clock;
    RecordingSoundManager sounds{log};
    StringSystemDouble<RecordingText> strings{[this](IFont*) { return new RecordingText(log); }};
    PadDeviceControl devices;
    CGameStateHandler gameState;
    WorldObjectStage stage;
};

} // namespace panel_test
