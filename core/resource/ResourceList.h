#pragma once

#include "core/resource/ResourceObject.h"
#include "foundation/util/ObjectArena.h"

#include <string>
#include <vector>

// One entry of a scope image's resource table, as built at run time.
struct ResourceSlot {
    ByteView record; // bounded view of the entry's record
    int16_t typeCode = 0;
    uint8_t flags = 0;                 // bit 0: constructed
    CResourceObject* object = nullptr; // the native object; null for raw data or an unbuilt entry

    bool IsConstructed() const { return flags & 1; }
};

// The resource table of a scope image (layout in ResourceTableRecord.h). The native list keeps one slot per
// entry and the arena the objects are built in.
class ResourceList {
public:
    // Reads the table at tableOffset of the image; false with a reason when it does not fit the image.
    bool Load(ByteView image, uint32_t tableOffset, std::string& error);

    ByteView GetImage() const { return image_; }
    size_t GetCount() const { return slots_.size(); }
    ResourceSlot* GetSlot(size_t index) { return index < slots_.size() ? &slots_[index] : nullptr; }
    std::vector<ResourceSlot>& Slots() { return slots_; }
    ObjectArena& Arena() { return arena_; }

private:
    ByteView image_;
    std::vector<ResourceSlot> slots_;
    ObjectArena arena_;
};
