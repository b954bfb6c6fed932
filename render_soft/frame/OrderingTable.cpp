/*
 * Files primitive records into depth buckets, one array per bucket and kind. Both inserts check
 * the bucket number through BucketExists before they index, so a refused record changes nothing.
 */
#include "render_soft/frame/OrderingTable.h"

#include "foundation/util/Trace.h"

namespace {

bool BucketExists(int32_t bucket, const char* kind) {
    if (bucket >= 0 && bucket < OrderingTable::kBucketCount) {
        return true;
    }
    TraceFormat("OrderingTable: %s record for bucket %d refused\n", kind, bucket);
    return false;
}

} // namespace

// Every bucket exists from the start, so an index in range needs no further check.
OrderingTable::OrderingTable() : gt3_(kBucketCount), g3_(kBucketCount) {}

bool OrderingTable::InsertGT3(int32_t bucket, const GT3Primitive& record) {
    if (!BucketExists(bucket, "GT3")) {
        return false;
    }
    AppendRecord(gt3_[static_cast<size_t>(bucket)], record);
    return true;
}

bool OrderingTable::InsertG3(int32_t bucket, const G3Primitive& record) {
    if (!BucketExists(bucket, "G3")) {
        return false;
    }
    AppendRecord(g3_[static_cast<size_t>(bucket)], record);
    return true;
}
