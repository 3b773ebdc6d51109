#include "client/features/expeditions/map_objects/multi_craft_behaviour.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/features/expeditions/hints/tutorial_hints.h"
#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/features/expeditions/runtime/tests/support/expedition_world.h"
#include "client/gui/core/screen_controller.h"
#include "client/visuals/content/global_content.h"
#include "client/widgets/tooltip_icons.h"
#include "client/world/entity/world_ui.h"
#include "engine/physics/shapes.h"
#include "shared/configs/live/expeditions/item_nodes.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"

namespace tamrows::client::testing {
namespace {

using configs::testing::MakeNode;
using korv::Duration;
using korv::Timestamp;

// A multi-craft node of one workshop (the entity at the screen centre, scene id 3) over local play:
// three recipes of 10, 20 and 30 minutes making money, queue limit 3, each recipe wanted twice.
class MultiCraftObject : public ::testing::Test {
protected:
    MultiCraftObject() {
        node = MakeNode<configs::ENodeMultiCraft>(1, "Workshops");
        node->buildings = {configs::SceneIdRef(w.entities.world.lagoon, 3)};
        node->queue = 3;
        node->stateIdle = "idle";
        node->stateCrafting = "crafting";
        node->stateReady = "ready";
        node->overrideIcon = std::make_shared<Icon>();
        for (const std::int32_t minutes : {10, 20, 30}) {
            configs::MultiCraftRecipe recipe;
            recipe.product = configs::ItemStack::Money(minutes);
            recipe.count = 2;
            recipe.duration = Duration::Minutes(minutes);
            node->recipes.push_back(recipe);
        }
        // Products shown by icon: money has one.
        w.balance->moneyIcon = std::make_shared<Icon>();
        pearl = MakeNode<configs::ENodeExpeditionItem>(7, "Pearl");
        pearl->parents = {node};
        w.Run({node, pearl});
        // The configs know the expedition, so an expedition item stack finds its node.
        w.entities.world.configs->Reload({w.entities.world.home, w.entities.world.lagoon, w.data});
        // Every icon row skin draws with the world's icon row.
        std::vector<ObjectTemplateReference>& rows = GlobalContent::Instance()->worldUiIconLists;
        while (rows.size() <= static_cast<std::size_t>(IconTooltipSkin::CraftBeige)) rows.push_back(rows.front());
        behaviour = std::make_shared<ExpeditionMultiCraft>(node);

        EntityController& made = w.entities.Entity("Workshop", SceneId{3});
        made.radius = 1;
        made.Owner().localPosition = w.AlongRay({960, 540}, 100);
        made.Owner().Add<engine::physics::SolidBox>().size = {2, 2, 2};
        w.entities.Attach(made);
        made.Owner().SetActive(true);
        w.Frames(2);
        entity = &made;
    }
    ~MultiCraftObject() override { w.sender->pending.clear(); }

    // The workshop's queue in the module's record (started `ago` before now), handed to the node
    // behaviour, which binds the workshop the first time.
    void Queue(std::vector<std::int32_t> queue, Duration ago, std::vector<std::int32_t> produced = {}) {
        configs::ExpeditionNodeProgress& record = w.Record(*node);
        auto& craft = record.GetOrCreateExtra<configs::ENodeMultiCraft::MultiCraftProgress>();
        // The record is changed in place, as the module's reads fill it.
        if (craft.buildings.empty()) craft.buildings = {std::make_shared<configs::ENodeMultiCraft::NodeBuilding>()};
        craft.buildings[0]->queue = std::move(queue);
        craft.buildings[0]->start = Timestamp::Now() - ago;
        craft.produced = produced.empty() ? std::vector<std::int32_t>(node->recipes.size(), 0) : produced;
        w.expedition.NotifyChanges();
        Bind();
    }
    void Bind() {
        std::shared_ptr<configs::ExpeditionNodeProgress> shared;
        (void)w.running->progress.TryGetValue(node->fileId, shared);
        behaviour->UpdateProgress(shared);
        if (object == nullptr) {
            behaviour->AddBehaviour(*entity);
            object = entity->GetBehaviour<MultiCraftBehaviour>();
        }
        entity->UpdateState();
        w.Frames(1);
    }
    std::int32_t IconsShown() const {
        auto* icons = dynamic_cast<TooltipIcons*>(entity->ui().content());
        return icons != nullptr ? icons->iconsList.itemsCount() : 0;
    }

