#include "core/resource/ResourceList.h"

namespace {

constexpr size_t TableSize = 12;
constexpr size_t EntrySize = 12;

} // namespace

bool ResourceList::Load(ByteView image, uint32_t tableOffset, std::string& error) {
    image_ = ByteView();
    slots_.clear();
    if (!image.Has(tableOffset, TableSize)) {
        error = "resource table outside the image";
        return false;
    }
    const int32_t count = image.I32(tableOffset + 4);
    const uint32_t entriesOffset = image.U32(tableOffset + 8);
    if (count < 0) {
        error = "negative resource entry count";
        return false;
    }
    if (entriesOffset > image.size() ||
        static_cast<size_t>(count) > (image.size() - entriesOffset) / EntrySize) {
        error = "resource entries outside the image";
        return false;
    }
    image_ = image;
    slots_.resize(static_cast<size_t>(count));
    for (size_t index = 0; index < slots_.size(); ++index) {
        const size_t entry = entriesOffset + index * EntrySize;
        ResourceSlot& slot = slots_[index];
        // A record offset outside the image leaves an empty view, which the factories reject.
        slot.record = image.From(image.U32(entry));
        slot.typeCode = image.I16(entry + 4);
    }
    return true;
}
