/*
 * Checks how the scene's registry keeps its attractors sorted, picks one for a character,
 * announces changes and lists excavation targets. Fake attractors and targets stand in for real
 * ones, and the tests look at what the registry returns without running a routine. The registry
 * works with the addresses of attractors that the tests own, so a test takes its attractors out
 * again before they are destroyed. Picks are random among candidates of equal priority, hence the
 * repeated picks and the fixed seed.
 */
#include "client/characters/ai/character_attractor_registry.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "client/characters/ai/character_entity_behaviour.h"
#include "client/characters/ai/excavate_compound_attractor.h"
#include "client/world/entity/tests/support/entity_world.h"
#include "client/world/game_scene.h"
#include "engine/math/global_random.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/expeditions/node_interfaces.h"

namespace tamrows::client::testing {
namespace {

// An attractor of a settable priority that accepts every character while `accepts` holds.
class FakeAttractor final : public ICharacterAttractor {
public:
    explicit FakeAttractor(std::int32_t p, bool accept = true) : value(p), accepts(accept) {}
    std::int32_t value;
    bool accepts;
    bool Filter(const CharacterEntityBehaviour* character) override { return character != nullptr && accepts; }
    std::shared_ptr<IRoutine> CharacterControl(CharacterEntityBehaviour&, IEntityActionScope&) override { return nullptr; }
    std::int32_t priority() const override { return value; }
};

// An expedition target pointing at the given scene objects.
class FakeTarget final : public configs::IExpeditionTargetSceneObjects {
public:
    // Set by a test before it registers the target, since these references decide whether the
    // scene lists it.
    std::vector<configs::SceneIdRef> refs;
    std::vector<configs::SceneIdRef> sceneRefs() const override { return refs; }
};

// One character and the registry of its scene; both pointers lead into `w` and are valid as long
// as it is.
struct RegistryWorld {
    RegistryWorld() {
        // A fixed seed makes the random picks, and with them the counts that are compared within a
        // tolerance, repeat from run to run.
        engine::math::GlobalRandom::Seed(11);
        EntityController& entity = w.Entity("Helper", static_cast<SceneId>(5));
        character = &entity.Owner().Add<CharacterEntityBehaviour>();
        registry = &CharacterAttractorRegistry::Of(*w.scene);
    }
    EntityWorld w;
    CharacterEntityBehaviour* character = nullptr;
    CharacterAttractorRegistry* registry = nullptr;
};

// Of and Find must lead to the same object, or attractors registered through one reference would
// be missed by a pick through another.
TEST(CharacterAttractorRegistry, TheRegistryIsOnePerSceneAndFoundAgain) {
    RegistryWorld r;
    EXPECT_EQ(&CharacterAttractorRegistry::Of(*r.w.scene), r.registry);
    EXPECT_EQ(CharacterAttractorRegistry::Find(*r.w.scene), r.registry);
}

TEST(CharacterAttractorRegistry, ThePickTakesTheBestAcceptingPriority) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::int32_t, bool>> attractors;  // priority, accepts
        std::int32_t minPriority;
        int current;   // index of the character's current attractor, -1: none
        int expected;  // index always returned, -1: none
    };
    // The case with two accepting 200s and the current one at index 0 expects index 1 in all 50
    // picks: the current attractor has no chance while an equal one accepts. With the other one
    // refusing, the current one is the sole candidate and is returned after all.
    const Case cases[] = {
        {"two of 200 and one of 300: the 300 one", {{200, true}, {300, true}, {200, true}}, 0, -1, 1},
        {"a refusing 300 one is passed over", {{300, false}, {100, true}}, 0, -1, 1},
        {"minPriority above every accepting one: none", {{200, true}, {100, true}}, 201, -1, -1},
        {"minPriority equal to the best: that one", {{200, true}, {100, true}}, 200, -1, 0},
        {"the current one as the only accepting one is kept", {{200, true}, {200, false}}, 0, 0, 0},
        {"the current one loses to another of its priority", {{200, true}, {200, true}}, 0, 0, 1},
        {"nothing registered: none", {}, 0, -1, -1},
    };
    for (const Case& c : cases) {
        RegistryWorld r;
        // The registry keeps addresses, so each attractor has its own allocation; held by value
        // they would move when the vector grows.
        std::vector<std::unique_ptr<FakeAttractor>> owned;
        for (const auto& [priority, accepts] : c.attractors) {
            owned.push_back(std::make_unique<FakeAttractor>(priority, accepts));
            r.registry->RegisterAttractor(*owned.back());
        }
        r.character->currentAttractor = c.current >= 0 ? owned[static_cast<std::size_t>(c.current)].get() : nullptr;
        const ICharacterAttractor* expected = c.expected >= 0 ? owned[static_cast<std::size_t>(c.expected)].get() : nullptr;
        // One pick could be right by luck when several candidates are equal, so the same answer is
        // required 50 times.
        for (int pick = 0; pick < 50; ++pick) {
            ASSERT_EQ(r.registry->GetAttractor(r.character, c.minPriority), expected) << c.name << ", pick " << pick;
        }
        EXPECT_EQ(r.registry->GetAttractor(nullptr), nullptr) << c.name << ": no character, no attractor";
        // `owned` is destroyed before `r`, so without this the registry would still hold the
        // addresses of dead attractors while the world is torn down.
        for (auto& attractor : owned) r.registry->UnregisterAttractor(*attractor);
    }
}

