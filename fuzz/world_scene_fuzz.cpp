// Feeds arbitrary bytes to the content reader as a world scene: an object tree over the world's
// component types (the game scene and its rooms, the entities, their views and tap texts, the
// cloud regions and the rest that RegisterWorldTypes names). Each read must end with objects and
// warnings or one ContentError; nothing may crash or leak, a refused tree leaves nothing in the
// table, and unloading a read one leaves nothing behind for the next.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "client/world/world_types.h"
#include "engine/content/content_error.h"
#include "engine/content/content_types.h"
#include "engine/content/tree_reader.h"
#include "engine/core/object_table.h"

namespace {

const engine::content::ContentTypes& Types() {
    static const engine::content::ContentTypes types = [] {
        engine::content::ContentTypes t;
        tamrows::client::RegisterWorldTypes(t);
        return t;
    }();
    return types;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    engine::core::ObjectTable table;
    try {
        const auto read = engine::content::ReadTree(Types(), bytes, "fuzz.scene", table);
        // The scene is unloaded as the game unloads one: its objects are destroyed with their
        // hooks, so what they registered process-wide (a water reflection's camera) goes with
        // them rather than outliving the table.
        for (engine::core::SceneObject* root : read.roots) {
            if (root->IsAlive()) table.DestroyNow(root);
        }
    } catch (const engine::content::ContentError&) {
        if (!table.Roots(engine::core::ObjectTable::DefaultScene()).empty() || table.LiveCount() != 0) std::abort();
    }
    return 0;
}
