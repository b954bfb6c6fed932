#pragma once

#include "foundation/math/Matrix33.h"
#include "foundation/math/Vector3.h"

#include <cstdint>

class C3DPSXMesh;

// One use of a mesh, with its own animation track and phase.
class I3DMeshInstance {
public:
    virtual ~I3DMeshInstance() = default;
    // Draws the mesh at {position, rotation} with the instance's track and phase and the colour 0x7F7F7F.
    virtual void Draw(const Matrix33& rotation, const Vector3& position) = 0;
    virtual void SetAnimation(int32_t track, float phase) = 0;
    virtual float GetPhase() const = 0;
};

class C3DPSXMeshInstance final : public I3DMeshInstance {
public:
    explicit C3DPSXMeshInstance(C3DPSXMesh* mesh) : mesh_(mesh) {}

    void Draw(const Matrix33& rotation, const Vector3& position) override;
    void SetAnimation(int32_t track, float phase) override;
    float GetPhase() const override { return phase_; }
    int32_t GetTrack() const { return track_; }

private:
    C3DPSXMesh* mesh_;
    float phase_ = 0.0f;
    int32_t track_ = 0;
};
