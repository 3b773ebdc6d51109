// Feeds arbitrary bytes to the content reader as a world scene: an object tree over the world's
// component types (the game scene and its rooms, the entities, their views and tap texts, the
// cloud regions and the rest that RegisterWorldTypes names). Each read must end with objects and
// warnings or one ContentError; nothing may crash or leak, and a refused tree leaves nothing in
// the table.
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
        (void)engine::content::ReadTree(Types(), bytes, "fuzz.scene", table);
    } catch (const engine::content::ContentError&) {
        if (!table.Roots(engine::core::ObjectTable::DefaultScene()).empty() || table.LiveCount() != 0) std::abort();
    }
    return 0;
}
