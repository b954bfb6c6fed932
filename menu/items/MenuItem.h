#pragma once

#include "core/resource/ResourceObject.h"
#include "menu/items/ItemPlacement.h"
#include "menu/manager/MenuInterfaces.h"

// The base of the menu items: the 40-byte menu-item part of every item record (focus flag, rectangle,
// parent, placement flags, owning screen, item id).
class CMenuItem : public CResourceObject, public IMenuItem {
public:
    explicit CMenuItem(const ByteView& record);

    // Resolves the parent when the stored reference is nonzero.
    void Link(const ResourceConstruction& construction) override;

    int32_t QueryInterface(uint32_t interfaceId, void** out) override;
    uintptr_t Receive(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) override { return 0; }
    int32_t IsFocused() override { return focused_; }
    void GetAnchor(uint8_t anchor, int32_t* x, int32_t* y) override { placement_.GetAnchor(anchor, x, y); }
    void SetParent(IMenuItem* parent) override { placement_.SetParent(parent); }
    void SetScreen(IMenuScreen* screen) override { screen_ = screen; }
    IMenuScreen* GetScreen() override { return screen_; }
    void SetId(int32_t id) override { id_ = id; }
    int32_t GetId() override { return id_; }

    void GetScreenPosition(int32_t* x, int32_t* y) { placement_.GetScreenPosition(x, y); }
    int32_t GetWidth() const { return placement_.width; }
    int32_t GetHeight() const { return placement_.height; }

protected:
    int32_t focused_;
    ItemPlacement placement_;

private:
    uint32_t parentReference_;
    IMenuScreen* screen_ = nullptr;
    int32_t id_;
};
