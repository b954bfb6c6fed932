/*
 * Turns the stored quadtree into arena nodes and leaf lists, checking references, counts and
 * triangle indices on the way so that queries can follow them freely. The builder recurses from
 * the root, finishing children and leaf list before it makes the node itself. The block map
 * carries the state shared between calls: finished nodes and lists by record address, the surfaces
 * built earlier, and a budget that limits the total checking work. The first failure sets the
 * error text and unwinds as null.
 */
#include "graphics/collision/QuadTree.h"

#include "foundation/util/ObjectArena.h"
#include "graphics/mesh/MeshBlockMap.h"
#include "graphics/mesh/MeshReference.h"
#include "graphics/mesh/Surface.h"

#include <optional>

namespace {

class QuadTreeBuilder {
public:
    QuadTreeBuilder(ByteView base, ObjectArena& arena, CMeshBlockMap& map, std::string& error)
        : base_(base), arena_(arena), map_(map), error_(error) {}

    const CQuadNode* Node(uint32_t stored, int depth) {
        // The root has depth 0, so depth 64 is still accepted. The limit also bounds the recursion
        // on the stack.
        if (depth > kQuadTreeDepthLimit) {
            return Fail("quadtree deeper than the limit");
        }
        const std::optional<ByteView> record = ResolveMeshReference(base_, stored, kQuadNodeSize);
        if (!record) {
            return Fail("quadtree node outside the image");
        }
        CQuadNode* node = nullptr;
        // A found entry with a null value means the node is still being built further up the call
        // chain, or its build failed.
        if (map_.QuadNodes().Find(record->data(), node)) {
            return node ? node : Fail("quadtree node reached again below itself, or failed before");
        }
        // The null mark must be set before the children are visited. If a child refers back to
        // this record, the lookup above then finds null and fails instead of recursing until the
        // depth limit.
        map_.QuadNodes().Set(record->data(), nullptr);
        CQuadNode built;
        built.minX = record->F32(kQuadNodeMinXOffset);
        built.minY = record->F32(kQuadNodeMinYOffset);
        built.maxX = record->F32(kQuadNodeMaxXOffset);
        built.maxY = record->F32(kQuadNodeMaxYOffset);
        for (size_t child = 0; child < 4; ++child) {
            const uint32_t reference = record->U32(kQuadNodeChildrenOffset + 4 * child);
            // Reference 0 means no child; a null result for any other reference is a failure whose
            // reason is already set.
            if (reference != 0 && !(built.children[child] = Node(reference, depth + 1))) {
                return nullptr;
            }
        }
        const uint32_t leaf = record->U32(kQuadNodeLeafOffset);
        if (leaf != 0 && !(built.leaf = List(leaf))) {
            return nullptr;
        }
        // The node is made only once complete, so a failed subtree leaves its null mark in the map
        // and never a partly filled node.
        node = arena_.Make<CQuadNode>(built);
        map_.QuadNodes().Set(record->data(), node);
        return node;
    }

private:
    const QuadLeafList* List(uint32_t stored) {
        const std::optional<ByteView> record = ResolveMeshReference(base_, stored, kQuadLeafListSize);
        if (!record) {
            return FailList("quadtree leaf list outside the image");
        }
        QuadLeafList* list = nullptr;
        // A list cannot contain itself, so a null mark here can only come from an earlier failure.
        if (map_.QuadLists().Find(record->data(), list)) {
            return list ? list : FailList("quadtree leaf list failed before");
        }
        map_.QuadLists().Set(record->data(), nullptr);
        const uint32_t count = record->U32(kQuadLeafListCountOffset);
        // Resolved with size 0 because the needed length depends on the count, which is checked
        // against the view next.
        const std::optional<ByteView> entries =
            ResolveMeshReference(base_, record->U32(kQuadLeafListEntriesOffset), 0);
        if (!entries || !HoldsElements(*entries, 0, count, kQuadLeafEntrySize)) {
            return FailList("quadtree leaf entries outside the image");
        }
        // Charged before the allocation, so a large count is refused before it costs memory. The
        // product is taken in 64 bits, where a 32-bit count cannot wrap it for a modest cost per
        // entry.
        if (!map_.Spend(uint64_t{count} * CMeshBlockMap::kLeafEntryCost)) {
            return FailList("the image's mesh data is checked past its budget");
        }
        auto* built = static_cast<QuadLeafEntry*>(
            arena_.Allocate(size_t{count} * sizeof(QuadLeafEntry), alignof(QuadLeafEntry)));
        for (uint32_t i = 0; i < count; ++i) {
            if (!Entry(entries->From(size_t{i} * kQuadLeafEntrySize), built[i])) {
                return nullptr;
            }
        }
        list = arena_.Make<QuadLeafList>(QuadLeafList{std::span<const QuadLeafEntry>(built, count)});
        map_.QuadLists().Set(record->data(), list);
        return list;
    }

    bool Entry(ByteView record, QuadLeafEntry& entry) {
        entry.id = record.I16(kQuadLeafEntryIdOffset);
        entry.triangleCount = record.I16(kQuadLeafEntryTriangleCountOffset);
        // Only the record's address is needed here, as the key under which the surface was stored.
        // The mesh's surfaces must therefore be built before its quadtree.
        const std::optional<ByteView> surfaceRecord =
            ResolveMeshReference(base_, record.U32(kQuadLeafEntrySurfaceOffset), 0);
        C3DSurface* surface = nullptr;
        if (!surfaceRecord || !map_.Surfaces().Find(surfaceRecord->data(), surface) || !surface) {
            error_ = "quadtree leaf entry names no built surface of the mesh";
            return false;
        }
        // Must come before the casts to unsigned below, which would turn -1 into an enormous
        // count.
        if (entry.triangleCount < 0) {
            error_ = "negative quadtree leaf triangle count";
            return false;
        }
        if (!map_.Spend(static_cast<uint64_t>(entry.triangleCount))) {
            error_ = "the image's mesh data is checked past its budget";
            return false;
        }
        const size_t bytes = static_cast<size_t>(entry.triangleCount) * kQuadLeafTriangleSize;
        const std::optional<ByteView> triangles =
            ResolveMeshReference(base_, record.U32(kQuadLeafEntryTrianglesOffset), bytes);
        if (!triangles) {
            error_ = "quadtree leaf triangles outside the image";
            return false;
        }
        entry.surface = surface;
        entry.triangles = triangles->Sub(0, bytes);
        // Each index is checked once here, since the ground query uses it on the surface's
        // triangle table without a test. With 10 triangles the valid indices are 0 to 9.
        const int32_t limit = surface->Record().triangleCount;
        for (int32_t t = 0; t < entry.triangleCount; ++t) {
            const int32_t index = entry.Triangle(t);
            if (index < 0 || index >= limit) {
                error_ = "quadtree leaf triangle past the surface's triangle table";
                return false;
            }
        }
        return true;
    }

    const CQuadNode* Fail(const char* reason) {
        error_ = reason;
        return nullptr;
    }
    const QuadLeafList* FailList(const char* reason) {
        error_ = reason;
        return nullptr;
    }

    ByteView base_;
    ObjectArena& arena_;
    CMeshBlockMap& map_;
    std::string& error_;
};

} // namespace

const CQuadNode* BuildQuadTree(ByteView base, uint32_t root, ObjectArena& arena, CMeshBlockMap& map,
                               std::string& error) {
    // The builder lives for this call only; what it has built is remembered in the map, so a later
    // call with the same map reuses it.
    return QuadTreeBuilder(base, arena, map, error).Node(root, 0);
}
