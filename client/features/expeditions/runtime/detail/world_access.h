#pragma once

namespace tamrows::modules {
class Scenes;
}

namespace tamrows::client {
class GameScene;
}

namespace tamrows::client::detail {

// The loaded world scene, or null (no world controller or no scene).
GameScene* CurrentScene();
// The current profile's Scenes module, or null without a profile or on one that holds none.
const modules::Scenes* ScenesModule();

}  // namespace tamrows::client::detail
