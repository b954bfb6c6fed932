/*
 * Passes mask changes and placement queries on to the source, while the current placement comes
 * from the saved snapshot. The two differ once the source moves and agree again after Update.
 */
#include "game/world/collision/MovingBoxCollD.h"

void CMovingBoxCollD::SetCategory(uint32_t category) {
    if (source_) {
        source_->SetCategory(category);
    }
}

void CMovingBoxCollD::SetCollideMask(uint32_t mask) {
    if (source_) {
        source_->SetCollideMask(mask);
    }
}

Vector3& CMovingBoxCollD::GetPosition(Vector3& out) const {
    if (!source_) {
        // Without a source the last snapshot stands in for the placement.
        out = saved_.position;
        return out;
    }
    return source_->GetPosition(out);
}

ObjectTransform& CMovingBoxCollD::GetTransform(ObjectTransform& out) const {
    if (!source_) {
        out = saved_;
        return out;
    }
    return source_->GetTransform(out);
}

Vector3& CMovingBoxCollD::GetCurrentPosition(Vector3& out) const {
    out = saved_.position;
    return out;
}

ObjectTransform& CMovingBoxCollD::GetCurrentTransform(ObjectTransform& out) const {
    out = saved_;
    return out;
}

void CMovingBoxCollD::SetSource(ICollD* source) {
    source_ = source;
    if (source_) {
        // Taking the snapshot at once keeps a new source from being paired with the old one's
        // placement.
        source_->GetTransform(saved_);
    }
    enabled_ = 1;
}

void CMovingBoxCollD::Update() {
    if (source_) {
        source_->GetTransform(saved_);
    }
}
