/*
 * Reads a resource table from a scope image into slots, checking that the table and its entries
 * fit before it reads any entry. The old image and slots are dropped first, so a failed load
 * leaves both empty. After a good load every slot is unconstructed.
 */
#include "core/resource/ResourceList.h"

#include "core/resource/ResourceTableRecord.h"

bool ResourceList::Load(ByteView image, uint32_t tableOffset, std::string& error) {
    image_ = ByteView();
    slots_.clear();
    if (!image.Has(tableOffset, kResourceTableSize)) {
        error = "resource table outside the image";
        return false;
    }
    const int32_t count = image.I32(tableOffset + kResourceTableCountOffset);
    const uint32_t entriesOffset = image.U32(tableOffset + kResourceTableEntriesOffset);
    // Tested before the cast to size_t, which would turn -1 into a huge count.
    if (count < 0) {
        error = "negative resource entry count";
        return false;
    }
    // Dividing the space left avoids a product of count and entry size that could overflow, and
    // the first test keeps the subtraction from wrapping.
    if (entriesOffset > image.size() ||
        static_cast<size_t>(count) > (image.size() - entriesOffset) / kResourceEntrySize) {
        error = "resource entries outside the image";
        return false;
    }
    image_ = image;
    slots_.resize(static_cast<size_t>(count));
    for (size_t index = 0; index < slots_.size(); ++index) {
        const size_t entry = entriesOffset + index * kResourceEntrySize;
        ResourceSlot& slot = slots_[index];
        // A record offset outside the image leaves an empty view, which the factories reject.
        slot.record = image.From(image.U32(entry + kResourceEntryRecordOffset));
        slot.typeCode = image.I16(entry + kResourceEntryTypeCodeOffset);
    }
    return true;
}
