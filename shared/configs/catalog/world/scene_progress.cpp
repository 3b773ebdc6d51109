#include "shared/configs/catalog/world/scene_progress.h"

#include "shared/configs/live/expeditions/scene_nodes.h"

namespace tamrows::configs {

ISceneAccessToken* SceneProgress::accessToken() const noexcept { return dynamic_cast<ISceneAccessToken*>(access.get()); }

}  // namespace tamrows::configs
