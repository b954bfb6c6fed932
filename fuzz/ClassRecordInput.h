#pragma once

#include "core/resource/ResourceList.h"
#include "core/resource/ResourceObject.h"
#include "core/scope/ScopeProxy.h"
#include "foundation/util/ByteView.h"
#include "foundation/util/ObjectArena.h"
#include "game/world/factory/GameClassTable.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A fuzz input of at least one byte as a record of the game's class table: byte 0 picks the class out of the
// list, the record is the rest, copied so that reads past it are caught.
class ClassRecordInput {
public:
    ClassRecordInput(const uint8_t* data, size_t size, std::span<const GameClassId> classes)
        : record_(data + 1, data + size), bytes_(record_.data(), record_.size()),
          entry_(FindGameClass(static_cast<int16_t>(classes[data[0] % classes.size()]))),
          construction_{bytes_, static_cast<int16_t>(entry_->id), nullptr, nullptr, 0, 1, &arena_} {}

    // Builds the object with the scope as requester and resolver and enters it in the scope's slot; null when
    // the class refuses the record. Nothing is linked yet.
    CResourceObject* Build(IRVScopeProxy& scope, ResourceSlot& slot) {
        construction_.requester = &scope;
        construction_.resolver = &scope;
        slot.record = bytes_;
        std::string error;
        CResourceObject* built = entry_->build(construction_, error);
        if (built) {
            slot = {bytes_, construction_.typeCode, 1, built};
        }
        return built;
    }

    const ByteView& Bytes() const { return bytes_; }
    const ResourceConstruction& Construction() const { return construction_; }

private:
    std::vector<uint8_t> record_;
    ByteView bytes_;
    ObjectArena arena_;
    const GameClassEntry* entry_;
    ResourceConstruction construction_;
};
