#pragma once

#include "foundation/math/Vector3.h"
#include "foundation/util/ByteView.h"
#include "graphics/path/SplinePathRecord.h"

#include <cstddef>
#include <cstdint>
#include <string>

// An ordered list of points, open or closed, evaluated as a cubic Hermite curve with Catmull-Rom tangents
// over one parameter 0..1 spanning the whole path. An open path of n points has n - 1 segments, a closed one
// n. A path of fewer than two points has no segments: it stays at its point (the origin when it has none),
// with a zero tangent, and every nearest parameter is 0.
class SplinePath {
public:
    SplinePath() = default;

    // Binds the path field (SplinePathRecord.h) at fieldOffset of record; its point offset counts from the
    // record start. false with the reason when the field, a negative offset or the points do not fit the
    // record.
    static bool Bind(ByteView record, size_t fieldOffset, SplinePath& out, std::string& error);

    // The stored point at index, 0..n - 1; the origin outside.
    Vector3 GetPathPoint(int32_t index) const;

    Vector3& GetPoint(float t, Vector3& out) const;
    // Derivative with respect to the segment's local parameter.
    Vector3& GetTangent(float t, Vector3& out) const;
    // Walks from start's segment to the last point the position is past, then bisects that segment 10 times.
    // The walks of a closed path stop after one round.
    float FindNearestParameter(const Vector3& position, float start) const;

    // Closed paths wrap the index into 0..n-1, open paths clamp it.
    int32_t WrapIndex(int32_t index) const;
    // Catmull-Rom tangent at a point; one-sided at the ends of an open path.
    Vector3& PointTangent(int32_t index, Vector3& out) const;
    // 1 when the position lies ahead of the point along its tangent.
    int32_t IsPastPoint(int32_t index, const Vector3& position) const;

private:
    SplinePath(int32_t count, bool closed, ByteView points)
        : count_(count), closed_(closed), points_(points) {}

    int32_t SegmentCount() const { return closed_ ? count_ : count_ - 1; }

    int32_t count_ = 0;
    bool closed_ = false;
    ByteView points_;
};

// Keeps the nearest parameter of a moving position on a path up to date, each search starting from the last
// result.
class CSnapTracker {
public:
    // Stores both and searches from parameter 0.
    void Init(const SplinePath* path, const Vector3& position);
    // The stored parameter when the position is exactly the last one; otherwise searches anew.
    float Update(const Vector3& position);
    float GetParameter() const { return parameter_; }
    void SetParameter(float parameter) { parameter_ = parameter; }

private:
    Vector3 lastPosition_{};
    float parameter_ = 0.0f;
    const SplinePath* path_ = nullptr;
};
