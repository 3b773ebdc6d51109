#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/asset_reference.h"

namespace engine::view {

// The names of the 32 layers and the layers ray casts see by default, from the build's
// "project.json": "layers" (up to 32 names, in layer order; "" for an unnamed layer) and
// "rayCastLayers" (the layer bits as one number). Without them: layer 0 is "Default", the others
// are unnamed, and ray casts see every layer.
class Layers {
public:
    static constexpr int kCount = 32;

    Layers();
    // Reads the settings from the text of "project.json". Throws content::ContentError naming
    // `file` and the member when it is not JSON, "layers" is not a list of at most 32 texts or
    // names one layer twice, or "rayCastLayers" is not a number from 0 to 2^32 − 1.
    static Layers Read(std::string_view projectJson, std::string_view file = "project.json");

    // The layer named `name`; stops the program, naming it, when no layer has that name.
    int IndexOf(std::string_view name) const;
    // The name of layer `index` ("" when unnamed); stops the program, naming it, outside 0 to 31.
    const std::string& Name(int index) const;
    // The layers ray casts see when the caller names none.
    content::LayerSet RayCastLayers() const { return rayCastLayers_; }

private:
    std::array<std::string, kCount> names_;
    content::LayerSet rayCastLayers_{0xFFFFFFFFu};
};

// The quality levels of "project.json" ("quality": their names, lowest index first) and the
// level in use (0 at first). Without them: one level, "Default". Main thread.
class Quality {
public:
    Quality();
    // Reads the levels from the text of "project.json". Throws content::ContentError naming
    // `file` when it is not JSON or "quality" is not a non-empty list of texts.
    static Quality Read(std::string_view projectJson, std::string_view file = "project.json");

    int Level() const { return level_; }
    // Makes `level` the level in use; stops the program, naming it, outside 0 to Count() − 1.
    void SetLevel(int level);
    int Count() const { return static_cast<int>(names_.size()); }
    // The name of level `level`; stops the program, naming it, outside 0 to Count() − 1.
    const std::string& Name(int level) const;

private:
    std::vector<std::string> names_;
    int level_ = 0;
};

}  // namespace engine::view
