/*
 * Checks the objects a find node lists, from the tap to the answer: what can stop a find before
 * its request leaves, what the answer changes in the record, the purse and the object, and what
 * the object shows meanwhile. Most tests set up a FindWorld, act on its objects and, where a
 * request waits, look once before the answer and once after it. The test and the behaviour share
 * the node, so a test can still change it after the set-up. The avatar instance is static and has
 * to be cleared between worlds.
 */
#include "client/features/expeditions/map_objects/find_objects_behaviour.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/characters/avatar/player_avatar.h"
#include "client/features/expeditions/map_objects/tests/support/scene_objects_world.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/entity_views.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"

namespace tamrows::client::testing {
namespace {

using configs::CharacterAnimationType;
using configs::testing::MakeNode;

// Three shells (objects 3, 4 and 5) to find, each paying 3 coins, bound to a live find node.
class FindWorld {
public:
    // The node is filled before it runs, and the three objects are asked for before SceneChanged
    // lets the behaviour bind to the scene. An empty cost means a find without a price, and the
    // default animation None means a find without a walk.
    explicit FindWorld(CharacterAnimationType animation = CharacterAnimationType::None, std::vector<configs::ItemStack> cost = {}) {
        node->list = {s.Ref(3), s.Ref(4), s.Ref(5)};
        node->findAnimation = animation;
        node->findCost = std::move(cost);
        node->extraRewardsForEach = {configs::ItemStack::Money(3)};
        s.w.Run({node});
        for (const std::int32_t id : {3, 4, 5}) (void)s.Object(id);
        behaviour->SceneChanged(*s.w.entities.scene);
    }
    // The instance is static, so it would outlive this world and reach the next case. The case
    // without an avatar comes after two cases that make one and needs it to be null.
    ~FindWorld() { PlayerAvatar::Instance = nullptr; }

    FindObjectsBehaviour* Object(std::int32_t id) { return s.Object(id).GetBehaviour<FindObjectsBehaviour>(); }
    // An avatar that cannot walk anywhere: it stands on no scene.
    void AvatarThatCannotWalk() {
        engine::core::SceneObject& avatar = s.w.entities.world.table().Create("Avatar");
        PlayerAvatar::Instance = &avatar.Add<PlayerAvatar>();
        avatar.SetActive(true);
    }
    void SetMoney(std::int32_t count) {
        s.w.profile.inventory.CurrencyOf(configs::CurrencyType::Money).count = count;
        s.w.profile.inventory.NotifyChanges();
    }

