/*
 * Checks that a prop plays the effect template of its type as a copy turned with the prop's owner,
 * and that the copy goes away by itself. The test registers a short, non-looping template in the
 * stage's content, then turns the owner, plays through the prop and runs frames until the copy is
 * gone.
 */
#include "client/visuals/content/obstacle_effect.h"

#include <gtest/gtest.h>

#include <cmath>

#include "client/visuals/content/global_content.h"
#include "client/visuals/rendering/tests/support/visuals_stage.h"

namespace tamrows::client {
namespace {

using testing::VisualsStage;

// The copies of the effect template named so, in the default scene.
std::vector<engine::core::SceneObject*> Copies(VisualsStage& stage, const std::string& name) {
    // The template bears the same name as its copies; the active check keeps it out once the test
    // has deactivated it.
    std::vector<engine::core::SceneObject*> found;
    for (engine::core::SceneObject* root : stage.host.Table().Roots(engine::core::ObjectTable::DefaultScene())) {
        if (root->name == name && root->ActiveInHierarchy() && !root->IsMarkedForDestroy()) found.push_back(root);
    }
    return found;
}

TEST(ObstacleEffectTest, APropPlaysItsEffectTurnedByItsOwnerAndThePlayedCopyGoesWhenItsParticlesAreDone) {
    VisualsStage stage;
    engine::core::SceneObject& prototype = stage.host.Table().Create("Wood chips");
    ObstacleEffect& wood = prototype.Add<ObstacleEffect>();
    wood.type = ObstacleEffectType::Wood;
    auto& emitter = stage.host.Table().Create("Chips", &prototype).Add<engine::particles::ParticleEmitter>();
    emitter.loop = false;
    emitter.duration = 0.05f;
    // With no emission over time and a short single run, the copy can finish within the ten frames
    // allowed below.
    emitter.emission.ratePerSecond = 0;
    wood.OnCreated();
    prototype.SetActive(false);
    stage.content->effects.obstacleEffects = {&wood};

    engine::core::SceneObject& character = stage.host.Table().Create("Character");
    engine::core::SceneObject& axe = stage.host.Table().Create("Axe", &character);
    CharacterProp& prop = axe.Add<CharacterProp>();
    prop.Init(ObstacleEffectType::Wood, &character);
    // None keeps the effect the prop has.
    prop.Init(ObstacleEffectType::None, &character);
    EXPECT_EQ(prop.defaultEffect, ObstacleEffectType::Wood);

    // Pairs of the owner's heading and the heading expected of the copy, in degrees: 100 is kept,
    // while 30 is played as 45.
    const std::pair<float, float> headings[] = {{100, 100}, {30, 45}};
    for (const auto& [facing, played] : headings) {
        SCOPED_TRACE(facing);
        character.localRotation = engine::math::Quaternion::FromEuler(0, facing, 0);
        prop.PlayEffect();
        const auto copies = Copies(stage, "Wood chips");
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_NEAR(copies.front()->localRotation.ToEuler().y, played, 1e-3);
        ASSERT_NE(copies.front()->Get<ObstacleEffect>(), nullptr);
        EXPECT_TRUE(copies.front()->Get<ObstacleEffect>()->playing());
        // Waiting until the copy is gone also lets the next heading find exactly one copy.
        for (int i = 0; i < 10 && !Copies(stage, "Wood chips").empty(); ++i) stage.Frame();
        EXPECT_TRUE(Copies(stage, "Wood chips").empty());
    }
    // No template of the type: nothing plays.
    EXPECT_EQ(stage.content->effects.PlayEffect(ObstacleEffectType::Ice, {}, engine::math::Quaternion::Identity()), nullptr);
}

}  // namespace
}  // namespace tamrows::client
