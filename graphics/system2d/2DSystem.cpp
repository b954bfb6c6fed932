/*
 * Keeps one process-wide 2D system and passes its work on: interface queries go to the graphics
 * engine, client calls to a member server. Render2D reaches the clients as a broadcast, and the
 * glyphs and strings drawn then convert their coordinates with the size from Get2DScreenSize. They
 * need a live system, since without one that size is 0 x 0.
 */
#include "graphics/system2d/2DSystem.h"

#include "graphics/engine/GraphicEngine.h"
#include "graphics/system2d/VisualString.h"

#include <new>

namespace {

C2DSystem* current = nullptr;

} // namespace

C2DSystem::C2DSystem(IRVGraphicSystem* engine) : engine_(engine), display_(engine->GetDisplay()) {
    current = this;
}

C2DSystem::~C2DSystem() {
    // A newer system may have taken the pointer over; it must survive this one's end.
    if (current == this) {
        current = nullptr;
    }
}

int32_t C2DSystem::QueryInterface(uint32_t interfaceId, void** out) {
    return engine_->QueryInterface(interfaceId, out);
}

int32_t C2DSystem::Register(IRVClient* client, int32_t priority) {
    return clients_.Register(client, priority);
}

int32_t C2DSystem::Unregister(IRVClient* client) {
    return clients_.Unregister(client);
}

uintptr_t C2DSystem::Broadcast(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) {
    return clients_.Broadcast(sender, message, p1, p2);
}

void C2DSystem::Render2D() {
    Broadcast(this, Render2DMessage, 0, 0);
}

IVisualString* C2DSystem::CreateVisualString(IFont* font, const char* text) {
    IVisualString* string = CreateVisualString(font);
    // A failed allocation gives null, so there is no string to fill.
    if (string) {
        string->SetText(text);
    }
    return string;
}

IVisualString* C2DSystem::CreateVisualString(IFont* font) {
    return new (std::nothrow) CVisualString(font);
}

void C2DSystem::DestroyVisualString(IVisualString* string) {
    delete string;
}

C2DSystem* Get2DSystem() {
    return current;
}

ScreenSize Get2DScreenSize() {
    return current ? ScreenSize{current->GetScreenWidth(), current->GetScreenHeight()} : ScreenSize{};
}
