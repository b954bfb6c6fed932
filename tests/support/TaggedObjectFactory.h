#pragma once

#include "core/resource/ResourceFactory.h"
#include "foundation/util/ObjectArena.h"

// Builds the test class T for the entries of its type code T::kTypeCode, whose records are {u32, i32 tag}:
// T(tag, log).
template <typename T, typename Log>
class TaggedObjectFactory final : public IRVResourceFactory {
public:
    explicit TaggedObjectFactory(Log& log) : log_(log) {}

    int32_t Construct(const ResourceConstruction& c, CResourceObject*& built) override {
        if (c.typeCode != T::kTypeCode) {
            return 0;
        }
        built = c.arena->template New<T>(c.record.I32(4), log_);
        return 1;
    }

private:
    Log& log_;
};
