#pragma once

#include "core/resource/ResourceObject.h"
#include "menu/items/ItemPlacement.h"
#include "menu/manager/MenuInterfaces.h"

#include <string>
#include <vector>

class IRVSFXManager;

// Resource type 6000: a page of menu items. It gives the items their screen, passes the menu pad buttons to
// the first focused item, passes the screen focus messages to every item, draws its items and, with its mute
// flag, silences sound groups 0 and 1 while it is the top screen. It can be the parent of items.
class CMenuScreen final : public CResourceObject, public IMenuScreen {
public:
    // Null with the reason when the record or its item list does not fit the image.
    static CMenuScreen* Build(const ResourceConstruction& construction, std::string& error);

    explicit CMenuScreen(const ByteView& record);
    // Leaves the menu manager, wherever the screen stands.
    ~CMenuScreen() override;

    // Takes the menu manager, resolves the items and gives them this screen, and opens itself when the
    // record asks to be opened on load. Items that do not resolve are left out.
    void Link(const ResourceConstruction& construction) override;

    int32_t QueryInterface(uint32_t interfaceId, void** out) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;
    int32_t Draw() override;
    int32_t IsFocused() override { return 0; }
    void GetAnchor(uint8_t anchor, int32_t* x, int32_t* y) override { placement_.GetAnchor(anchor, x, y); }
    void SetParent(IMenuItem* parent) override { placement_.SetParent(parent); }
    void SetScreen(IMenuScreen*) override {}
    IMenuScreen* GetScreen() override { return nullptr; }
    void SetId(int32_t) override {}
    int32_t GetId() override { return -1; }
    int32_t GetScreenValue1() override { return value1_; }
    int32_t GetScreenValue2() override { return value2_; }
    int32_t GetScreenValue3() override { return value3_; }

    // The last item whose draw reported the focus, or null.
    IMenuItem* GetFocusedItem() const { return focusedItem_; }
    const std::vector<IMenuItem*>& GetItems() const { return items_; }

private:
    void PassToItems(uint32_t message, uintptr_t p1, uintptr_t p2);
    void ReceiveOnce(uint32_t message, uintptr_t p1, uintptr_t p2);
    void Mute();
    void Unmute();

    ItemPlacement placement_;
    std::vector<uint32_t> itemReferences_;
    std::vector<IMenuItem*> items_;
    IMenuItem* focusedItem_ = nullptr;
    int32_t value1_;
    int32_t value2_;
    int32_t value3_;
    bool mute_;
    float savedGroup1_;
    float savedGroup0_;
    bool openOnLoad_;
    // Set while the screen passes a message on or draws its items.
    bool entered_ = false;
    IRVMenuManager* manager_ = nullptr;
    IRVSFXManager* sfx_ = nullptr;
};
