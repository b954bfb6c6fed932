/*
 * Wraps a recursive mutex, adds a scoped lock over it, and provides two process-wide locks.
 */
#include "foundation/util/CriticalSection.h"

CKNCriticalSection::CKNCriticalSection() = default;

CKNCriticalSection::~CKNCriticalSection() = default;

void CKNCriticalSection::Enter() {
    mutex_.lock();
}

void CKNCriticalSection::Leave() {
    mutex_.unlock();
}

CKNLock::CKNLock() : section_(nullptr) {}

CKNLock::CKNLock(CKNCriticalSection& section) : section_(&section) {
    section_->Enter();
}

CKNLock::~CKNLock() {
    // A default-constructed lock holds no section, so there is nothing to leave.
    if (section_ != nullptr) {
        section_->Leave();
    }
}

// The local static is built on first use, thread-safely, so it also works during static
// initialisation of other files.
CKNCriticalSection& FormatLock() {
    static CKNCriticalSection lock;
    return lock;
}

CKNCriticalSection& GuidLock() {
    static CKNCriticalSection lock;
    return lock;
}
