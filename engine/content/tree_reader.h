#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/content/content_types.h"
#include "engine/core/object_table.h"

namespace engine::content {

// The objects a content file gave and the warnings it raised.
struct TreeReadResult {
    std::vector<core::SceneObject*> roots;
    std::vector<std::string> warnings;
};

// Reads an object tree (a scene or a template) from the JSON text `bytes` named `file` into
// `table`, its roots last under `parent` (or roots of the default scene): builds every object
// inactive, fills the components' fields, points the references at the objects and components
// of this file, runs every after-read hook, then activates each root as the file says, which
// gives created and enabled. An unknown component type becomes a PlaceholderComponent with one
// warning; unknown fields, wrong kinds and dangling references warn and keep defaults.
// A broken file or one over a cap throws ContentError naming the file, and nothing of it stays
// in the table. Main thread, outside the table's hooks of the objects it touches.
TreeReadResult ReadTree(const ContentTypes& types, std::string_view bytes, std::string_view file,
                        core::ObjectTable& table, core::SceneObject* parent = nullptr);

}  // namespace engine::content
