#include "engine/paths/WaypointPath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace engine {
namespace {

constexpr float kSamePoint = 1e-6f;
// Parameter steps of the table that maps distance along a segment to curve parameter.
constexpr int kEstimateSteps = 64;

// Centripetal knot interval; kept away from 0 so coincident neighbours cannot divide by it.
float Knot(const Vec3& a, const Vec3& b) {
    return std::max(std::sqrt(Vec3::Distance(a, b)), 1e-4f);
}

// Point at fraction u in [0, 1] of the segment p1..p2 of a centripetal Catmull-Rom spline
// (Barry-Goldman evaluation).
Vec3 CatmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float u) {
    const float t0 = 0;
    const float t1 = t0 + Knot(p0, p1);
    const float t2 = t1 + Knot(p1, p2);
    const float t3 = t2 + Knot(p2, p3);
    const float t = t1 + (t2 - t1) * u;
    const Vec3 a1 = p0 * ((t1 - t) / (t1 - t0)) + p1 * ((t - t0) / (t1 - t0));
    const Vec3 a2 = p1 * ((t2 - t) / (t2 - t1)) + p2 * ((t - t1) / (t2 - t1));
    const Vec3 a3 = p2 * ((t3 - t) / (t3 - t2)) + p3 * ((t - t2) / (t3 - t2));
    const Vec3 b1 = a1 * ((t2 - t) / (t2 - t0)) + a2 * ((t - t0) / (t2 - t0));
    const Vec3 b2 = a2 * ((t3 - t) / (t3 - t1)) + a3 * ((t - t1) / (t3 - t1));
    return b1 * ((t2 - t) / (t2 - t1)) + b2 * ((t - t1) / (t2 - t1));
}

std::vector<Vec3> WithoutRepeats(std::vector<Vec3> points, bool closed) {
    std::vector<Vec3> out;
    out.reserve(points.size());
    for (const Vec3& p : points) {
        if (out.empty() || Vec3::Distance(out.back(), p) > kSamePoint) out.push_back(p);
    }
    if (closed) {
        while (out.size() > 1 && Vec3::Distance(out.back(), out.front()) <= kSamePoint) out.pop_back();
    }
    return out;
}

}  // namespace

WaypointPath::WaypointPath(std::string name, std::vector<Vec3> controlPoints, bool closed)
    : name_(std::move(name)), closed_(closed), control_(WithoutRepeats(std::move(controlPoints), closed)) {
    const std::vector<Vec3>& c = control_;
    const std::size_t n = c.size();
    sampled_.push_back(n ? c.front() : Vec3{});
    if (n >= 2) {
        // Neighbour of control point i, i in [-1, n]: wrapped on a closed path, mirrored past
        // the ends of an open one so the curve leaves and reaches them heading straight.
        auto at = [&](std::ptrdiff_t i) -> Vec3 {
            const auto count = static_cast<std::ptrdiff_t>(n);
            if (closed_) return c[static_cast<std::size_t>((i % count + count) % count)];
            if (i < 0) return c[0] * 2.0f - c[1];
            if (i >= count) return c[n - 1] * 2.0f - c[n - 2];
            return c[static_cast<std::size_t>(i)];
        };
        const std::size_t segments = closed_ ? n : n - 1;
        for (std::size_t s = 0; s < segments; ++s) {
            const auto i = static_cast<std::ptrdiff_t>(s);
            const Vec3 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
            // Arc length over a fine parameter table, to place the samples evenly by distance
            // rather than by curve parameter.
            std::array<float, kEstimateSteps + 1> along{};
            Vec3 prev = p1;
            for (int k = 1; k <= kEstimateSteps; ++k) {
                const Vec3 q = CatmullRom(p0, p1, p2, p3, static_cast<float>(k) / kEstimateSteps);
                along[k] = along[k - 1] + Vec3::Distance(prev, q);
                prev = q;
            }
            const float length = along[kEstimateSteps];
            const int steps = std::max(1, static_cast<int>(std::ceil(length / kSampleSpacing)));
            int j = 0;
            for (int k = 1; k <= steps; ++k) {
                Vec3 q = p2;  // the segment's own end exactly, so control points are on the polyline
                if (k < steps) {
                    const float target = length * static_cast<float>(k) / steps;
                    while (j < kEstimateSteps - 1 && along[j + 1] < target) ++j;
                    const float span = along[j + 1] - along[j];
                    const float f = span > 0 ? (target - along[j]) / span : 0.0f;
                    q = CatmullRom(p0, p1, p2, p3, (static_cast<float>(j) + f) / kEstimateSteps);
                }
                if (Vec3::Distance(sampled_.back(), q) > kSamePoint) sampled_.push_back(q);
            }
        }
    }
    cumulative_.reserve(sampled_.size());
    double total = 0;
    cumulative_.push_back(0);
    for (std::size_t i = 1; i < sampled_.size(); ++i) {
        total += Vec3::Distance(sampled_[i - 1], sampled_[i]);
        cumulative_.push_back(static_cast<float>(total));
    }
}

float WaypointPath::Normalize(float d) const {
    const float length = Length();
    if (!(length > 0) || !std::isfinite(d)) return 0;
    if (closed_) {
        d = std::fmod(d, length);
        if (d < 0) d += length;
        return d;
    }
    return std::clamp(d, 0.0f, length);
}

std::size_t WaypointPath::SegmentAt(float d) const {
    const auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), d);
    const auto i = static_cast<std::size_t>(std::max<std::ptrdiff_t>(it - cumulative_.begin() - 1, 0));
    return std::min(i, sampled_.size() - 2);
}

Vec3 WaypointPath::PointAtDistance(float d) const {
    if (sampled_.size() < 2) return sampled_.front();
    d = Normalize(d);
    const std::size_t i = SegmentAt(d);
    const float span = cumulative_[i + 1] - cumulative_[i];
    const float u = span > 0 ? std::clamp((d - cumulative_[i]) / span, 0.0f, 1.0f) : 0.0f;
    return Vec3::Lerp(sampled_[i], sampled_[i + 1], u);
}

Vec3 WaypointPath::DirectionAtDistance(float d) const {
    if (sampled_.size() < 2) return {};
    const std::size_t i = SegmentAt(Normalize(d));
    return (sampled_[i + 1] - sampled_[i]).Normalized();
}

}  // namespace engine
