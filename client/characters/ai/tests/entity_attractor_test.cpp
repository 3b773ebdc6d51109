/*
 * Drives an EntityAttractor through a fake attracting behaviour and checks what the scene's
 * attractor registry makes of it. The fixture places the target entity, a helper character and the
 * attractor, then runs the scene's after-load routine before a test begins. From there a test
 * raises the entity's change and reads the outcome through the registry: Contains tells whether
 * the attractor is registered, GetAttractor whether the helper would be given it.
 */
#include "client/characters/ai/entity_attractor.h"

#include <gtest/gtest.h>

#include "client/characters/ai/character_attractor_registry.h"
#include "client/characters/ai/character_entity_behaviour.h"
#include "client/world/entity/tests/support/entity_world.h"

namespace tamrows::client::testing {
namespace {

// A world object that attracts while `can` holds and raises its change on `Raise`.
class FakeAttracting final : public EntityBehaviour, public IEntityAttractor {
public:
    // Read afresh on each CanAttract call, so flipping it raises no event; registration follows
    // the value passed to `changed`.
    bool can = true;
    korv::Event<bool> changed;
    korv::Subscription Changed(std::function<void(bool)> handler) override { return changed.Subscribe(std::move(handler)); }
    bool CanAttract() const override { return can; }
};

using FakeEntityAttractor = EntityAttractor<FakeAttracting>;

struct EntityAttractorWorld {
    // Without the entity `target` stays null, so a test that dereferences it has to pass true.
    explicit EntityAttractorWorld(bool withEntity) {
        if (withEntity) {
            EntityController& entity = w.Entity("Plane", static_cast<SceneId>(9));
            target = &entity.Owner().Add<FakeAttracting>();
        }
        character = &w.Entity("Helper", static_cast<SceneId>(5)).Owner().Add<CharacterEntityBehaviour>();
        holder = &w.world.table().Create("Attractor", w.root);
        attractor = &holder->Add<FakeEntityAttractor>();
        attractor->attractorPriority = configs::AttractorPriority::Interact;
        // Run last, when target, character and attractor all exist.
        w.world.Run(w.scene->AftrLoadScene());
    }
    CharacterAttractorRegistry& registry() { return CharacterAttractorRegistry::Of(*w.scene); }

    // The pointers below own nothing: they refer to objects of this world, and `holder` and
    // `attractor` are spent once a test destroys the holder.
    EntityWorld w;
    FakeAttracting* target = nullptr;
    CharacterEntityBehaviour* character = nullptr;
    engine::core::SceneObject* holder = nullptr;
    FakeEntityAttractor* attractor = nullptr;
};

TEST(EntityAttractor, InASceneWithoutItsEntityItStaysUnboundAndAcceptsNoOne) {
    EntityAttractorWorld a(false);
    EXPECT_EQ(a.attractor->attractor(), nullptr);
    EXPECT_FALSE(a.attractor->Filter(a.character));
    EXPECT_EQ(a.registry().GetAttractor(a.character), nullptr);
}

TEST(EntityAttractor, ItFollowsItsEntitysChangeAndAsksWhetherItCanAttract) {
    EntityAttractorWorld a(true);
    ASSERT_EQ(a.attractor->attractor(), a.target);
    int announced = 0;
    korv::Subscription listen = a.registry().AttractorsChanged([&] { ++announced; });

    struct Step {
        const char* name;
        bool raise;  // raise the entity's change with this activity
        bool can;
        // Being registered and being picked differ: the event's value decides the first, while the
        // second also needs CanAttract. The third step shows it, raising true with `can` false:
        // registered, yet not picked.
        bool registered;
        bool picked;
    };
    const Step steps[] = {
        {"an inactive entity takes it out", false, true, false, false},
        {"active again: it is back", true, true, true, true},
        {"registered but unable to attract: refuses everyone", true, false, true, false},
        {"able again", true, true, true, true},
    };
    for (const Step& step : steps) {
        // Set before the event is raised, so a handler that asks CanAttract already sees this
        // step's answer.
        a.target->can = step.can;
        a.target->changed.Invoke(step.raise);
        EXPECT_EQ(a.registry().Contains(*a.attractor), step.registered) << step.name;
        EXPECT_EQ(a.registry().GetAttractor(a.character) == a.attractor, step.picked) << step.name;
    }
    // No frame has run during the four steps, although the attractor left the registry and came
    // back, so one frame has to cover them all.
    a.w.world.Frames(1);
    EXPECT_EQ(announced, 1) << "the changes of one frame are announced once";

    // Disabled and enabled again, it still follows the entity.
    a.attractor->SetEnabled(false);
    EXPECT_FALSE(a.registry().Contains(*a.attractor));
    a.attractor->SetEnabled(true);
    a.target->changed.Invoke(true);
    EXPECT_TRUE(a.registry().Contains(*a.attractor));

    // Destroyed while its entity lives: the entity's later changes reach nothing.
    a.w.world.table().Destroy(a.holder);
    a.w.world.Frames(1);
    // A count of zero shows that the destroyed attractor's subscription went with it, so the
    // Invoke below calls no handler of a dead object.
    EXPECT_EQ(a.target->changed.Count(), 0u);
    a.target->changed.Invoke(true);
    EXPECT_EQ(a.registry().attractors().size(), 1u) << "only the excavation attractor";
}

TEST(ScriptedAttractor, AMissingScriptDisablesTheAttractorAndIsLogged) {
    EntityAttractorWorld a(true);
    a.attractor->script = "Wave";
    // Puts the attractor in the registry first, so that its absence at the end is caused by the
    // failed script.
    a.target->changed.Invoke(true);
    ASSERT_TRUE(a.registry().Contains(*a.attractor));
    EntityController& scope = a.character->controller();
    // The fixture gives the helper no script component, so "Wave" cannot be found. The call
    // returns null and disables the attractor, which also takes it out of the registry, so it is
    // not picked again for the same missing script.
    EXPECT_EQ(a.attractor->CharacterControl(*a.character, scope), nullptr);
    EXPECT_TRUE(a.w.world.Logged("Character Helper has no scripted command Wave"));
    EXPECT_FALSE(a.attractor->enabled());
    EXPECT_FALSE(a.registry().Contains(*a.attractor));
}

}  // namespace
}  // namespace tamrows::client::testing
