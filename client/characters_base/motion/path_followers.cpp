/*
 * Moves a point along a straight segment or a chain of corners by the step passed to each call,
 * keeping the progress between calls.
 */
#include "client/characters_base/motion/path_followers.h"

#include <algorithm>
#include <utility>

namespace tamrows::client {

using engine::math::Vector3;

StraightFollower::StraightFollower(Vector3 start, Vector3 target)
    : position(start), target(target), distance(engine::math::Distance(start, target)) {}

bool StraightFollower::Next(float step, Vector3& out) {
    // Also keeps a zero distance out of the division below.
    if (distance <= 0) {
        out = target;
        return false;
    }
    const bool more = distanceCovered < distance;
    distanceCovered = std::min(distance, distanceCovered + step);
    out = position + (target - position) * std::clamp(distanceCovered / distance, 0.0f, 1.0f);
    return more;
}

PolySegmentFollower::PolySegmentFollower(std::vector<Vector3> points, Vector3 start)
    : virtualPosition(start), hasMore(!points.empty()), points_(std::move(points)) {}

bool PolySegmentFollower::Next(float step, Vector3& out) {
    const bool more = hasMore;
    while (hasMore) {
        const Vector3 corner = points_[current_];
        const float s = engine::math::Distance(virtualPosition, corner);
        // A step equal to the gap takes the corner instead, so the division never sees s at zero
        // for a non-negative step.
        if (step < s) {
            virtualPosition = virtualPosition + (corner - virtualPosition) * (step / s);
            break;
        }
        virtualPosition = corner;
        hasMore = ++current_ < points_.size();
        // The rest carries past the corner: a step of 5 with a corner 2 away goes 3 on toward the
        // next.
        step -= s;
    }
    out = virtualPosition;
    return more;
}

}  // namespace tamrows::client
