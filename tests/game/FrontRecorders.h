#pragma once

#include "core/component/Ids.h"
#include "core/component/Interfaces.h"
#include "core/resource/ResourceObject.h"
#include "game/world/message/GameMessages.h"
#include "graphics/sprite/Sprite.h"
#include "tests/support/TaggedObjectFactory.h"

#include <cstdint>
#include <map>
#include <span>
#include <vector>

// Recording stand-ins for the front-end tests: a sprite and an event client built from {u32, i32} records
// of their own type codes.
struct SpriteDraw {
    int32_t x, y, frame;
    uint32_t colour;
};

struct MenuLog {
    std::vector<SpriteDraw> draws;
    // EventFireMessage received by the event of each tag, and the sender of the last.
    std::map<int32_t, int32_t> fired;
    IRVUnknown* lastSender = nullptr;
};

// A sprite that records what is drawn.
class RecordingSprite final : public CResourceObject, public ISprite {
public:
    static constexpr int16_t kTypeCode = 30010;
    RecordingSprite(int32_t, MenuLog& log) : log_(log) {}
    uint8_t GetAttribute() const override { return 0; }
    void Draw(int32_t x, int32_t y, int32_t frame, uint32_t colour, float, float, int32_t, int32_t) override {
        log_.draws.push_back({x, y, frame, colour});
    }
    void DrawCropped(int32_t, int32_t, int32_t, uint32_t, float, float, float, float, int32_t,
                     int32_t) override {}
    int32_t GetFrameCount() const override { return 9; }
    uint8_t GetFrameWidth(int32_t) const override { return 16; }
    uint8_t GetFrameHeight(int32_t) const override { return 16; }
    std::span<const SpriteFrame> GetFrameList() const override { return {}; }

private:
    MenuLog& log_;
};

// An event client: counts its firings under its tag.
class RecordingEvent final : public CResourceObject, public IRVClient {
public:
    static constexpr int16_t kTypeCode = 30011;
    RecordingEvent(int32_t tag, MenuLog& log) : tag_(tag), log_(log) {}
    int32_t QueryInterface(uint32_t interfaceId, void** out) override {
        return AnswerInterface(interfaceId, out, static_cast<IRVClient*>(this), {IRVUnknownId, IRVClientId});
    }
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t, uintptr_t) override {
        if (message == EventFireMessage) {
            ++log_.fired[tag_];
            log_.lastSender = sender;
        }
        return 0;
    }

private:
    int32_t tag_;
    MenuLog& log_;
};

// Outlives the engine, whose teardown still updates the menus.
struct MenuLogHolder {
    MenuLog log;
    TaggedObjectFactory<RecordingSprite, MenuLog> sprites{log};
    TaggedObjectFactory<RecordingEvent, MenuLog> events{log};
};
