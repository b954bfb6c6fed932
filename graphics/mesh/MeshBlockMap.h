#pragma once

#include <cstdint>
#include <unordered_map>

class C3DSurface;
class CQuadNode;
struct QuadLeafList;
class ObjectArena;

// The native objects built over one scope image's mesh data, by the address of the record each was built
// over: a record named by several references is built once, and every reference to it gets that object.
// A record that is being built, or that failed its checks, maps to null.
//
// Records may share tables, so the checks of one image could read the same bytes, and build the same
// entries, over and over; the work per image is bounded, far above what any image of 1 MB of mesh data
// needs: a table element checked costs 1, a leaf entry built 8.
class CMeshBlockMap {
public:
    static constexpr uint64_t kCheckBudget = uint64_t{1} << 22;
    static constexpr uint64_t kLeafEntryCost = 8;

    template <typename T>
    class Table {
    public:
        // Whether the record was met before; object is then what was built (null: building or failed).
        bool Find(const uint8_t* record, T*& object) const {
            const auto it = objects_.find(record);
            if (it == objects_.end()) {
                return false;
            }
            object = it->second;
            return true;
        }
        void Set(const uint8_t* record, T* object) { objects_[record] = object; }

    private:
        std::unordered_map<const uint8_t*, T*> objects_;
    };

    // The map of the image whose objects live in arena: made on first use, released with the arena.
    static CMeshBlockMap& Of(ObjectArena& arena);

    explicit CMeshBlockMap(ObjectArena* arena) : arena_(arena) {}
    ~CMeshBlockMap();
    CMeshBlockMap(const CMeshBlockMap&) = delete;
    CMeshBlockMap& operator=(const CMeshBlockMap&) = delete;

    // Takes count element checks from the image's budget; false, taking none, when too few are left.
    bool Spend(uint64_t count);

    Table<C3DSurface>& Surfaces() { return surfaces_; }
    Table<CQuadNode>& QuadNodes() { return quadNodes_; }
    Table<QuadLeafList>& QuadLists() { return quadLists_; }

private:
    ObjectArena* arena_;
    uint64_t checksLeft_ = kCheckBudget;
    Table<C3DSurface> surfaces_;
    Table<CQuadNode> quadNodes_;
    Table<QuadLeafList> quadLists_;
};
