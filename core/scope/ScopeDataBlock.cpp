/*
 * Turns a data block record into an object in the scope's arena, after checking that the fixed
 * fields and the start of the data lie inside the image.
 */
#include "core/scope/ScopeDataBlock.h"

#include "foundation/util/ObjectArena.h"

ScopeDataBlock* ScopeDataBlock::Build(const ResourceConstruction& construction, std::string& error) {
    const ByteView record = construction.record;
    if (!record.Has(0, kScopeDataBlockRecordSize)) {
        error = "data block record outside the image";
        return nullptr;
    }
    const uint32_t offset = record.U32(kScopeDataBlockDataOffset);
    // The record view reaches to the end of the image, so its size bounds the offset. An offset
    // equal to that size is accepted and means a block without data.
    if (offset > record.size()) {
        error = "data block data outside the image";
        return nullptr;
    }
    return construction.arena->New<ScopeDataBlock>(record.U32(kScopeDataBlockFirstWordOffset),
                                                   record.I16(kScopeDataBlockKindOffset),
                                                   record.From(offset));
}
