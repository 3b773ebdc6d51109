// Feeds arbitrary bytes to the content reader as a scene or object template over every component
// type the client reads content with (the engine's authored ones, the GUI, the world, the
// characters, the world objects, the home screens, the account, the tutorials, the expeditions
// and the samples), the way the content check reads: under an inactive holder, so the reading
// (fields, references, templates' roots, after-read hooks) is what runs. Each read must end with
// objects and warnings or one ContentError; nothing may crash or leak, and a refused tree leaves
// nothing under the holder. The seeds are the sample content's scenes and templates
// (fuzz/make_scene_seeds.py writes them).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "client/visuals/content/global_content.h"
#include "engine/content/content_error.h"
#include "engine/content/content_types.h"
#include "engine/content/tree_reader.h"
#include "engine/core/object_table.h"
#include "fuzz/fuzz_check.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/silent_logger.h"
#include "tools/contentpack/content_pack.h"

namespace {

const engine::content::ContentTypes& ClientSceneTypes() {
    static const engine::content::ContentTypes types = [] {
        korv::Logger::SetCurrent(std::make_shared<korv::SilentLogger>());
        // The materials' shader lookup finds an empty global content rather than the bundles.
        tamrows::client::GlobalContent::Install(std::make_shared<tamrows::client::GlobalContent>());
        engine::content::ContentTypes t;
        tamrows::tools::RegisterClientComponentTypes(t);
        return t;
    }();
    return types;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const engine::content::ContentTypes& types = ClientSceneTypes();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    engine::core::ObjectTable table;
    engine::core::SceneObject& holder = table.Create("FuzzHolder");
    holder.SetActive(false);
    const std::size_t before = table.LiveCount();
    try {
        const auto read = engine::content::ReadTree(types, bytes, "fuzz.scene", table, &holder);
        for (const engine::core::SceneObject* root : read.roots) Check(!root->IsAlive() || root->Parent() == &holder);
    } catch (const engine::content::ContentError&) {
        Check(holder.Children().empty());
        Check(table.LiveCount() == before);
    }
    return 0;
}
