#pragma once

#include <memory>
#include <string_view>

#include <boost/json/object.hpp>

#include "shared/configs/catalog/progression/cutscene.h"

namespace quarnel::bundler {
class DirectoryBundleLoader;
}

namespace tamrows::client {

// The bundle asset kind of a cutscene, "CutsceneInstance": an asset file whose members besides
// "type" and "name" are the cutscene's fields in the configuration's source form. An object is
// {"$type": packed type name, "$id": n, field: value, ...} (without "$type" it is of its field's
// declared class), {"$ref": n} names an object given before it in the file, and a number where a
// config item is expected (a character, a scene, a weather preset) is that item's id in the loaded
// configuration. Each object's after-load step runs once its fields are read.
// Raises std::invalid_argument, naming the place, for a malformed cutscene: an unknown type or
// field, a value of the wrong kind or range, a "$ref" to an id not given before or to an object
// still being read (a cutscene holds no cycles), an "$id" given twice, or an item id the loaded
// configuration does not hold as that class. Main thread, once the configuration has loaded.
std::shared_ptr<configs::CutsceneInstance> DecodeCutsceneInstance(const boost::json::object& record);
// The same from an asset file's text (std::invalid_argument also for text that is no JSON object).
std::shared_ptr<configs::CutsceneInstance> DecodeCutsceneInstance(std::string_view text);

// Registers the kind "CutsceneInstance" with the loader (the client program, with the others).
void RegisterCutsceneAssetKind(quarnel::bundler::DirectoryBundleLoader& decoders);

}  // namespace tamrows::client
