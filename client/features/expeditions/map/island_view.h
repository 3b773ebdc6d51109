#pragma once

#include <cstdint>
#include <optional>

#include <boost/describe.hpp>

#include "engine/core/scene_object.h"
#include "engine/math/color.h"
#include "engine/render/material.h"

namespace tamrows::client::world_map {

// A tinted island shape of a chapter picture: it gives the UI graphic on its object a private
// copy of the graphic's material carrying the island shader's gradient, shore and strength
// values. Main thread.
class IslandView : public engine::core::Component {
public:
    // The island shader's property ids, looked up once.
    static const int FirstColor;
    static const int SecondColor;
    static const int ShoreColor;
    static const int ShowShore;
    static const int Angle;
    static const int Middle;
    static const int Strength;

    engine::math::Color topColor{1, 1, 1, 1};
    engine::math::Color bottomColor{1, 1, 1, 1};
    bool showShore = false;
    engine::math::Color shoreColor{1, 1, 1, 1};
    std::int32_t angle = 90;
    float middle = 0.5f;
    float strength = 0;

    IslandView() = default;
    IslandView(const IslandView& other);

    // The private copy of `base` (made on first use) with the island's values set.
    const engine::render::Material& GetModifiedMaterial(const engine::render::Material& base);
    // Gives the graphic on the object its modified material.
    void OnEnabled() override;

private:
    std::optional<engine::render::Material> material_;
};
BOOST_DESCRIBE_STRUCT(IslandView, (), (topColor, bottomColor, showShore, shoreColor, angle, middle, strength))

}  // namespace tamrows::client::world_map
