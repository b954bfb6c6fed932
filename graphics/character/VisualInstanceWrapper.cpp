/*
 * Builds a visual that keeps only a stored reference until Link turns it into an instance, to
 * which Draw then passes its arguments unchanged.
 */
#include "graphics/character/VisualInstanceWrapper.h"

#include "core/resource/Resolve.h"
#include "foundation/util/ObjectArena.h"

CVisualInstanceWrapper* CVisualInstanceWrapper::Build(const ResourceConstruction& construction,
                                                      std::string& error) {
    if (!construction.record.Has(0, kVisualInstanceWrapperRecordSize)) {
        error = "visual instance wrapper record outside the image";
        return nullptr;
    }
    return construction.arena->New<CVisualInstanceWrapper>(
        construction.record.U32(kVisualInstanceWrapperInstanceOffset));
}

void CVisualInstanceWrapper::Link(const ResourceConstruction& construction) {
    // A reference of 0 is a valid record without an instance, so it is not resolved.
    if (reference_ != 0) {
        instance_ = ResolveAs<IVisualInstance>(construction.resolver, reference_, "CVisualInstanceWrapper");
    }
}

void CVisualInstanceWrapper::Draw(const ObjectTransform& placement, int32_t a, float phase) {
    // Covers both a zero reference and a draw before Link.
    if (instance_) {
        instance_->Draw(placement, a, phase);
    }
}
