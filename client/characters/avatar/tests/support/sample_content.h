#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "client/characters/avatar/avatar_services.h"
#include "client/characters_base/motion/character_animation_services.h"
#include "client/world/world_types.h"
#include "client/world_objects/world_object_types.h"
#include "engine/anim/anim_assets.h"
#include "engine/content/content_types.h"
#include "engine/core/tests/support/source_tree.h"
#include "engine/render/render_assets.h"

namespace tamrows::client::testing {

// The text of a file of a sample bundle in the source tree ("" when it cannot be read).
inline std::string SampleBundleFile(const std::string& bundle, const std::string& file) {
    std::ifstream in(engine::testing::SourceTree() / "content" / "bundles" / bundle / file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The component types the client registers up to the avatar: render, animation, world,
// character base, world objects and avatar (tests of the characters above add their own).
inline engine::content::ContentTypes AvatarClientTypes() {
    engine::content::ContentTypes types;
    engine::render::RegisterComponentTypes(types);
    engine::anim::RegisterComponentTypes(types);
    RegisterWorldTypes(types);
    RegisterCharacterTypes(types);
    RegisterWorldObjectTypes(types);
    RegisterAvatarTypes(types);
    return types;
}

}  // namespace tamrows::client::testing
