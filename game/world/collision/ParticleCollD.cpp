/*
 * Follows a source point and turns its movement between two Update calls into a segment.
 */
#include "game/world/collision/ParticleCollD.h"

Vector3& CParticleCollD::GetPosition(Vector3& out) const {
    out = source_ ? *source_ : previous_;
    return out;
}

ObjectTransform& CParticleCollD::GetTransform(ObjectTransform& out) const {
    GetPosition(out.position);
    out.rotation.SetIdentity();
    return out;
}

void CParticleCollD::Set(const Vector3* source, int32_t index) {
    Init(source);
    userIndex_ = index;
}

void CParticleCollD::Init(const Vector3* source) {
    source_ = source;
    if (source_) {
        previous_ = *source_;
    }
    extent_ = {previous_, {0.0f, 0.0f, 0.0f}};
}

void CParticleCollD::Update() {
    if (!source_) {
        return;
    }
    Vector3 motion;
    // The segment is a start and a motion: from x 1 to x 4 it starts at 1 with motion 3. The
    // previous position may advance only afterwards.
    Vector3Subtract(motion, *source_, previous_);
    extent_ = {previous_, motion};
    previous_ = *source_;
}
