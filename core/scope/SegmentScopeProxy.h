#pragma once

#include "core/scope/ScopeProxyBase.h"

// The proxy of a segment of a scene (kind 4). It streams from its scene's location into the buffer half the
// scene gives it, which stays the scene's.
class CSegmentScopeProxy : public CScopeProxyBase {
public:
    using CScopeProxyBase::CScopeProxyBase;

    int32_t QueryInterface(uint32_t interfaceId, void** out) override;
    // The header's first info word (offset 20) and second info word (offset 16); 0 without an image.
    uint32_t GetSegmentInfo1() override;
    uint32_t GetSegmentInfo2() override;
    // The parent's location; the own one only has to be set for the load to start.
    IRVLocation* GetLocation() override;

    // The position of the id in the scene's segment id table, -1 when it is not there.
    int32_t GetSegmentIndex() const { return segmentIndex_; }
    void SetSegmentIndex(int32_t index) { segmentIndex_ = index; }

protected:
    bool CreateImageObject(ByteView image, std::string& error) override;

private:
    CSegmentScope* SegmentHeader() { return static_cast<CSegmentScope*>(GetImage()); }

    int32_t segmentIndex_ = -1;
};
