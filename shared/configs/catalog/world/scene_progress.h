#pragma once

#include <memory>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/game_item_component.h"
#include "shared/profile/bit_array.h"

namespace tamrows::configs {

class ISceneAccessToken;

// The player's progress of one scene, as the scene and cloud rules read it. The scenes module owns
// the records and fills them; the rules here never change them.
class SceneProgress {
public:
    // One bit per scene object id: set when the object is cleared (removed from the scene).
    SceneIdBitArray cleared;
    // The access grant through which the scene was entered (a scene-access node); none for home
    // scenes.
    std::shared_ptr<GameItemComponent> access;

    // `access` as the token that gave access to the scene; null without one, or when the grant is
    // not a token.
    ISceneAccessToken* accessToken() const noexcept;

    BOOST_DESCRIBE_CLASS(SceneProgress, (), (cleared, access), (), ())
};

}  // namespace tamrows::configs
