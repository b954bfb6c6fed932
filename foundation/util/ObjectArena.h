#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

// A bump allocator for the native objects built from one scope image. Objects never move, so pointers to
// them stay valid until the arena is released. Objects that need destruction are destroyed by their owner
// (the resource manager destroys entry objects in reverse entry order); objects made with Make are destroyed
// by the arena itself, last made first, when it is released.
class ObjectArena {
public:
    explicit ObjectArena(size_t blockSize = 16 * 1024) : blockSize_(blockSize) {}
    ObjectArena(const ObjectArena&) = delete;
    ObjectArena& operator=(const ObjectArena&) = delete;
    ~ObjectArena() { Release(); }

    // Raw storage; the caller constructs into it and destroys what it constructed.
    void* Allocate(size_t size, size_t alignment);

    // Constructs a T that the caller destroys (std::destroy_at) before the arena is released.
    template <typename T, typename... Args>
    T* New(Args&&... args) {
        return ::new (Allocate(sizeof(T), alignof(T))) T(std::forward<Args>(args)...);
    }

    // count value-initialised elements of a trivially destructible T.
    template <typename T>
    std::span<T> NewArray(size_t count) {
        static_assert(std::is_trivially_destructible_v<T>);
        T* first = static_cast<T*>(Allocate(sizeof(T) * count, alignof(T)));
        std::uninitialized_value_construct_n(first, count);
        return {first, count};
    }

    // Constructs a T that the arena destroys when it is released.
    template <typename T, typename... Args>
    T* Make(Args&&... args) {
        T* object = New<T>(std::forward<Args>(args)...);
        if constexpr (!std::is_trivially_destructible_v<T>) {
            destructors_.push_back({object, [](void* p) { std::destroy_at(static_cast<T*>(p)); }});
        }
        return object;
    }

    // Destroys what Make built (last first) and frees every block.
    void Release();

    size_t BytesUsed() const { return used_; }

private:
    struct Destructor {
        void* object;
        void (*destroy)(void*);
    };

    size_t blockSize_;
    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::byte* cursor_ = nullptr;
    size_t left_ = 0;
    size_t used_ = 0;
    std::vector<Destructor> destructors_;
};
