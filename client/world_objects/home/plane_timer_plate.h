#pragma once

#include <cstdint>
#include <memory>

#include <boost/describe/class.hpp>

#include "client/presentation/simple_animation.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/render/display.h"
#include "engine/render/material.h"

namespace tamrows::client {

// One flip digit of the plane's timer: the digit's texture holds the ten digits in a row, shifted
// by one tenth, and the plate shows digit n by moving its own copy of the renderer's material to
// the offset ((n + 1) / 10, 0); a changed digit plays the flip clip, the first digit set never
// does. Main thread.
class PlaneTimerPlate final : public engine::core::Component {
public:
    // Authored: the flip clip's player and the digit's renderer.
    engine::core::ObjectRef<SimpleAnimation> animation;
    engine::core::ObjectRef<engine::render::Display> renderer;

    PlaneTimerPlate() = default;
    PlaneTimerPlate(const PlaneTimerPlate& other) : Component(other), animation(other.animation), renderer(other.renderer) {}

    // Shows `number`. Nothing when it is the digit shown (after the first one). Without a
    // material or a flip animation the digit stays as it was, and the first such call logs it
    // ("[PlaneTimerPlate] "); a failure inside is logged and leaves the digit (and `first`) as
    // they were.
    void SetTime(std::int32_t number);

    // The digit shown, and whether none was set yet.
    std::int32_t prev() const { return prev_; }
    bool first() const { return first_; }
    // The plate's own material (taken from the renderer on first use), or null.
    const engine::render::Material* material() const { return material_.get(); }

    // Gives the renderer back the material it had.
    void OnDestroying() override;

    BOOST_DESCRIBE_CLASS(PlaneTimerPlate, (), (animation, renderer), (), ())

private:
    void TakeMaterial();

    std::unique_ptr<engine::render::Material> material_;
    const engine::render::Material* shared_ = nullptr;
    std::int32_t prev_ = 0;
    bool first_ = true;
    bool reported_ = false;
};

}  // namespace tamrows::client
