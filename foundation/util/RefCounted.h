#pragma once

#include <cstdint>

// Base of heap objects shared by reference counting on one thread. The count starts at 1; the Release
// that takes it to 0 deletes the object.
class CKNRefCounted {
public:
    CKNRefCounted() = default;
    virtual ~CKNRefCounted() = default;
    CKNRefCounted(const CKNRefCounted&) = delete;
    CKNRefCounted& operator=(const CKNRefCounted&) = delete;

    void AddRef() { ++refCount_; }
    void Release() {
        if (--refCount_ == 0) {
            delete this;
        }
    }
    std::int32_t GetRefCount() const { return refCount_; }

private:
    std::int32_t refCount_ = 1;
};
