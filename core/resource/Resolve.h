#pragma once

#include "core/resource/ResourceList.h"
#include "core/scope/ScopeProxy.h"

// Typed resolution of stored references.

// The built object of the referenced entry as T, or null with one trace line when the entry is missing,
// unbuilt or of another class.
CResourceObject* ResolveObject(IRVScopeProxy* resolver, uint32_t reference, const char* what);

void TraceWrongType(uint32_t reference, const char* what);

template <typename T>
T* ResolveAs(IRVScopeProxy* resolver, uint32_t reference, const char* what) {
    CResourceObject* object = ResolveObject(resolver, reference, what);
    T* typed = dynamic_cast<T*>(object);
    if (object && !typed) {
        TraceWrongType(reference, what);
    }
    return typed;
}

// The record bytes of the referenced entry (raw data entries); empty with a trace when it is missing.
ByteView ResolveData(IRVScopeProxy* resolver, uint32_t reference, const char* what);
