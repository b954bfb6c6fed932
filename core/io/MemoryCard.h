#pragma once

#include "core/io/Devices.h"

// The memory card of the PC: the file "save.sav" in the current folder (its name matched without regard to
// case), read and written whole as raw bytes.
class CMemoryCardPC final : public IMemoryCard {
public:
    // A missing, unreadable or short file reads as the empty image, with a trace.
    int32_t Read(uint8_t* destination, uint32_t size, void* reserved) override;
    // Writes "save.sav.tmp" and renames it over the save, so a failed or partial write leaves the previous
    // save as it was; a save file that cannot be written is not replaced. Failures are traced.
    int32_t Write(const uint8_t* source, uint32_t size) override;
};