// The previous attractor weighs half as much as one the character has not just served, and the
// current one weighs nothing here.
TEST(CharacterAttractorRegistry, CurrentPreviousAndAnotherOfEqualPriorityArePickedByTheirWeights) {
    RegistryWorld r;
    FakeAttractor current(200), previous(200), other(200), lower(100);
    for (FakeAttractor* a : {&lower, &other, &current, &previous}) r.registry->RegisterAttractor(*a);
    r.character->currentAttractor = &current;
    r.character->prevAttractor = &previous;
    std::map<const ICharacterAttractor*, int> counts;
    constexpr int kPicks = 3000;
    for (int i = 0; i < kPicks; ++i) ++counts[r.registry->GetAttractor(r.character)];
    EXPECT_EQ(counts[&current], 0);
    EXPECT_EQ(counts[&lower], 0);
    // Weights of 1 and 2 give 1000 and 2000 of the 3000 picks. The standard deviation is about 26,
    // so the tolerance of 90 is roughly three and a half times the usual scatter.
    EXPECT_NEAR(counts[&previous], kPicks / 3, 90);
    EXPECT_NEAR(counts[&other], kPicks * 2 / 3, 90);
    for (FakeAttractor* a : {&lower, &other, &current, &previous}) r.registry->UnregisterAttractor(*a);
}

TEST(CharacterAttractorRegistry, TheListStaysSortedAndHoldsNoAttractorTwice) {
    RegistryWorld r;
    FakeAttractor a(100), b(300), c(200), d(300);
    // `b` is passed twice; the second registration must not add a second entry.
    for (FakeAttractor* x : {&a, &b, &c, &d, &b}) r.registry->RegisterAttractor(*x);
    // The scene's excavation attractor heads the list; b was made before d.
    ICharacterAttractor* excavate = &r.registry->excavateCompoundAttractor();
    const std::vector<ICharacterAttractor*> expected{excavate, &b, &d, &c, &a};
    EXPECT_EQ(r.registry->attractors(), expected);
    EXPECT_TRUE(r.registry->Contains(c));

    // A priority changed in place is put at its new place by the notice.
    a.value = 400;
    // At 400, `a` goes ahead of `b` and `d`, to index 1 right behind the excavation attractor.
    r.registry->NotifyAttractorsChanged();
    EXPECT_EQ(r.registry->attractors()[1], &a);
    EXPECT_TRUE(r.registry->Contains(a));

    // Changed again without a notice: leaving still takes it out of the list.
    a.value = 50;
    // With its value at 50, `a` would belong at the end, yet it still sits at index 1. A removal
    // that searched by the current priority would miss it and leave its address in the list.
    r.registry->UnregisterAttractor(a);
    EXPECT_EQ(r.registry->attractors(), (std::vector<ICharacterAttractor*>{excavate, &b, &d, &c}));
    for (FakeAttractor* x : {&b, &c, &d}) r.registry->UnregisterAttractor(*x);
    r.registry->UnregisterAttractor(*excavate);
    EXPECT_EQ(r.registry->attractors(), (std::vector<ICharacterAttractor*>{excavate})) << "the excavation attractor never leaves";
}

