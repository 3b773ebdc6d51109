#pragma once

#include <boost/describe/class.hpp>

#include "client/gui/components/sprite_field.h"
#include "engine/render/display.h"

namespace tamrows::client {

// A character's ground shadow: a sprite display whose sprite and opacity are authored, which the
// character animation fades and turns (CharacterAnimation::shadow). Its file form (content type
// "CharacterShadow"): {"image": sprite reference, "opacity": 0 to 1}. Main thread.
class CharacterShadow final : public engine::render::SpriteDisplay {
public:
    SpriteField image;
    float opacity = 1;

    CharacterShadow() = default;
    CharacterShadow(const CharacterShadow& other) : SpriteDisplay(other), image(other.image), opacity(other.opacity) {}
    CharacterShadow& operator=(const CharacterShadow&) = delete;

    // Shows the authored sprite at the authored opacity; a sprite the read left unloaded (a
    // template read without bundles) is taken from the open bundles (GuiContext::store).
    void OnAfterRead() override;

    BOOST_DESCRIBE_CLASS(CharacterShadow, (), (image, opacity), (), ())
};

}  // namespace tamrows::client
