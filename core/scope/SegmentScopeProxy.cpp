/*
 * Adapts the base proxy to segments, which load from their parent's location and expose two words
 * of their header.
 */
#include "core/scope/SegmentScopeProxy.h"

#include "core/component/Ids.h"

int32_t CSegmentScopeProxy::QueryInterface(uint32_t interfaceId, void** out) {
    if (AnswerInterface(interfaceId, out, static_cast<IRVScopeProxy*>(this), {SegmentScopeProxyId})) {
        return 1;
    }
    return CScopeProxyBase::QueryInterface(interfaceId, out);
}

uint32_t CSegmentScopeProxy::GetSegmentInfo1() {
    return GetImage() ? SegmentHeader()->GetInfo1() : 0;
}

uint32_t CSegmentScopeProxy::GetSegmentInfo2() {
    return GetImage() ? SegmentHeader()->GetInfo2() : 0;
}

IRVLocation* CSegmentScopeProxy::GetLocation() {
    return GetParent() ? GetParent()->GetLocation() : CScopeProxyBase::GetLocation();
}

bool CSegmentScopeProxy::CreateImageObject(ByteView image, std::string& error) {
    // SegmentHeader casts without a check and relies on the header being built as a CSegmentScope
    // here.
    return BuildHeader<CSegmentScope>(image, error) != nullptr;
}
