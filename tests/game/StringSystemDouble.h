/*
 * Stands in for the 2-D system and hands out strings built by a function from the test. Both
 * create calls end in that function and the text argument is dropped, so a test sees the text only
 * if it is set on the string later. The function has to return a string made with new, because
 * destroying one deletes it.
 */
#pragma once

#include "core/component/Ids.h"
#include "graphics/engine/GraphicsIds.h"
#include "graphics/system2d/2DSystem.h"
#include "graphics/system2d/VisualString.h"

#include <cstdint>
#include <functional>
#include <utility>

// A 640 x 480 2-D system whose strings are made by the test's function; it counts the live ones and keeps the
// last made.
template <typename String>
class StringSystemDouble final : public IRV2DSystem {
public:
    explicit StringSystemDouble(std::function<String*(IFont*)> make) : make_(std::move(make)) {}

    int32_t QueryInterface(uint32_t interfaceId, void** out) override {
        return AnswerInterface(interfaceId, out, static_cast<IRV2DSystem*>(this),
                               {IRVUnknownId, IRVClientId, System2DInterfaceId});
    }
    uintptr_t Receive(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) override { return 0; }
    int32_t Register(IRVClient*, int32_t) override { return 1; }
    int32_t Unregister(IRVClient*) override { return 1; }
    uintptr_t Broadcast(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) override { return 0; }
    void Render2D() override {}
    int32_t GetScreenWidth() override { return 640; }
    int32_t GetScreenHeight() override { return 480; }
    IVisualString* CreateVisualString(IFont* font, const char*) override { return CreateVisualString(font); }
    IVisualString* CreateVisualString(IFont* font) override {
        ++live;
        return last = make_(font);
    }
    // Live returns to 0 when each string made has been destroyed. Last is not reset here, so it
    // may be read only while that string exists.
    void DestroyVisualString(IVisualString* string) override {
        --live;
        delete string;
    }

    int live = 0;
    String* last = nullptr;

private:
    std::function<String*(IFont*)> make_;
};
