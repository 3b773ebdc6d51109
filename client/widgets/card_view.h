#pragma once

#include <boost/describe.hpp>

#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/sprite_image.h"

namespace tamrows::client {

// Holds the two images of a card (its background and header) for the code that dresses it.
class CardView : public engine::core::Component {
public:
    engine::core::ObjectRef<engine::ui::SpriteImage> background;
    engine::core::ObjectRef<engine::ui::SpriteImage> header;
};
BOOST_DESCRIBE_STRUCT(CardView, (), (background, header))

// A marker on an image that other code finds and fills in place; no fields, no behaviour.
class PlaceholderImage : public engine::core::Component {};
BOOST_DESCRIBE_STRUCT(PlaceholderImage, (), ())

}  // namespace tamrows::client
