#pragma once

#include "render_soft/raster/Primitives.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// Appends a copy of record; a full array grows to size + max(size, 1) records. Emptying keeps the room.
template <typename Record>
void AppendRecord(std::vector<Record>& records, const Record& record) {
    if (records.size() == records.capacity()) {
        records.reserve(records.size() + std::max<size_t>(records.size(), 1));
    }
    records.push_back(record);
}

// The depth buckets of the software frame: bucket 0 is the nearest, 2047 the farthest. Each bucket keeps
// its GT3 and its G3 records in submission order; there is no sorting.
class OrderingTable {
public:
    static constexpr int32_t kBucketCount = 2048;

    OrderingTable();

    // false, with a trace, when bucket is not 0 .. kBucketCount - 1.
    bool InsertGT3(int32_t bucket, const GT3Primitive& record);
    bool InsertG3(int32_t bucket, const G3Primitive& record);

    const std::vector<GT3Primitive>& GT3Bucket(int32_t bucket) const {
        return gt3_[static_cast<size_t>(bucket)];
    }
    const std::vector<G3Primitive>& G3Bucket(int32_t bucket) const {
        return g3_[static_cast<size_t>(bucket)];
    }

    // Hands every record over from the farthest bucket to the nearest, a bucket's GT3 records before its G3
    // records, each kind in submission order, and empties each bucket after it.
    template <typename OnGT3, typename OnG3>
    void DrainFarToNear(OnGT3&& onGT3, OnG3&& onG3) {
        for (int32_t bucket = kBucketCount - 1; bucket >= 0; --bucket) {
            std::vector<GT3Primitive>& gt3 = gt3_[static_cast<size_t>(bucket)];
            std::vector<G3Primitive>& g3 = g3_[static_cast<size_t>(bucket)];
            for (GT3Primitive& record : gt3) {
                onGT3(record);
            }
            for (const G3Primitive& record : g3) {
                onG3(record);
            }
            gt3.clear();
            g3.clear();
        }
    }

private:
    std::vector<std::vector<GT3Primitive>> gt3_;
    std::vector<std::vector<G3Primitive>> g3_;
};
