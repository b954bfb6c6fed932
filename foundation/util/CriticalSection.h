#pragma once

#include <mutex>

// A recursive lock: the thread that holds it may enter it again.
class CKNCriticalSection {
public:
    CKNCriticalSection();
    ~CKNCriticalSection();
    CKNCriticalSection(const CKNCriticalSection&) = delete;
    CKNCriticalSection& operator=(const CKNCriticalSection&) = delete;

    void Enter();
    void Leave();

private:
    std::recursive_mutex mutex_;
};

// Holds a critical section from construction to destruction.
class CKNLock {
public:
    CKNLock();
    explicit CKNLock(CKNCriticalSection& section);
    ~CKNLock();
    CKNLock(const CKNLock&) = delete;
    CKNLock& operator=(const CKNLock&) = delete;

private:
    CKNCriticalSection* section_;
};

// Guards the shared buffer of FormatString.
CKNCriticalSection& FormatLock();
// Serialises GUID creation.
CKNCriticalSection& GuidLock();
