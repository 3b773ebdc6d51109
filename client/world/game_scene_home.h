#pragma once

#include "client/world/game_scene.h"

namespace tamrows::client {

// The root component of the home map. Its rooms, cell grid and spawners come with the home
// scene's own steps; here it is the kind the world controller answers `homeScene` with.
class GameSceneHome : public GameScene {
public:
    std::type_index configType() const override;

    BOOST_DESCRIBE_CLASS(GameSceneHome, (GameScene), (), (), ())
};

}  // namespace tamrows::client
