/*
 * Runs the follow attractor's routine on a character in a navigation world and compares where the
 * character ends up with where it began. Each case builds its own world, and the routine is
 * started directly as the character's action, with no registry pick involved. The attractor's
 * object is destroyed at the end of a case while the character lives on.
 */
#include "client/characters/ai/character_attractor_follow.h"

#include <gtest/gtest.h>

#include "client/characters/ai/character_entity_behaviour.h"
#include "client/characters_base/navigation/tests/support/navigation_world.h"
#include "engine/math/vector.h"

namespace tamrows::client::testing {
namespace {

TEST(CharacterAttractorFollow, ACharacterBeyondTheMaximumDistanceWalksBackAndOneWithinItStays) {
    struct Case {
        const char* name;
        float startX;
        bool walks;
    };
    const Case cases[] = {
        {"9.9 units away: stays", 4.9f, false},
        {"10.1 units away: walks until within 2 units", 5.1f, true},
    };
    // With the place at x = -5, a start at x = 4.9 is 9.9 units away and one at x = 5.1 is 10.1
    // units away, one on either side of the maximum distance.
    const engine::math::Vector3 place{-5, 0, 0};
    for (const Case& c : cases) {
        NavigationWorld w;
        engine::core::SceneObject& holder = w.entities.world.table().Create("Follow", w.entities.root);
        holder.SetPosition(place);
        auto& follow = holder.Add<CharacterAttractorFollow>();
        EntityController& character = w.Character("Helper", {c.startX, 0, 0});
        auto& behaviour = character.Owner().Add<CharacterEntityBehaviour>();
        character.StartActionRaw(follow.CharacterControl(behaviour, character), false);

        // The extra 0.3 allows for a character that stops slightly outside the target distance.
        const float arrival = follow.targetDistance + 0.3f;
        const int frames = w.FramesUntil([&] { return engine::math::Distance(character.position(), place) <= arrival; }, 900);
        if (c.walks) {
            ASSERT_LE(engine::math::Distance(character.position(), place), arrival) << c.name << " (" << frames << " frames)";
            // These frames let the character settle, so that the position taken as `arrived` is a
            // resting one.
            w.entities.world.Frames(60);
            EXPECT_LE(engine::math::Distance(character.position(), place), arrival) << c.name;
            EXPECT_GT(engine::math::Distance(character.position(), place), 1.0f) << c.name << ": it stops near the radius";
            const engine::math::Vector3 arrived = character.position();
            w.entities.world.Frames(60);
            EXPECT_LE(engine::math::Distance(character.position(), arrived), 0.05f) << c.name << ": then it stays";
        } else {
            EXPECT_NEAR(character.position().x, c.startX, 0.01f) << c.name;
        }

        // The attractor goes: the routine ends without touching it.
        w.entities.world.table().Destroy(&holder);
        w.entities.world.Frames(2);
    }
}

}  // namespace
}  // namespace tamrows::client::testing
