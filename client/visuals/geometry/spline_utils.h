#pragma once

#include "engine/math/vector.h"

// The shortest arc–line–arc connection between two points with given directions of travel and
// turning radii (two circular arcs joined by a common tangent). Angles are in radians here.
// Pure functions, any thread.
namespace tamrows::client::SplineUtils {

using engine::math::Vector2;

// A circle with a signed radius: a positive one is travelled counter-clockwise (angles
// increasing), a negative one clockwise; the point at angle θ is center + (cos θ, sin θ) × r, so a
// negative radius puts it on the opposite side.
struct DirectedCircle {
    Vector2 center;
    float r = 0;

    DirectedCircle() = default;
    DirectedCircle(Vector2 circleCenter, float radius) : center(circleCenter), r(radius) {}

    // center + (cos angle, sin angle) × r.
    Vector2 GetPosition(float angle) const;
};

// An arc of a circle from startAngle to endAngle in the circle's direction.
struct DubinsPathSegment {
    DirectedCircle circle;
    float startAngle = 0;
    float endAngle = 0;

    // The angle swept in the circle's direction, in [0, 2π]: (endAngle − startAngle) wrapped into
    // [0, 2π) for a positive radius, 2π minus that otherwise (so equal angles sweep 0 or a full
    // turn).
    float deltaAngle() const;
    // |r| × deltaAngle().
    float Length() const;
    // The arc's start and end points.
    Vector2 startPostition() const { return circle.GetPosition(startAngle); }
    Vector2 endPosition() const { return circle.GetPosition(endAngle); }
};

// One end of a connection: where it is, the direction of travel there and the turning radius.
struct DubinsEndpointInput {
    Vector2 position;
    Vector2 tangent;
    float radius = 0;

    DubinsEndpointInput() = default;
    DubinsEndpointInput(Vector2 endPosition, Vector2 endTangent, float turnRadius)
        : position(endPosition), tangent(endTangent), radius(turnRadius) {}
};

// The shortest of the four arc–line–arc candidates (the first circle on either side of `from`,
// the second on either side of `to`, tried as (+, +), (−, +), (+, −), (−, −); the earlier wins a
// tie): `outFrom` is the arc leaving `from`, `outTo` the arc reaching `to`, and the straight part
// runs from outFrom's end to outTo's start. outFrom.startAngle and outTo.endAngle are the angles of
// the two ends on their circles, set whatever else happens. A candidate whose circles are too
// close for a common tangent is skipped with `skipSeparated`, else taken with a tangent of length
// 0; when every candidate is skipped both outputs keep zero circles and only those two angles.
void GenerateDubinsPathParameters(const DubinsEndpointInput& from, const DubinsEndpointInput& to,
                                  DubinsPathSegment& outFrom, DubinsPathSegment& outTo, bool skipSeparated);

}  // namespace tamrows::client::SplineUtils
