/*
 * Evaluates a path of stored points as a smooth curve and finds the parameter on it that lies
 * nearest a position. Bind checks the point table once, and the other methods then read points
 * through the bound view, so the record must outlive the path. GetPoint, GetTangent and the search
 * each scale the parameter by the segment count: the whole part picks the segment and the fraction
 * is the place within it. CSnapTracker feeds its last result back as the start of the next search,
 * which keeps the walk short while the position moves little.
 */
#include "graphics/path/SplinePath.h"

#include "graphics/system3d/Truncate.h"

namespace {

constexpr int kBisectionSteps = 10;

Vector3 Scaled(const Vector3& v, float s) {
    return {v.x * s, v.y * s, v.z * s};
}

Vector3 Sum(const Vector3& a, const Vector3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

Vector3 Difference(const Vector3& a, const Vector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

} // namespace

bool SplinePath::Bind(ByteView record, size_t fieldOffset, SplinePath& out, std::string& error) {
    if (!record.Has(fieldOffset, kSplinePathFieldSize)) {
        error = "spline path outside the record";
        return false;
    }
    const uint16_t count = record.U16(fieldOffset + kSplinePathCountOffset);
    const bool closed = (record.U16(fieldOffset + kSplinePathFlagsOffset) & 1) != 0;
    const int32_t offset = record.I32(fieldOffset + kSplinePathPointsOffset);
    // An empty path is valid and its offset is not looked at, so a record may hold anything there.
    if (count == 0) {
        out = SplinePath(0, closed, ByteView());
        return true;
    }
    if (offset < 0 || !record.Has(static_cast<size_t>(offset), count * kSplinePathPointSize)) {
        error = "spline path points outside the record";
        return false;
    }
    out = SplinePath(count, closed, record.Sub(static_cast<size_t>(offset), count * kSplinePathPointSize));
    return true;
}

Vector3 SplinePath::GetPathPoint(int32_t index) const {
    return points_.Get<Vector3>(static_cast<size_t>(index) * kSplinePathPointSize);
}

// On a closed path of 4 points, -1 gives 3 and 5 gives 1; the remainder of a negative index is
// negative in C++, hence the correction. On an open path the same indices give 0 and 3. The test
// for an empty path also keeps the remainder from dividing by zero.
int32_t SplinePath::WrapIndex(int32_t index) const {
    if (count_ == 0) {
        return 0;
    }
    if (closed_) {
        const int32_t wrapped = index % count_;
        return wrapped < 0 ? wrapped + count_ : wrapped;
    }
    return index >= count_ ? count_ - 1 : (index < 0 ? 0 : index);
}

// Inner points, and both ends of a closed path, take half the difference of their two neighbours.
// On a closed path of two points both neighbours are the same point, so the tangent is zero. With
// two or more points the index must lie in 0..n - 1; outside that no branch applies and out is not
// written.
Vector3& SplinePath::PointTangent(int32_t index, Vector3& out) const {
    const int32_t n = count_;
    if (n < 2) {
        out = {0.0f, 0.0f, 0.0f};
    } else if (index > 0 && index < n - 1) {
        out = Scaled(Difference(GetPathPoint(index + 1), GetPathPoint(index - 1)), 0.5f);
    } else if (closed_ && (index == 0 || index == n - 1)) {
        out =
            Scaled(Difference(GetPathPoint(WrapIndex(index + 1)), GetPathPoint(WrapIndex(index - 1))), 0.5f);
    } else if (index == 0) {
        out = Difference(GetPathPoint(1), GetPathPoint(0));
    } else if (index == n - 1) {
        out = Difference(GetPathPoint(n - 1), GetPathPoint(n - 2));
    }
    return out;
}

// Tests against the plane through the point, square to its tangent. A position exactly on that
// plane does not count as past.
int32_t SplinePath::IsPastPoint(int32_t index, const Vector3& position) const {
    Vector3 tangent;
    PointTangent(index, tangent);
    Vector3Normalize(tangent, tangent);
    return Vector3Dot(tangent, Difference(position, GetPathPoint(index))) > 0.0f ? 1 : 0;
}

Vector3& SplinePath::GetPoint(float t, Vector3& out) const {
    if (count_ < 2) {
        out = GetPathPoint(0);
        return out;
    }
    // Five open points have 4 segments, so t = 0.3 gives x = 1.2: segment 1, a fifth of the way
    // along. At t = 1 the fraction is 0 and the index is clamped to the last point, or wrapped to
    // point 0 on a closed path.
    const float x = static_cast<float>(SegmentCount()) * t;
    const int32_t whole = TruncateToInt32(x);
    const int32_t i0 = WrapIndex(whole);
    const int32_t i1 = WrapIndex(i0 + 1);
    Vector3 m0, m1;
    PointTangent(i0, m0);
    PointTangent(i1, m1);
    const float s = x - static_cast<float>(whole);
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Hermite weights: h00 and h01 add up to 1 and blend the end points, h10 and h11 bring in the
    // tangents. At s = 0.5 they are 0.5, 0.5, 0.125 and -0.125.
    const float h01 = 3.0f * s2 - 2.0f * s3;
    const float h00 = 1.0f - h01;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h11 = s3 - s2;
    out = Sum(Sum(Sum(Scaled(GetPathPoint(i0), h00), Scaled(m0, h10)), Scaled(GetPathPoint(i1), h01)),
              Scaled(m1, h11));
    return out;
}

Vector3& SplinePath::GetTangent(float t, Vector3& out) const {
    if (count_ < 2) {
        out = {0.0f, 0.0f, 0.0f};
        return out;
    }
    const float x = static_cast<float>(SegmentCount()) * t;
    const int32_t whole = TruncateToInt32(x);
    const int32_t i1 = WrapIndex(whole);
    int32_t i0 = i1 - 1;
    if (i0 < 0) {
        i0 = closed_ ? i0 + count_ : 0;
    }
    const int32_t i2 = WrapIndex(i1 + 1);
    const int32_t i3 = WrapIndex(i2 + 1);
    const Vector3 p0 = GetPathPoint(i0), p1 = GetPathPoint(i1), p2 = GetPathPoint(i2), p3 = GetPathPoint(i3);
    // With s the local parameter, the segment is a s^3 + b s^2 + c s + p1, and the result below is
    // its derivative 3a s^2 + 2b s + c.
    const Vector3 a = Sum(Sum(Sum(Scaled(p0, -0.5f), Scaled(p1, 1.5f)), Scaled(p2, -1.5f)), Scaled(p3, 0.5f));
    const Vector3 b = Sum(Sum(Sum(p0, Scaled(p1, -2.5f)), Scaled(p2, 2.0f)), Scaled(p3, -0.5f));
    const Vector3 c = Scaled(Difference(p2, p0), 0.5f);
    const float s = x - static_cast<float>(whole);
    out = Sum(Sum(Scaled(a, 3.0f * s * s), Scaled(b, 2.0f * s)), c);
    return out;
}

float SplinePath::FindNearestParameter(const Vector3& position, float start) const {
    if (count_ < 2) {
        return 0.0f;
    }
    const int32_t n = count_;
    const float segments = static_cast<float>(SegmentCount());
    int32_t b = WrapIndex(TruncateToInt32(segments * start));
    if (IsPastPoint(b, position)) {
        for (int32_t step = 0; step < n; ++step) {
            int32_t next = b + 1;
            if (next >= n) {
                if (!closed_) {
                    return 1.0f;
                }
                next = 0;
            }
            b = next;
            if (!IsPastPoint(b, position)) {
                break;
            }
        }
        // The forward walk stops at the first point not yet passed, so the segment begins one
        // point earlier. The backward walk needs no such step, as it stops on a passed point.
        b = b > 0 ? b - 1 : n - 1;
    } else {
        for (int32_t step = 0; step < n; ++step) {
            int32_t previous = b - 1;
            if (previous < 0) {
                if (!closed_) {
                    return 0.0f;
                }
                previous = n - 1;
            }
            b = previous;
            if (IsPastPoint(b, position)) {
                break;
            }
        }
    }

    const int32_t e = WrapIndex(b);
    const int32_t f = WrapIndex(b + 1);
    Vector3 d0, d1;
    // PointTangent returns its out argument, so the tangent is normalised in place.
    Vector3Normalize(d0, PointTangent(e, d0));
    Vector3Normalize(d1, PointTangent(f, d1));
    const Vector3 pe = GetPathPoint(e);
    const Vector3 span = Difference(GetPathPoint(f), pe);
    const Vector3 turn = Difference(d1, d0);
    float u = 0.5f;
    float step = 0.25f;
    // Bisects along the straight chord between the two points, not the curve, with the plane's
    // direction blended between the two unit tangents. Steps shrink from 1/4 to 1/2048, so u ends
    // between 1/2048 and 2047/2048.
    for (int i = 0; i < kBisectionSteps; ++i) {
        const Vector3 direction = Sum(d0, Scaled(turn, u));
        const Vector3 point = Sum(pe, Scaled(span, u));
        u += Vector3Dot(direction, Difference(position, point)) > 0.0f ? step : -step;
        step *= 0.5f;
    }
    // Segment 2 of 4 with u near 0.5 gives about 0.625.
    return (static_cast<float>(e) + u) / segments;
}

// The path is kept by pointer and not owned, so it must outlive the tracker. A null path is
// allowed: the parameter starts at 0 and Update returns it unsearched.
void CSnapTracker::Init(const SplinePath* path, const Vector3& position) {
    path_ = path;
    lastPosition_ = position;
    parameter_ = path ? path->FindNearestParameter(position, 0.0f) : 0.0f;
}

float CSnapTracker::Update(const Vector3& position) {
    if (!path_ || Vector3Equal(position, lastPosition_)) {
        return parameter_;
    }
    parameter_ = path_->FindNearestParameter(position, parameter_);
    lastPosition_ = position;
    return parameter_;
}
