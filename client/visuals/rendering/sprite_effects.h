#pragma once

#include <vector>

#include <boost/describe/class.hpp>

#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/color.h"
#include "engine/render/display.h"

namespace tamrows::client {

// The outline and blink of one sprite: while enabled the sprite draws with the content's effect
// sprite material and these parameters; disabled, with the default sprite material and no outline.
class SpriteEffect final : public engine::core::Component {
public:
    engine::math::Color color{1, 1, 1, 1};
    engine::math::Color blink{1, 0.92156863f, 0.015686275f, 1};
    engine::math::Color mainColor{1, 1, 1, 1};
    float outline = 1;
    bool useBlink = false;

    // Switches the material and writes the parameters into the sprite's own block.
    void UpdateOutline(bool activeEffects);
    void OnEnabled() override { UpdateOutline(true); }
    void OnDisabled() override { UpdateOutline(false); }

    BOOST_DESCRIBE_CLASS(SpriteEffect, (), (color, blink, mainColor, outline, useBlink), (), ())
};

// A tint and a colour modifier for every effect-shaded renderer below the object (the content's
// sprite effects and pseudo-3D shaders). Setting either refreshes them.
class SpritesEffectsController final : public engine::core::Component {
public:
    engine::math::Color color() const { return _color; }
    void setColor(engine::math::Color value);
    engine::math::Color colorMod() const { return _colorMod; }
    void setColorMod(engine::math::Color value);

    // Finds the renderers (inactive ones included).
    void Init();
    // Writes "_Color" and "_ColorMod" into each renderer's block (Init first when not yet done).
    void Refresh();

private:
    std::vector<engine::core::ObjectRef<engine::render::Display>> renderers_;
    bool initialised_ = false;
    // Authored (the file names them so).
    engine::math::Color _color{1, 1, 1, 1};
    engine::math::Color _colorMod{0, 0, 0, 1};

public:
    BOOST_DESCRIBE_CLASS(SpritesEffectsController, (), (), (), (_color, _colorMod))
};

}  // namespace tamrows::client
