/*
 * Follows a character through a whole interaction: the walk to an interaction point of the target,
 * the turn, the animation or pause, and the end of the routine. Each routine is wrapped in a check
 * that completes a task when the routine is over, and the tests run frames until that happens.
 * Where the character stands, which way it faces and how many frames passed then tell which branch
 * was taken. A last test removes the target during the walk.
 */
#include "client/characters/ai/character_attractor_routines.h"

#include <gtest/gtest.h>

#include <vector>

#include "client/characters_base/motion/character_ai_routines.h"
#include "client/characters_base/navigation/tests/support/navigation_world.h"
#include "client/world/entity/entity_advanced_settings.h"
#include "engine/math/vector.h"

namespace tamrows::client::testing {
namespace {

using configs::CharacterAnimationType;
using engine::math::Vector3;

constexpr Vector3 kTarget{5, 0, 0};

// The target "Well" at kTarget with the given interaction points, attached.
EntityController& Target(NavigationWorld& w, const std::vector<EntityInteractionPoint>& points) {
    EntityController& target = w.entities.Entity("Well", SceneId{60});
    target.Owner().localPosition = kTarget;
    // Points are offsets from the target: {-2, 0, 0} on a target at {5, 0, 0} means standing at
    // {3, 0, 0}.
    target.Owner().Add<EntityAdvancedSettings>().interactionPoints = points;
    w.entities.Attach(target);
    target.Owner().SetActive(true);
    return target;
}

TEST(CharacterAttractorRoutines, InteractWithEntityGoesToTheCharactersOwnPointElseTheDefaultOne) {
    struct Case {
        const char* name;
        std::vector<EntityInteractionPoint> points;
        Vector3 standsAt;
        CharacterAnimationType animation;
        float heading;
    };
    // Headings are in degrees: 90 looks along +x, from {3, 0, 0} to the target at {5, 0, 0}, and
    // 180 looks at the camera. In the first case the point named after the character wins although
    // the default one is listed before it.
    const Case cases[] = {
        {"its own point, nothing to play: faces the camera", {{"default", {-2, 0, 0}}, {"Helper", {0, 0, -2}}}, {5, 0, -2},
         CharacterAnimationType::None, 180},
        {"the default point, an action: faces the target", {{"default", {-2, 0, 0}}}, {3, 0, 0}, CharacterAnimationType::Happy, 90},
        {"a wave faces the camera", {{"default", {-2, 0, 0}}}, {3, 0, 0}, CharacterAnimationType::Wave, 180},
    };
    for (const Case& c : cases) {
        NavigationWorld w;
        EntityController& target = Target(w, c.points);
        EntityController& character = w.Character("Helper", {-5, 0, 0});
        korv::Task<bool> done;
        character.StartActionRaw(
            CharacterAiRoutines::Check(CharacterAttractorRoutines::InteractWithEntity(character, target, c.animation, 0.5f,
                                                                                      CharacterAnimationType::Walk),
                                       done),
            false);
        // The limit of 20 seconds covers a walk of up to 5 and an animation of up to 15.
        const int frames = w.FramesUntil([&] { return done.IsCompleted(); }, 60 * 20);
        ASSERT_TRUE(done.IsCompleted()) << c.name;
        EXPECT_TRUE(done.GetResult()) << c.name << ": ran to its end";
        EXPECT_LE(engine::math::Distance(character.position(), c.standsAt), 0.6f) << c.name;
        EXPECT_NEAR(character.rotation(), c.heading, 5.5f) << c.name;
        // The walk takes 4 to 5 seconds; an animation is then played again and again for 5 to 15
        // seconds, while nothing to play leaves only the turn and the half-second sleep.
        if (c.animation == CharacterAnimationType::None) {
            EXPECT_LT(frames, 60 * 7) << c.name;
        } else {
            // The shortest run is 4 seconds of walking and 5 of animation, hence 9.
            EXPECT_GE(frames, 60 * 9) << c.name;
        }
    }
}

TEST(CharacterAttractorRoutines, InteractWithEntityEndsWhenItsTargetGoes) {
    NavigationWorld w;
    EntityController& target = Target(w, {{"default", {-2, 0, 0}}});
    EntityController& character = w.Character("Helper", {-5, 0, 0});
    korv::Task<bool> done;
    character.StartActionRaw(CharacterAiRoutines::Check(CharacterAttractorRoutines::InteractWithEntity(
                                                            character, target, CharacterAnimationType::Happy, 0, CharacterAnimationType::Walk),
                                                        done),
                             false);
    // Ten frames are a small part of the walk, so the target disappears while the character is
    // still on its way.
    w.entities.world.Frames(10);
    ASSERT_FALSE(done.IsCompleted());
    // `target` is a dangling reference from here on and must not be used again.
    w.entities.world.table().DestroyNow(&target.Owner());
    w.FramesUntil([&] { return done.IsCompleted(); }, 600);
    // The test asks that the routine ends, not with which result.
    EXPECT_TRUE(done.IsCompleted());
}

}  // namespace
}  // namespace tamrows::client::testing
