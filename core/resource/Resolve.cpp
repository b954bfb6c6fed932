/*
 * Turns stored references into built objects or record bytes through a scope resolver. Both
 * lookups go through FindSlot, which treats a null resolver like an unknown reference and traces
 * either; ResolveObject also requires the slot to be constructed.
 */
#include "core/resource/Resolve.h"

#include "foundation/util/Trace.h"

namespace {

ResourceSlot* FindSlot(IRVScopeProxy* resolver, uint32_t reference, const char* what) {
    ResourceSlot* slot = resolver ? resolver->ResolveReference(reference) : nullptr;
    if (!slot) {
        TraceFormat("%s: reference 0x%08X names no resource entry\n", what, reference);
    }
    return slot;
}

} // namespace

CResourceObject* ResolveObject(IRVScopeProxy* resolver, uint32_t reference, const char* what) {
    ResourceSlot* slot = FindSlot(resolver, reference, what);
    if (!slot) {
        return nullptr;
    }
    if (!slot->IsConstructed()) {
        TraceFormat("%s: reference 0x%08X names an unbuilt resource entry\n", what, reference);
        return nullptr;
    }
    return slot->object;
}

// ResolveAs calls this when its cast fails on a non-null object; a null object has been traced by
// then.
void TraceWrongType(uint32_t reference, const char* what) {
    TraceFormat("%s: reference 0x%08X names a resource of another type\n", what, reference);
}

ByteView ResolveData(IRVScopeProxy* resolver, uint32_t reference, const char* what) {
    ResourceSlot* slot = FindSlot(resolver, reference, what);
    // The constructed flag is not consulted, because raw data entries have a record but no object.
    return slot ? slot->record : ByteView();
}
