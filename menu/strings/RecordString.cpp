/*
 * Hands out strings in place, as pointers into the record's bytes, once their terminator is found.
 */
#include "menu/strings/RecordString.h"

#include <cstring>

const char* StringInRecord(const ByteView& record, size_t offset) {
    const ByteView rest = record.From(offset);
    if (rest.empty() || !std::memchr(rest.data(), 0, rest.size())) {
        return nullptr;
    }
    return reinterpret_cast<const char*>(rest.data());
}
