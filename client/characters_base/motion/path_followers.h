#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/vector.h"

namespace tamrows::client {

// A path a raw move trails: Next advances a virtual position by `distance` along the path and
// answers whether the path had not been used up before this call. Followers are values.
class IPathFollower {
public:
    virtual ~IPathFollower() = default;
    virtual bool Next(float distance, engine::math::Vector3& position) = 0;
    virtual void Dispose() {}
};

// A straight segment from `position` to `target`.
class StraightFollower final : public IPathFollower {
public:
    engine::math::Vector3 position{};
    engine::math::Vector3 target{};
    // The 3-D length of the segment.
    float distance = 0;
    float distanceCovered = 0;

    StraightFollower(engine::math::Vector3 start, engine::math::Vector3 target);
    // A zero-length segment puts `position` on the target and answers false; otherwise the call
    // that reaches the end still answers true, the next one false.
    bool Next(float distance, engine::math::Vector3& position) override;
};

// Segments through `points` from a starting position.
class PolySegmentFollower final : public IPathFollower {
public:
    PolySegmentFollower(std::vector<engine::math::Vector3> points, engine::math::Vector3 start);
    bool Next(float distance, engine::math::Vector3& position) override;
    void Dispose() override { points_.clear(); }

    engine::math::Vector3 virtualPosition{};
    bool hasMore = false;

private:
    std::vector<engine::math::Vector3> points_;
    std::size_t current_ = 0;
};

}  // namespace tamrows::client
