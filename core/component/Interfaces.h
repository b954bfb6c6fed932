#pragma once

#include <cstdint>
#include <initializer_list>

// The base interfaces of every engine and game object. Message parameters and results are pointer-sized:
// stored 32-bit values are zero-extended, receivers narrow integer payloads explicitly.

class IRVUnknown {
public:
    virtual ~IRVUnknown() = default;
    // Supported id: stores the interface pointer (when out is not null) and answers 1; otherwise stores null
    // and answers 0.
    virtual int32_t QueryInterface(uint32_t interfaceId, void** out) = 0;
};

class IRVClient : public IRVUnknown {
public:
    virtual uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) = 0;
};

class IRVComponentServer : public IRVClient {
public:
    virtual int32_t Register(IRVClient* client, int32_t priority) = 0;
    virtual int32_t Unregister(IRVClient* client) = 0;
    virtual uintptr_t Broadcast(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) = 0;
};

class IRVFactory : public IRVClient {
public:
    virtual IRVUnknown* Create(uint32_t componentId, uintptr_t outer) = 0;
};

class IRVRegistry : public IRVFactory {
public:
    virtual void AddFactory(IRVFactory* factory) = 0;
    virtual int32_t RemoveFactory(IRVFactory* factory) = 0;
};

// Answers a QueryInterface: stores the pointer (or null) when out is given, and returns 1 for a pointer.
inline int32_t AnswerInterface(void** out, void* pointer) {
    if (out) {
        *out = pointer;
    }
    return pointer ? 1 : 0;
}

// Answers a QueryInterface for a class that offers every id of its list through one pointer; an id outside
// the list stores null and answers 0, so a derived class can try its base next.
inline int32_t AnswerInterface(uint32_t interfaceId, void** out, void* pointer,
                               std::initializer_list<uint32_t> ids) {
    for (uint32_t id : ids) {
        if (id == interfaceId) {
            return AnswerInterface(out, pointer);
        }
    }
    return AnswerInterface(out, nullptr);
}

// An id and the pointer it answers with.
struct InterfaceAnswer {
    uint32_t id;
    void* pointer;
};

// Answers a QueryInterface for a class whose ids answer with different pointers (an object that hands out
// its parts); an id outside the list stores null and answers 0.
inline int32_t AnswerInterface(uint32_t interfaceId, void** out,
                               std::initializer_list<InterfaceAnswer> answers) {
    for (const InterfaceAnswer& answer : answers) {
        if (answer.id == interfaceId) {
            return AnswerInterface(out, answer.pointer);
        }
    }
    return AnswerInterface(out, nullptr);
}

// Asks an object for an interface and returns it typed, or null.
template <typename T>
T* QueryAs(IRVUnknown* object, uint32_t interfaceId) {
    void* out = nullptr;
    if (!object || !object->QueryInterface(interfaceId, &out)) {
        return nullptr;
    }
    return static_cast<T*>(out);
}
