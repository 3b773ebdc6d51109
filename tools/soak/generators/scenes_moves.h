#pragma once

#include <memory>
#include <vector>

#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/catalog/world/scene_progress.h"
#include "shared/modules/home/scenes.h"
#include "tools/soak/generators/moves.h"

namespace tamrows::soak {

// What `ask` answers of the stored progress of the scene (of an empty progress before the player
// has one).
template <class TAsk>
bool AskProgress(const GeneratorContext& context, const configs::SceneData& scene, TAsk ask) {
    const modules::Scenes& scenes = Stored<modules::Scenes>(context, "Scenes");
    if (const configs::SceneProgress* progress = scenes.FindProgress(&scene)) return ask(*progress);
    return ask(configs::SceneProgress{});
}

// Adds the Scenes moves aimed at the objects of the home scene: a dynamite thrown at the standing
// obstacles of a cell, a scene object interacted with.
void AddSceneObjectMoves(std::vector<Move>& moves, const std::shared_ptr<configs::HomeSceneData>& home);

}  // namespace tamrows::soak
