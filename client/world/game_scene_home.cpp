#include "client/world/game_scene_home.h"

#include "shared/configs/catalog/world/scene_data.h"

namespace tamrows::client {

std::type_index GameSceneHome::configType() const { return typeid(configs::HomeSceneData); }

}  // namespace tamrows::client
