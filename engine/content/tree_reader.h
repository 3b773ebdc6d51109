#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/content_types.h"
#include "engine/core/object_table.h"

namespace engine::content {

class AssetSource;

// The objects a content file gave and the warnings it raised.
struct TreeReadResult {
    std::vector<core::SceneObject*> roots;
    std::vector<std::string> warnings;
};

// Gives the bytes of the template file `name`, or nothing when there is none.
using TemplateSource = std::function<std::optional<std::string>(std::string_view name)>;

// Reads an object tree (a scene or a template) from the JSON text `bytes` named `file` into
// `table`, its roots last under `parent` (or roots of the default scene): builds every object
// inactive, fills the components' fields, points the references at the objects and components
// of this file, runs every after-read hook, then activates each root as the file says, which
// gives created and enabled. An unknown component type becomes a PlaceholderComponent with one
// warning; unknown fields, wrong kinds and dangling references warn and keep defaults.
// An entry {"template": name, "overrides": {"Type.field": value}, ...} is an instance of the
// first root of the template file `templates` gives for `name` (its ids its own), with the entry's
// name, flag, placement and overrides of the root's components' fields; a deeper override path,
// a missing template or an instance inside a template warns and is left out.
// A broken file or one over a cap throws ContentError naming the file, and nothing of it stays
// in the table. Components that refer to assets load them from `assets` as they are read (none:
// the references are only kept). Main thread, outside the table's hooks of the objects it touches.
TreeReadResult ReadTree(const ContentTypes& types, std::string_view bytes, std::string_view file,
                        core::ObjectTable& table, core::SceneObject* parent = nullptr,
                        const TemplateSource& templates = {}, const AssetSource* assets = nullptr);

}  // namespace engine::content