    SceneObjectsWorld s;
    // Declared before behaviour, whose initialiser reads it; members are initialised in the order
    // of declaration.
    std::shared_ptr<configs::ENodeFindObjects> node = MakeNode<configs::ENodeFindObjects>(1, "shells");
    std::shared_ptr<ExpeditionFindObjects> behaviour = std::make_shared<ExpeditionFindObjects>(node);
};

// The find flow from a tap: the price's tooltip may stop it, a walk that fails stops it, a node
// whose animation is None never walks; a find that goes on locks the object until the answer,
// names the object in its completion, pays the price and the reward and leaves the object found.
TEST(FindObjectsBehaviour, ATapRunsTheFindFlowAndOnlyAPaidPriceAndASuccessfulOrSkippedWalkReachTheRequest) {
    enum class Price { None, Refused, Paid };
    struct Case {
        const char* name;
        CharacterAnimationType animation;
        bool avatarCannotWalk;
        Price price;
        bool sent;
    };
    const std::vector<Case> cases = {
        {"no price, no walk", CharacterAnimationType::None, false, Price::None, true},
        {"None skips the walk of an avatar that could not make it", CharacterAnimationType::None, true, Price::None, true},
        {"a walk that fails ends the flow", CharacterAnimationType::Action, true, Price::None, false},
        {"no avatar: no walk", CharacterAnimationType::Action, false, Price::None, true},
        {"the price refused", CharacterAnimationType::None, false, Price::Refused, false},
        {"the price paid", CharacterAnimationType::None, false, Price::Paid, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FindWorld f(c.animation, c.price == Price::None ? std::vector<configs::ItemStack>{}
                                                        : std::vector<configs::ItemStack>{configs::ItemStack::Money(2)});
        // Five coins cover the price of 2, so the tooltip ends by the test's choice and not for
        // lack of money.
        f.SetMoney(5);
        if (c.avatarCannotWalk) f.AvatarThatCannotWalk();
        f.s.TapObject(4);
        if (c.price != Price::None) {
            NeedResourcesTooltip* tooltip = f.s.OpenTooltip(4);
            ASSERT_NE(tooltip, nullptr);
            ASSERT_NE(tooltip->data, nullptr);
            EXPECT_EQ(tooltip->data->list, f.node->findCost);
            const std::shared_ptr<NeedResourcesData> asked = tooltip->data;
            // Clicking build accepts the price and the flow goes on to the request; closing the
            // tooltip refuses it. The frames after either let the waiting flow resume.
            if (c.price == Price::Paid) {
                tooltip->BuildClick();
            } else {
                tooltip->Close();
            }
            f.s.w.Frames(3);
        }
        const std::vector<modules::Expedition::CompleteNode*> sent = f.s.Completions();
        ASSERT_EQ(sent.size(), c.sent ? 1u : 0u);
        // A flow that stopped early must leave no lock behind, and the object stays to be found.
        if (!c.sent) {
            EXPECT_FALSE(f.s.Object(4).locked());
            EXPECT_TRUE(f.Object(4)->findActive());
            continue;
        }
        EXPECT_EQ(sent.front()->sceneObject.ref(), f.s.Ref(4));
        // The request leaves p at 0 and names the object instead; the bit for it appears in the
        // record with the answer.
        EXPECT_EQ(sent.front()->p, 0);
        EXPECT_TRUE(f.s.Object(4).locked()) << "locked until the answer";
        f.s.w.PlayAll();
        EXPECT_FALSE(f.s.Object(4).locked());
        // The bit follows the object's place in the list: object 4 is second, so bit 1 is set,
        // which is 0b010.
        EXPECT_EQ(f.s.w.Record(*f.node).p, 0b010);
        EXPECT_FALSE(f.Object(4)->findActive());
        EXPECT_TRUE(f.Object(3)->findActive());
        // The reward of 3 is paid in both cases: 5 + 3 = 8 without a price, 5 - 2 + 3 = 6 with
        // one.
        EXPECT_EQ(f.s.w.profile.inventory.money(), c.price == Price::Paid ? 6 : 8);
    }
}

// Harden: a refused find (another one of the node unanswered) and a failed one both release
// their lock and change nothing.
TEST(FindObjectsBehaviour, ARefusedOrFailedFindReleasesItsLockAndLeavesTheObjectToFind) {
    FindWorld f;
    f.SetMoney(5);
    f.s.TapObject(4);
    f.s.TapObject(5);
    ASSERT_EQ(f.s.Completions().size(), 1u) << "the second find is refused while the first is unanswered";
    EXPECT_FALSE(f.s.Object(5).locked());
    EXPECT_TRUE(f.s.Object(4).locked());
    // The argument true makes the answer a failure, so the reward of 3 must not arrive and the 5
    // coins stay as they were.
    f.s.w.AnswerNext(true);
    f.s.w.Frames(3);
    EXPECT_FALSE(f.s.Object(4).locked());
    EXPECT_TRUE(f.Object(4)->findActive());
    EXPECT_EQ(f.s.w.profile.inventory.money(), 5);
}

// The cutscene of a find: by the number found so far (a third find with two cutscenes has none)
// or by the object's place in the list.
TEST(FindObjectsBehaviour, TheFindsCutsceneFollowsTheStrategy) {
    using Strategy = configs::ENodeFindObjects::CutsceneSelectionStrategy;
    const configs::Cutscene first(korv::Guid::Parse("00000000-0000-0000-0000-0000000c0001"));
    const configs::Cutscene second(korv::Guid::Parse("00000000-0000-0000-0000-0000000c0002"));
    struct Case {
        Strategy strategy;
        std::int32_t p;
        std::int32_t object;
        std::optional<configs::Cutscene> cutscene;
    };
    // By progress the index is the number of bits set in p: 0 gives the first cutscene, 0b001 the
    // second, and 0b011 gives index 2, past the end of the two. By object it is the place in the
    // list: 4 has index 1 and gets the second, 5 has index 2 and gets none.
    const std::vector<Case> cases = {
        {Strategy::ByNodeProgress, 0, 5, first},      {Strategy::ByNodeProgress, 0b001, 5, second},
        {Strategy::ByNodeProgress, 0b011, 5, std::nullopt}, {Strategy::ByObject, 0, 4, second},
        {Strategy::ByObject, 0, 5, std::nullopt},
    };
    for (const Case& c : cases) {
        FindWorld f;
        f.node->foundCutscenes = {first, second};
        f.node->cutsceneSelectionStrategy = c.strategy;
        f.s.SetP(*f.behaviour, c.p);
        ASSERT_NE(f.Object(c.object), nullptr);
        EXPECT_EQ(f.Object(c.object)->GetCutscene(), c.cutscene) << static_cast<int>(c.strategy) << " " << c.p << " " << c.object;
    }
}

// An object that hides itself (HideObjectBehaviour) shows while it is to be found and hides at
// the state update after its find.
TEST(FindObjectsBehaviour, AHiddenObjectShowsWhileToBeFoundAndHidesOnceFound) {
    // Built by hand instead of through FindWorld, because the object has to exist and be seen
    // hidden before a node lists it.
    SceneObjectsWorld s;
    EntityController& pearl =
        *s.w.Place<HideObjectBehaviour>("Pearl", 6, nullptr, s.w.AlongRay(SceneObjectsWorld::Column(6), 100)).controller();
    EXPECT_FALSE(pearl.spawned()) << "hidden without its node";
    auto node = MakeNode<configs::ENodeFindObjects>(1, "pearl");
    node->list = {s.Ref(6)};
    node->findAnimation = CharacterAnimationType::None;
    s.w.Run({node});
    auto behaviour = std::make_shared<ExpeditionFindObjects>(node);
    behaviour->SceneChanged(*s.w.entities.scene);
    s.w.Frames(2);
    EXPECT_TRUE(pearl.spawned()) << "shown while to be found";
    s.TapObject(6);
    ASSERT_EQ(s.Completions().size(), 1u);
    s.w.PlayAll();
    EXPECT_FALSE(pearl.spawned()) << "hidden once found";
}

TEST(FindObjectsBehaviour, TheOverheadIconShowsUnlessTheNodeHidesIt) {
    for (const bool hidden : {false, true}) {
        FindWorld f;
        auto global = configs::testing::MakeItem<configs::GlobalConfigs>(0x7601, "global");
        global->icons.tooltipsIcon = {std::make_shared<Icon>(korv::Guid::Parse("00000000-0000-0000-0000-0000000a0001"))};
        f.s.w.entities.world.configs->Reload({f.s.w.entities.world.home, f.s.w.entities.world.lagoon, global});
        f.node->hideTooltip = hidden;
        // The node was changed after the object was bound, so the object's state is updated by
        // hand before the overhead is read.
        f.s.Object(3).UpdateState();
        f.s.w.Frames(2);
        EXPECT_STREQ(NodeWorld::Overhead(f.s.Object(3)), hidden ? "none" : "icons");
    }
}

}  // namespace
}  // namespace tamrows::client::testing