// The announcement is put off to the next frame so that a burst of registrations costs its
// listeners one reaction.
TEST(CharacterAttractorRegistry, ChangesAreAnnouncedOncePerFrameOnTheNextFrame) {
    RegistryWorld r;
    int announced = 0;
    // The subscription lasts as long as `token` holds it; assigning an empty one below ends it.
    korv::Subscription token = r.registry->AttractorsChanged([&] { ++announced; });
    std::vector<std::unique_ptr<FakeAttractor>> owned;
    for (int i = 0; i < 10; ++i) {
        owned.push_back(std::make_unique<FakeAttractor>(100 * i));
        r.registry->RegisterAttractor(*owned.back());
    }
    EXPECT_EQ(announced, 0) << "nothing within the frame";
    r.w.world.Frames(1);
    // Ten registrations in one frame arrive as a single call.
    EXPECT_EQ(announced, 1);
    r.w.world.Frames(3);
    EXPECT_EQ(announced, 1);

    // Registering a listed one and leaving an unlisted one change nothing.
    FakeAttractor stranger(200);
    r.registry->RegisterAttractor(*owned.front());
    r.registry->UnregisterAttractor(stranger);
    r.w.world.Frames(2);
    EXPECT_EQ(announced, 1);

    r.registry->UnregisterAttractor(*owned.back());
    r.w.world.Frames(1);
    EXPECT_EQ(announced, 2);

    // Registrations while nobody listens schedule nothing, so a later listener hears nothing.
    token = korv::Subscription();
    // These are real removals of listed attractors, so the silence that follows comes from the
    // lack of a listener at the time.
    for (int i = 0; i < 3; ++i) r.registry->UnregisterAttractor(*owned[static_cast<std::size_t>(i)]);
    korv::Subscription late = r.registry->AttractorsChanged([&] { ++announced; });
    r.w.world.Frames(2);
    EXPECT_EQ(announced, 2);
    // The first three have already left; unregistering them again does nothing, as with `stranger`
    // above.
    for (auto& attractor : owned) r.registry->UnregisterAttractor(*attractor);
}

// The version lets users of the excavation list notice a change without comparing it, so it must
// rise on an update that leaves the list as it was, and stay put when a call changes nothing.
TEST(CharacterAttractorRegistry, ExcavationTargetsOfThisSceneAreListedAndEachChangeRaisesTheVersion) {
    RegistryWorld r;
    const std::shared_ptr<configs::SceneData>& home = r.w.scene->attachedSceneData.Get();
    ASSERT_NE(home, nullptr);
    std::shared_ptr<configs::SceneData> elsewhere = std::make_shared<configs::RegularSceneData>();
    // One above the home scene's id, so the two scenes are sure to differ.
    elsewhere->itemId = static_cast<korv::ItemId>(static_cast<std::int32_t>(home->itemId) + 1);

    FakeTarget here, there, none;
    there.refs = {configs::SceneIdRef(elsewhere, 3)};
    // The reference to this scene comes second, so the registry has to look past the first one.
    here.refs = {configs::SceneIdRef(elsewhere, 3), configs::SceneIdRef(home, 4)};
    CharacterAttractorRegistry& registry = *r.registry;

    struct Step {
        const char* name;
        std::function<void()> run;
        std::vector<const configs::IExpeditionTargetSceneObjects*> listed;
        std::uint32_t version;
    };
    // The steps share one registry and build on each other, so their order matters. `here` goes in
    // twice and comes out once, leaving one entry at version 4.
    const Step steps[] = {
        {"a target of another scene is ignored", [&] { registry.RegisterExcavate(there); }, {}, 0},
        {"a target without references is ignored", [&] { registry.RegisterExcavate(none); }, {}, 0},
        {"a target with a reference here is listed", [&] { registry.RegisterExcavate(here); }, {&here}, 1},
        {"registered twice, listed twice", [&] { registry.RegisterExcavate(here); }, {&here, &here}, 2},
        {"an update raises the version only", [&] { registry.UpdateExcavate(here); }, {&here, &here}, 3},
        {"unregistering removes one occurrence", [&] { registry.UnregisterExcavate(here); }, {&here}, 4},
        {"unregistering an unlisted target changes nothing", [&] { registry.UnregisterExcavate(there); }, {&here}, 4},
    };
    for (const Step& step : steps) {
        step.run();
        EXPECT_EQ(registry.excavates(), step.listed) << step.name;
        EXPECT_EQ(registry.excavateCacheVersion(), step.version) << step.name;
    }
}

}  // namespace
}  // namespace tamrows::client::testing
