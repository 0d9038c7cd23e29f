#pragma once
// A named path: a centripetal Catmull-Rom curve through its control points (a closed path
// wraps around to its first point), sampled into a dense polyline that serves arc-length
// queries.

#include <string>
#include <vector>

#include "engine/core/Vec3.h"

namespace engine {

class WaypointPath final {
  public:
    // Spacing of the sampled points along the curve, in world units (about).
    static constexpr float kSampleSpacing = 0.05f;

    // Repeated consecutive control points are dropped (and, for a closed path, a last point
    // equal to the first). No points at all gives a path of length 0 at the origin.
    WaypointPath(std::string name, std::vector<Vec3> controlPoints, bool closed);

    const std::string& name() const { return name_; }
    bool closed() const { return closed_; }
    const std::vector<Vec3>& ControlPoints() const { return control_; }
    // The first control point.
    Vec3 StartPoint() const { return sampled_.front(); }
    // Points along the curve, first to last control point (a closed path ends where it
    // starts), about kSampleSpacing apart, every control point among them.
    const std::vector<Vec3>& SampledPoints() const { return sampled_; }
    // Length of the sampled polyline.
    float Length() const { return cumulative_.back(); }

    // The point d world units along the path: d is clamped to [0, Length()] on an open path
    // and wrapped on a closed one. O(log n).
    Vec3 PointAtDistance(float d) const;
    // Unit direction of travel at d (same clamping); zero on a path of length 0.
    Vec3 DirectionAtDistance(float d) const;

  private:
    float Normalize(float d) const;
    // Index i of the sampled segment [i, i + 1] holding d (already normalised).
    std::size_t SegmentAt(float d) const;

    std::string name_;
    bool closed_;
    std::vector<Vec3> control_;
    std::vector<Vec3> sampled_;
    // cumulative_[i]: distance from the start to sampled_[i].
    std::vector<float> cumulative_;
};

}  // namespace engine
