/*
 * Builds a scope descriptor from its record and later opens the location it names. Build checks
 * the record and copies the name; Link, which runs after construction, does the lookup through the
 * device control. Until then GetLocation answers null.
 */
#include "core/scope/ScopeDescriptor.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/io/DeviceControl.h"
#include "foundation/util/ObjectArena.h"

#include <cstring>

CScopeDescriptor* CScopeDescriptor::Build(const ResourceConstruction& construction, std::string& error) {
    const ByteView record = construction.record;
    if (!record.Has(0, kScopeDescriptorRecordSize)) {
        error = "scope descriptor record outside the image";
        return nullptr;
    }
    const ByteView name = record.From(record.U32(kScopeDescriptorNameOffset));
    // The search stops at the end of the image, so an unterminated name is refused instead of
    // being read past it. A terminator in first place is accepted and gives an empty name.
    const void* end = name.empty() ? nullptr : std::memchr(name.data(), 0, name.size());
    if (!end) {
        error = "scope descriptor name not terminated inside the image";
        return nullptr;
    }
    std::string text(reinterpret_cast<const char*>(name.data()),
                     static_cast<const uint8_t*>(end) - name.data());
    return construction.arena->New<CScopeDescriptor>(
        record.I16(kScopeDescriptorShort1Offset), record.I16(kScopeDescriptorShort2Offset), std::move(text),
        record.U32(kScopeDescriptorScopeIdOffset));
}

void CScopeDescriptor::Link(const ResourceConstruction&) {
    // Without a device control the location stays null, just as for a file that does not exist, so
    // users of GetLocation must check it.
    if (auto* devices = GetInterfaceAs<IRVDeviceControl>(DeviceControlId, IRVDeviceControlId)) {
        location_ = devices->OpenLocation(name_.c_str());
    }
}
