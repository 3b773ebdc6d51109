#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/characters/avatar/player_avatar.h"
#include "client/characters/avatar/player_avatar_animation_trigger.h"
#include "client/characters/avatar/tests/support/sample_content.h"
#include "client/characters_base/motion/character_animation.h"
#include "client/world/entity/entity_controller.h"
#include "engine/content/tree_reader.h"
#include "engine/core/object_table.h"

namespace tamrows::client {
namespace {

// The sample's avatar template and the sample character, read as the client reads templates (no
// warnings but, for the sample character, the placeholders of its helper behaviour, scripts and
// script starter, types of the character AI above this folder, whose own test reads the template
// with them): the avatar is an entity with its behaviour showing the body on its own display, a
// character animation with walk, run and cheer entries; the sample character carries the trigger.
TEST(SampleAvatarContent, TheAvatarTemplateAndTheSampleCharactersTriggerReadWithoutWarnings) {
    const engine::content::ContentTypes types = testing::AvatarClientTypes();
    engine::core::ObjectTable table;
    const auto avatar = engine::content::ReadTree(
        types, testing::SampleBundleFile("core", "b7c1d2e3f4a5468798a9b0c1d2e3f418.json"), "PlayerAvatar", table);
    EXPECT_TRUE(avatar.warnings.empty()) << avatar.warnings.front();
    ASSERT_EQ(avatar.roots.size(), 1u);
    engine::core::SceneObject& root = *avatar.roots[0];
    ASSERT_NE(root.Get<EntityController>(), nullptr);
    const PlayerAvatar* behaviour = root.Get<PlayerAvatar>();
    ASSERT_NE(behaviour, nullptr);
    EXPECT_EQ(behaviour->generatedTarget.Get(), root.Get<engine::render::SkinnedMeshDisplay>());
    const CharacterAnimation* animation = root.Get<CharacterAnimation>();
    ASSERT_NE(animation, nullptr);
    std::vector<configs::CharacterAnimationType> entries;
    for (const AnimationData& entry : animation->animations) entries.push_back(entry.type);
    EXPECT_EQ(entries, (std::vector{configs::CharacterAnimationType::Walk, configs::CharacterAnimationType::Run,
                                    configs::CharacterAnimationType::Happy}));

    const auto character = engine::content::ReadTree(
        types, testing::SampleBundleFile("characters", "c4a1e7d2f3b54a6c8d9e0f1a2b3c4d50.json"), "SampleCharacter", table);
    const std::vector<std::string> ai = {"CharacterEntityBehaviour", "CharacterScript", "CharacterScriptStarter"};
    ASSERT_EQ(character.warnings.size(), ai.size()) << character.warnings.front();
    for (std::size_t i = 0; i < ai.size(); ++i) {
        EXPECT_NE(character.warnings[i].find("unknown component type \"" + ai[i] + "\""), std::string::npos)
            << character.warnings[i];
    }
    ASSERT_EQ(character.roots.size(), 1u);
    EXPECT_NE(character.roots[0]->Get<PlayerAvatarAnimationTrigger>(), nullptr);
}

}  // namespace
}  // namespace tamrows::client
