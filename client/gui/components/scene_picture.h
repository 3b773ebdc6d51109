#pragma once

#include <boost/describe/class.hpp>

#include "client/gui/components/sprite_field.h"
#include "engine/core/scene_object.h"

namespace tamrows::client {

// A fixed picture written in a scene file (a gift box, a checkmark, a lock): the SpriteImage on
// its object shows the authored sprite once the object is created, since the image's own sprite is
// set only by code. Copies of a template keep the picture. Main thread.
class ScenePicture : public engine::core::Component {
public:
    SpriteField sprite;

    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(ScenePicture, (), (sprite), (), ())
};

}  // namespace tamrows::client