    ExpeditionWorld w;
    std::shared_ptr<configs::ENodeMultiCraft> node;
    // An expedition item of the same expedition, not reached.
    std::shared_ptr<configs::ENodeExpeditionItem> pearl;
    std::shared_ptr<ExpeditionMultiCraft> behaviour;
    EntityController* entity = nullptr;
    MultiCraftBehaviour* object = nullptr;
};

TEST_F(MultiCraftObject, AQueueStartedTwentyFiveMinutesAgoShowsItsFirstProductAndCollectsOnATap) {
    Queue({0, 1, 2}, Duration::Minutes(25));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(entity->GetHandler<IEntityViewHandler>(), object) << "the map object overrides the workshop's view";
    EXPECT_EQ(object->GetOverriddenViewState(), std::optional<std::string>("crafting"));
    EXPECT_STREQ(NodeWorld::Overhead(*entity), "icons");
    EXPECT_EQ(IconsShown(), 1) << "the first product";
    EXPECT_EQ(object->FirstReady(), w.Record(*node).GetOrCreateExtra<configs::ENodeMultiCraft::MultiCraftProgress>().buildings[0]->start +
                                         Duration::Minutes(10));

    // The next view update comes at start plus 30 minutes, when the second craft ends.
    w.Advance(5 * 60 - 2);
    EXPECT_EQ(IconsShown(), 1);
    w.Advance(4);
    EXPECT_EQ(IconsShown(), 2) << "redrawn at the end of the second craft without any module change";
    EXPECT_EQ(object->GetOverriddenViewState(), std::optional<std::string>("crafting"));

    w.TapCentre();
    const std::vector<modules::Expedition::CompleteNode*> sent = w.Sent<modules::Expedition::CompleteNode>();
    ASSERT_EQ(sent.size(), 1u) << "a tap collects: the first craft is ready";
    EXPECT_EQ(sent[0]->p, -1);
    EXPECT_EQ(sent[0]->cash, 0);
    EXPECT_TRUE(entity->locked()) << "the workshop is locked while the collect runs";
    w.PlayAll();
    EXPECT_FALSE(entity->locked());
    EXPECT_EQ(object->GetQueue(), (std::vector<std::int32_t>{2})) << "the two finished crafts were collected";
}

TEST_F(MultiCraftObject, TheViewAndIconsFollowTheQueue) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> queue;
        std::int32_t agoMinutes;
        const char* view;
        const char* overhead;
        std::int32_t icons;
    };
    for (const Case& c : std::vector<Case>{
             {"empty queue: the node's icon", {}, 0, "idle", "icons", 1},
             {"nothing finished yet", {2}, 5, "crafting", "none", 0},
             {"everything finished", {0, 1}, 31, "ready", "icons", 2},
         }) {
        Queue(c.queue, Duration::Minutes(c.agoMinutes));
        EXPECT_EQ(object->GetOverriddenViewState(), std::optional<std::string>(c.view)) << c.name;
        EXPECT_STREQ(NodeWorld::Overhead(*entity), c.overhead) << c.name;
        if (std::string(c.overhead) == "icons") {
            EXPECT_EQ(IconsShown(), c.icons) << c.name;
        }
    }
}

// A recipe may be queued while the products made plus those queued anywhere stay below its
// count; a product that is an expedition item whose node is not reached yet never.
TEST_F(MultiCraftObject, CanProduceCountsMadeAndQueuedProducts) {
    Queue({0}, Duration::Minutes(1), {1, 0, 1});
    EXPECT_FALSE(object->CanProduce(0)) << "made once and queued once: count 2 reached";
    EXPECT_TRUE(object->CanProduce(1));
    EXPECT_TRUE(object->CanProduce(2)) << "made once, none queued";
    EXPECT_TRUE(object->CanProduce(9)) << "an index past the list reads the last recipe";

    node->recipes[1].product = configs::ItemStack::ExpeditionItem(*pearl, 1);
    ASSERT_EQ(pearl->state(), configs::NodeState::None);
    EXPECT_FALSE(object->CanProduce(1)) << "its item node is not reached";
    (void)w.Record(*pearl);
    ASSERT_NE(pearl->state(), configs::NodeState::None);
    EXPECT_TRUE(object->CanProduce(1)) << "its item node is reached";
}

