#pragma once

#include <cstdint>
#include <memory>

#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/modules/home/scenes.h"
#include "shared/profile/object_with_group.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client::testing {

// A clear of one object of the sample home (12293) from its cell with one energy, as a tap on it
// would send: the weeds by the start are object 2 in cell 2, the bush object 1 in cell 1 (two
// clears, its first energy going into its progress).
inline void ClearHomeObject(std::int32_t object, std::int32_t cell) {
    auto clear = std::make_shared<modules::Scenes::Clear>();
    clear->scene = configs::GameData::Get<configs::HomeSceneData>(static_cast<korv::ItemId>(12293));
    clear->obstacle = ObjectWithGroup{SceneId{object}, CloudId{cell}};
    clear->energy = 1;
    korv::RequestClientExtensions::Run(*clear);
}

}  // namespace tamrows::client::testing
