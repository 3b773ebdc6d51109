// Feeds arbitrary bytes to the content reader as a mini-game level, the scene a catalogue entry
// names, over the types a level is made of: the world's and the expeditions' (every mini-game
// kind, the kit's HUD and the sample level). The level is read as the mini-game system loads it,
// its roots activated as the file says, with no world running. Each read must end with objects
// and warnings or one ContentError; nothing may crash or leak, a refused tree leaves nothing in
// the table, every level controller read sits in the tree read, and unloading the level leaves
// nothing behind. The seeds are the sample
// level and the mini-game screens (fuzz/make_scene_seeds.py writes them).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "client/features/expeditions/minigames/kit_controller.h"
#include "client/features/expeditions/runtime/expedition_client_types.h"
#include "client/visuals/content/global_content.h"
#include "client/world/world_types.h"
#include "engine/content/content_error.h"
#include "engine/content/content_types.h"
#include "engine/content/tree_reader.h"
#include "engine/core/object_table.h"
#include "fuzz/fuzz_check.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/silent_logger.h"

namespace {

const engine::content::ContentTypes& LevelTypes() {
    static const engine::content::ContentTypes types = [] {
        korv::Logger::SetCurrent(std::make_shared<korv::SilentLogger>());
        tamrows::client::GlobalContent::Install(std::make_shared<tamrows::client::GlobalContent>());
        engine::content::ContentTypes t;
        tamrows::client::RegisterWorldTypes(t);
        tamrows::client::RegisterExpeditionComponentTypes(t);
        return t;
    }();
    return types;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const engine::content::ContentTypes& types = LevelTypes();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    engine::core::ObjectTable table;
    try {
        const auto read = engine::content::ReadTree(types, bytes, "level.scene", table);
        for (engine::core::SceneObject* root : read.roots) {
            if (!root->IsAlive()) continue;
            for (const auto* level : root->FindAllInChildren<tamrows::client::minigame_kit::MinigameController>(true)) {
                Check(level->Owner().IsAlive());
            }
        }
        // The level is unloaded as the system unloads it: its objects are destroyed with their
        // hooks, so what they registered process-wide (a reflection's camera) goes with them.
        for (engine::core::SceneObject* root : read.roots) {
            if (root->IsAlive()) table.DestroyNow(root);
        }
    } catch (const engine::content::ContentError&) {
        Check(table.Roots(engine::core::ObjectTable::DefaultScene()).empty());
        Check(table.LiveCount() == 0);
    }
    return 0;
}