TEST_F(MultiCraftObject, TheHeaderFallsBackToTheNodeText) {
    Queue({}, Duration::Zero);
    const auto placeholder = [](const korv::localization::LStringPtr& text) {
        return dynamic_cast<const korv::localization::Lkey<>&>(*text).placeholder();
    };
    node->text = korv::localization::Lkey<>("Workshops.text", "Мастерские");
    EXPECT_EQ(placeholder(object->entityName()), "Мастерские");
    EXPECT_EQ(placeholder(object->speedupHeader()), "Мастерские");
    node->entityName = korv::localization::Lkey<>("Workshop.name", "Мастерская");
    EXPECT_EQ(placeholder(object->entityName()), "Мастерская");
}

// The craft screen's queueing goes through the node behaviour, one completion at a time: a
// second action while the first is unanswered sends nothing and locks nothing.
TEST_F(MultiCraftObject, QueueingAsksTheNodeOneCompletionAtATime) {
    Queue({}, Duration::Zero);
    korv::Task<void> start = object->StartProduction(1, &entity->Owner());
    korv::Task<void> refused = object->Collect(&entity->Owner(), 0);
    EXPECT_TRUE(refused.IsCompleted());
    const std::vector<modules::Expedition::CompleteNode*> sent = w.Sent<modules::Expedition::CompleteNode>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->p, 1);
    EXPECT_EQ(sent[0]->sceneObject.ref(), static_cast<configs::SceneIdRef>(*entity));
    EXPECT_EQ(entity->locks(), 1) << "only the running action holds the workshop";
    w.PlayAll();
    EXPECT_TRUE(start.IsCompleted());
    EXPECT_EQ(entity->locks(), 0);
    EXPECT_EQ(object->GetQueue(), (std::vector<std::int32_t>{1}));
}

// The hint towards a product waits, after the player tapped the workshop it pointed at, for the
// craft screen that tap opens (to select the product's recipe there), unless the tap collects.
TEST_F(MultiCraftObject, TheHintTowardsAProductWaitsForTheCraftScreenUnlessTheTapCollects) {
    std::vector<std::string> waited;
    ExpeditionServices::Current().waitForScreen = [&waited](std::type_index screen) {
        waited.push_back(screen == typeid(NeedResourcesCraftScreen) ? "craft screen" : "other");
        return ExpeditionServices::Done();
    };
    Queue({}, Duration::Zero);
    const auto hint = std::dynamic_pointer_cast<TutorialHintPointOnEntity>(behaviour->GetTutorial(configs::ItemStack::Money(1)));
    ASSERT_NE(hint, nullptr);
    ASSERT_TRUE(hint->AfterEntityClick);
    hint->AfterEntityClick(*entity).Run();
    EXPECT_EQ(waited, (std::vector<std::string>{"craft screen"}));
    Queue({0}, Duration::Minutes(11));
    hint->AfterEntityClick(*entity).Run();
    EXPECT_EQ(waited.size(), 1u) << "a ready workshop collects on the tap";
}

// A collect the server refuses releases the workshop's lock and leaves its look; a workshop
// destroyed while the collect runs is left alone.
TEST_F(MultiCraftObject, ARefusedCollectReleasesTheLockAndAVanishedWorkshopIsLeftAlone) {
    Queue({0}, Duration::Minutes(11));
    const std::optional<std::string> look = object->GetOverriddenViewState();
    w.TapCentre();
    ASSERT_EQ(w.sender->pending.size(), 1u);
    EXPECT_TRUE(entity->locked());
    w.sender->pending.front()->Failure(std::make_exception_ptr(std::runtime_error("refused")));
    w.sender->pending.pop_front();
    w.Frames(1);
    EXPECT_FALSE(entity->locked());
    EXPECT_EQ(object->GetOverriddenViewState(), look);
    EXPECT_EQ(object->GetQueue(), (std::vector<std::int32_t>{0}));

    korv::Task<void> collect = behaviour->Collect(entity, &entity->Owner(), 0);
    ASSERT_EQ(w.sender->pending.size(), 1u);
    entity->Owner().Table().Destroy(&entity->Owner());
    w.Frames(1);
    w.PlayAll();
    EXPECT_TRUE(collect.IsCompleted());
    EXPECT_FALSE(collect.IsFaulted());
}

}  // namespace
}  // namespace tamrows::client::testing
