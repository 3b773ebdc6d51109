#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client/characters_base/body/body_builder_mesh.h"
#include "client/characters_base/motion/character_animation.h"
#include "client/characters_base/motion/character_animation_services.h"
#include "client/characters_base/motion/character_shadow.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/world_types.h"
#include "engine/anim/anim_assets.h"
#include "engine/anim/clip.h"
#include "engine/content/tree_reader.h"
#include "engine/core/object_table.h"
#include "engine/core/tests/support/source_tree.h"
#include "engine/render/render_assets.h"

namespace tamrows::client {
namespace {

std::string Source(const std::string& file) {
    std::ifstream in(engine::testing::SourceTree() / "content" / "bundles" / "characters" / file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The component types a template of this floor is read with.
void RegisterReadTypes(engine::content::ContentTypes& types) {
    engine::render::RegisterComponentTypes(types);
    engine::anim::RegisterComponentTypes(types);
    RegisterWorldTypes(types);
    RegisterCharacterTypes(types);
}

// The sample character as authored: a character entity on the sample rig with the sample clip as
// idle and walk, an idle action whose prop is held from 0.5 to 1.5 s of a 2-second clip, and a
// ground shadow, and a body on its own display (a body type by name, four clothing visuals by
// GUID), read as the client reads a template: no warnings but the placeholders of the avatar
// animation trigger and of the helper's behaviour, scripts and script starter, types of the
// characters library above this floor (whose own tests read the template with them).
TEST(SampleCharacter, IsAnEntityWithItsIdleWalkPropActionShadowAndBody) {
    engine::content::ContentTypes types;
    RegisterReadTypes(types);
    engine::core::ObjectTable table;
    const auto read = engine::content::ReadTree(types, Source("c4a1e7d2f3b54a6c8d9e0f1a2b3c4d50.json"), "SampleCharacter", table);
    const std::vector<std::string> above = {"PlayerAvatarAnimationTrigger", "CharacterEntityBehaviour", "CharacterScript",
                                            "CharacterScriptStarter"};
    ASSERT_EQ(read.warnings.size(), above.size()) << read.warnings.front();
    for (std::size_t i = 0; i < above.size(); ++i) {
        EXPECT_NE(read.warnings[i].find("unknown component type \"" + above[i] + "\""), std::string::npos)
            << read.warnings[i];
    }
    ASSERT_EQ(read.roots.size(), 1u);
    engine::core::SceneObject& root = *read.roots[0];
    EXPECT_EQ(root.name, "SampleCharacter");
    EXPECT_NE(root.Get<EntityController>(), nullptr);
    EXPECT_NE(root.Get<engine::anim::AnimationPlayer>(), nullptr);

    const CharacterAnimation* animation = root.Get<CharacterAnimation>();
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->idleClip.guid, "7a8b9c0d1e2f30415263748596a7b8cb");
    ASSERT_EQ(animation->animations.size(), 2u);
    const AnimationData& walk = animation->animations[0];
    EXPECT_EQ(walk.type, configs::CharacterAnimationType::Walk);
    EXPECT_EQ(walk.duration, 2);
    const AnimationData& action = animation->animations[1];
    EXPECT_EQ(action.type, configs::CharacterAnimationType::IdleAction);
    EXPECT_TRUE(action.prop.IsSet());
    EXPECT_EQ(action.propAppear, 0.5f);
    EXPECT_EQ(action.propDisappear, 1.5f);
    const engine::anim::Clip clip = engine::anim::Clip::FromJson(Source(action.clip + ".json"), action.clip);
    EXPECT_EQ(clip.length, 2);
    EXPECT_FALSE(clip.loop);
    ASSERT_FALSE(clip.events.empty());
    EXPECT_EQ(clip.events[0].function, "PlayPropsEffect");

    EXPECT_NE(dynamic_cast<const CharacterShadow*>(animation->shadow.Get()), nullptr);
    EXPECT_NE(animation->propHold.Get(), nullptr);
    EXPECT_NE(animation->massCenter.Get(), nullptr);

    const BodyBuilderMesh* body = root.Get<BodyBuilderMesh>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->target.Get(), root.Get<engine::render::SkinnedMeshDisplay>());
    EXPECT_EQ(body->animationTarget.Get(), root.Get<engine::anim::AnimationPlayer>());
    EXPECT_EQ(body->parameters->mainBodyName, "FemaleWhite");
    ASSERT_EQ(body->parameters->clothesVisuals.size(), 4u);
    EXPECT_EQ(body->parameters->clothesVisuals[3].assetGuid, korv::Guid::Parse("c4a7b0d1e2f3405162738495a6b7c804"));
}

// A character's shared animation set is written out in place in its scene file, its fallback
// again such a set; a value of the wrong kind keeps none and warns naming the field.
TEST(SampleCharacter, ASceneFileSetsTheCharactersSharedAnimationSet) {
    engine::content::ContentTypes types;
    RegisterReadTypes(types);
    engine::core::ObjectTable table;
    const auto tree = [](const std::string& provider) {
        return R"({"objects": [{"id": 1, "name": "Walker", "components": [{"type": "CharacterAnimation", "id": 2, "fields": {"provider": )" +
               provider + "}}]}]}";
    };
    const auto read = engine::content::ReadTree(
        types, tree(R"({"gender": "Female", "allAnimations": [{"type": "Walk", "clip": "walk"}], "fallback": {"allAnimations": [{"type": "Run", "clip": "run"}]}})"),
        "walker", table);
    EXPECT_TRUE(read.warnings.empty()) << read.warnings.front();
    ASSERT_EQ(read.roots.size(), 1u);
    const CharacterAnimation* animation = read.roots[0]->Get<CharacterAnimation>();
    ASSERT_NE(animation, nullptr);
    ASSERT_NE(animation->provider, nullptr);
    EXPECT_EQ(animation->provider->gender, configs::AvatarBody::Gender::Female);
    ASSERT_EQ(animation->provider->allAnimations.size(), 1u);
    EXPECT_EQ(animation->provider->allAnimations[0].clip, "walk");
    ASSERT_NE(animation->provider->fallback, nullptr);
    EXPECT_EQ(animation->provider->fallback->allAnimations.at(0).type, configs::CharacterAnimationType::Run);

    const auto wrong = engine::content::ReadTree(types, tree("7"), "walker", table);
    ASSERT_EQ(wrong.warnings.size(), 1u);
    EXPECT_NE(wrong.warnings[0].find("provider: expected an object of animation entries"), std::string::npos) << wrong.warnings[0];
    EXPECT_EQ(wrong.roots.at(0)->Get<CharacterAnimation>()->provider, nullptr);
}

}  // namespace
}  // namespace tamrows::client
