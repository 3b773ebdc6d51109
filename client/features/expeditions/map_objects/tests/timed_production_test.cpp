/*
 * Drives production, multi-production and multi-growth map objects through taps, record changes
 * and an advancing clock, and checks the view states, tooltips, locks and requests that follow. A
 * Site builds the world, the node, its behaviour and the entity; a test then writes the node's
 * record where it needs progress and calls Bind, which attaches the map object under test.
 * Requests queue in the world's sender until a test plays them or fails the front one by hand, so
 * a lock can be checked both during a request and after it. The tooltip templates sit in
 * GUIProvider's shared table and leave it with the Site.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/features/expeditions/map_objects/multi_growth_behaviour.h"
#include "client/features/expeditions/map_objects/multi_production_behaviour.h"
#include "client/features/expeditions/map_objects/production_behaviour.h"
#include "client/features/expeditions/runtime/tests/support/expedition_world.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/screen_controller.h"
#include "client/kernel/user_global.h"
#include "client/widgets/item_stack_view.h"
#include "client/widgets/speedup_tooltip.h"
#include "client/widgets/tests/support/read_component.h"
#include "client/widgets/tooltip_icons.h"
#include "client/world/entity/world_ui.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/live/expeditions/production_nodes.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"

namespace tamrows::client::testing {
namespace {

using configs::testing::MakeNode;
using korv::Duration;
using korv::Timestamp;

// One production site at the screen centre (the lagoon's object 3) over local play, with the
// speed-up and cost tooltips' templates loaded: a node of kind TNode set up by `configure` with
// the site's reference, its node behaviour TBehaviour and the map object TObject that behaviour
// attaches. Nothing is bound until Bind.
template <class TNode, class TBehaviour, class TObject>
class Site {
public:
    // The node is configured before Run receives it, and both tooltip templates are registered
    // before a tap can ask for them.
    explicit Site(const std::function<void(TNode&, configs::SceneIdRef)>& configure) {
        node = MakeNode<TNode>(1, "Site");
        configure(*node, configs::SceneIdRef(w.entities.world.lagoon, 3));
        speedupTemplate = &w.entities.world.table().Create("Speed-up tooltip");
        // speedupTooltip() searches under the entity's UI container, not here, so the template
        // itself is never taken for an open tooltip.
        speedupTemplate->SetActive(false);
        GUIProvider::LoadedUIElements()[typeid(SpeedupTooltip)] = &speedupTemplate->Add<SpeedupTooltip>();
        engine::core::SceneObject& costTemplate = w.entities.world.table().Create("Cost tooltip");
        costTemplate.SetActive(false);
        costTemplate.Add<engine::ui::UiRect>();
        engine::core::SceneObject& costView = w.entities.world.table().Create("Cost", &costTemplate);
        costView.Add<engine::ui::UiRect>();
        // The price test reads the amount through this cost field, so the template carries a real
        // ItemStackView wired into it.
        AddRead<EntityCostTooltip>(costTemplate).cost = &costView.Add<ItemStackView>();
        GUIProvider::LoadedUIElements()[typeid(EntityCostTooltip)] = costTemplate.Get<EntityCostTooltip>();

        w.Run({node});
        behaviour = std::make_shared<TBehaviour>(node);
        // The probe is added while the entity is being made; the stage test compares its count
        // before and after each stage boundary.
        entity = &w.CentreEntity("Site", [this](EntityController& made) { probe = &made.Owner().Add<RedrawCounter>(); });
    }
    // Unanswered requests go first, while the behaviour and node still exist; w is declared first
    // and therefore destroyed last. The table entries point at components in w's scene and would
    // dangle for the next Site if they stayed.
    ~Site() {
        w.sender->pending.clear();
        GUIProvider::LoadedUIElements().erase(typeid(SpeedupTooltip));
        GUIProvider::LoadedUIElements().erase(typeid(EntityCostTooltip));
    }

    // The node behaviour takes the module's record (or none) and binds the site the first time.
    TObject& Bind() {
        // A later call hands over the record as it stands then: the four-state test binds once
        // without progress and again after writing a batch.
        object = w.Bind<TObject>(*behaviour, *entity);
        return *object;
    }
    // Null when the entity has no UI container, when the container holds no speed-up tooltip, or
    // when the one found is already closing.
    SpeedupTooltip* speedupTooltip() const {
        WorldUIRoot* container = entity->ui().GetContainerIfExists();
        SpeedupTooltip* tooltip = container != nullptr ? container->Owner().FindInChildren<SpeedupTooltip>(true) : nullptr;
        return tooltip != nullptr && !tooltip->closing ? tooltip : nullptr;
    }
    // Zero both when there is no overhead content and when the content is of another kind, since
    // the cast gives null either way.
    std::int32_t IconsShown() const {
        auto* icons = dynamic_cast<TooltipIcons*>(entity->ui().content());
        return icons != nullptr ? icons->iconsList.itemsCount() : 0;
    }
    // Tests compare this with a count taken just before the action, so they do not depend on it
    // starting at zero.
    static std::int32_t ScreenLocks() { return ScreenController::Instance()->locks(); }

    ExpeditionWorld w;
    std::shared_ptr<TNode> node;
    std::shared_ptr<TBehaviour> behaviour;
    engine::core::SceneObject* speedupTemplate = nullptr;
    EntityController* entity = nullptr;
    RedrawCounter* probe = nullptr;
    // Null until Bind is called; CostTooltipOf checks for that.
    TObject* object = nullptr;
};


using ProductionSite = Site<configs::ENodeProduction, ExpeditionProduction, ExpeditionProductionBehaviour>;
using MultiProductionSite = Site<configs::ENodeMultiProduction, ExpeditionMultiProduction, MultiProductionBehaviour>;
using MultiGrowthSite = Site<configs::ENodeMultiGrowth, ExpeditionMultiGrowth, MultiGrowthBehaviour>;

std::shared_ptr<Icon> SomeIcon() { return std::make_shared<Icon>(korv::Guid::Parse("6f9619ff-8b86-d011-b42d-00c04fc964ff")); }

// A production hut making five units, two of which may wait ready, `minutes` each.
std::function<void(configs::ENodeProduction&, configs::SceneIdRef)> Hut(std::int32_t minutes = 10) {
    // The minutes are captured by value because the lambda outlives this call. Zero is a valid
    // argument and gives the hut without a duration.
    return [minutes](configs::ENodeProduction& node, configs::SceneIdRef spot) {
        node.sceneRef = spot;
        node.duration = Duration::Minutes(minutes);
        node.count = 5;
        node.slots = 2;
        node.readyViewState = "ready";
        node.item.icon = SomeIcon();
    };
}

// The record started `ago` before now, nothing collected yet.
void Started(ProductionSite& site, Duration ago) {
    // Written straight into the record, so it must run before Bind for the object to start from
    // it.
    configs::ExpeditionNodeProgress& record = site.w.Record(*site.node);
    record.t = Timestamp::Now() - ago;
    // Counts the units already collected: after a collect of two ready units the record holds 2.
    record.p = 0;
}

// Without a record there is no start time to count from, so the object has neither a view state
// nor overhead icons, and a tap can only offer the speed-up.
TEST(TimedProductionObjects, AProductionNodeWithoutProgressShowsNothingAndOffersTheSpeedupOfAWholeRun) {
    ProductionSite site(Hut());
    ExpeditionProductionBehaviour& object = site.Bind();
    EXPECT_EQ(site.w.Count<modules::Expedition::StartNode>(), 1u) << "the node starts (unanswered here)";
    EXPECT_EQ(site.entity->GetHandler<IEntityViewHandler>(), &object);
    EXPECT_EQ(object.GetOverriddenViewState(), std::nullopt);
    EXPECT_STREQ(NodeWorld::Overhead(*site.entity), "none");
    EXPECT_EQ(object.objectState(), configs::AttractorObjectState::None);

    // Taken just before the tap, because the end time is expected exactly one duration after it:
    // 10 minutes, not 5 × 10 for all five units.
    const Timestamp tapped = Timestamp::Now();
    site.w.TapCentre();
    SpeedupTooltip* tooltip = site.speedupTooltip();
    ASSERT_NE(tooltip, nullptr) << "nothing to collect: the speed-up tooltip";
    ASSERT_EQ(tooltip->provider(), static_cast<ISpeedupProvider*>(&object));
    EXPECT_EQ(tooltip->provider()->endTime(), tapped + Duration::Minutes(10));
    EXPECT_EQ(site.w.Count<modules::Expedition::CompleteNode>(), 0u);
}

// A tap collects while a unit is ready and also when the clock stopped (every slot full, or no
// duration at all); otherwise it offers the speed-up.
TEST(TimedProductionObjects, ATapCollectsWhatIsReadyOrWhenTheClockStoppedElseOffersTheSpeedup) {
    struct Case {
        const char* name;
        std::int32_t minutes;
        std::int32_t agoMinutes;
        std::int32_t ready;
    };
    // At 10 minutes a unit, 5 minutes give 0 units and 12 give 1; 35 would give 3, but the two
    // slots hold it at 2. With a zero duration both slots are full although no time has passed.
    for (const Case& c : std::vector<Case>{
             {"nothing ready yet", 10, 5, 0},
             {"one unit ready", 10, 12, 1},
             {"both slots full: capped", 10, 35, 2},
             {"zero duration", 0, 0, 2},
         }) {
        SCOPED_TRACE(c.name);
        ProductionSite site(Hut(c.minutes));
        Started(site, Duration::Minutes(c.agoMinutes));
        ExpeditionProductionBehaviour& object = site.Bind();
        // ReadyCount needs this argument, but only the returned count is checked here.
        korv::Timestamp next;
        EXPECT_EQ(object.ReadyCount(next), c.ready);
        EXPECT_EQ(object.objectState(), c.ready > 0 ? configs::AttractorObjectState::Ready : configs::AttractorObjectState::None);
        EXPECT_EQ(object.GetOverriddenViewState(), c.ready > 0 ? std::optional<std::string>("ready") : std::nullopt);
        EXPECT_EQ(site.IconsShown(), c.ready) << "the node's item once per ready unit";
        site.w.TapCentre();
        // The request's fields are read while it is still pending, before PlayAll answers it.
        const std::vector<modules::Expedition::CompleteNode*> sent = site.w.Sent<modules::Expedition::CompleteNode>();
        const bool collects = c.ready > 0;
        ASSERT_EQ(sent.size(), collects ? 1u : 0u);
        EXPECT_EQ(site.speedupTooltip() != nullptr, !collects);
        if (!collects) continue;
        EXPECT_EQ(sent[0]->p, 0);
        // An ordinary collect carries no cash, whereas Speedup puts its price in this field.
        EXPECT_EQ(sent[0]->cash, 0);
        site.w.PlayAll();
        EXPECT_EQ(site.w.Record(*site.node).p, c.ready) << "the ready units were collected";
        // A timed hut has nothing ready after the collect, even in the 35-minute case: the 15
        // minutes beyond the two full slots are not credited as a third unit. The zero-duration
        // hut fills both slots again at once, as 5 − 2 = 3 units are still to be made.
        EXPECT_EQ(object.ReadyCount(next), c.minutes == 0 ? 2 : 0);
    }
}

// A paid speed-up holds the screen lock while its request runs; one refused because another is
// unanswered releases its own lock at once, and a failed one releases it and changes nothing.
TEST(TimedProductionObjects, APaidSpeedupHoldsTheScreenLockOnlyWhileItsRequestRuns) {
    ProductionSite site(Hut());
    // Four of the ten minutes have passed, so nothing is ready and there is still a run to speed
    // up.
    Started(site, Duration::Minutes(4));
    ExpeditionProductionBehaviour& object = site.Bind();
    const std::int32_t before = ProductionSite::ScreenLocks();
    object.Speedup(7);
    const std::vector<modules::Expedition::CompleteNode*> sent = site.w.Sent<modules::Expedition::CompleteNode>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->cash, 7);
    EXPECT_EQ(ProductionSite::ScreenLocks(), before + 1);
    // If this refused call kept its lock, the count below would be before + 2.
    object.Speedup(7);
    EXPECT_EQ(site.w.Count<modules::Expedition::CompleteNode>(), 1u) << "refused: the first is unanswered";
    EXPECT_EQ(ProductionSite::ScreenLocks(), before + 1);

    // Failure is called through the queue's own entry, so the entry is removed only afterwards.
    // The following frame lets the behaviour react before the locks are read.
    site.w.sender->pending.front()->Failure(std::make_exception_ptr(std::runtime_error("refused")));
    site.w.sender->pending.pop_front();
    site.w.Frames(1);
    EXPECT_EQ(ProductionSite::ScreenLocks(), before);
    EXPECT_EQ(site.w.Record(*site.node).p, 0);
    EXPECT_EQ(site.IconsShown(), 0);
}

// Four progress views over 40 minutes: the look moves on every 10 minutes by itself (the entity
// redraws at each stage's end without any module change), then shows the ready view.
TEST(TimedProductionObjects, WithFourStatesAndFortyMinutesTheViewChangesEveryTenMinutes) {
    MultiProductionSite site([](configs::ENodeMultiProduction& node, configs::SceneIdRef spot) {
        node.producingBuildings = std::vector<configs::SceneIdRef>{spot};
        node.duration = Duration::Minutes(40);
        node.inProgressStates = std::vector<std::string>{"s0", "s1", "s2", "s3"};
        node.readyState = "ready";
        node.count = 3;
    });
    // Bound before the record has any state, to check the look of a building without a batch; the
    // second Bind below takes the state.
    MultiProductionBehaviour& idle = site.Bind();
    EXPECT_EQ(idle.GetOverriddenViewState(), std::nullopt) << "a building that never produced keeps its own look";
    EXPECT_EQ(idle.objectState(), configs::AttractorObjectState::Idle);

    configs::MultiProductionState state;
    // The stored value is the batch's end, not its start: 40 minutes ahead with a duration of 40
    // minutes means that production has just begun.
    state.progress = {Timestamp::Now() + Duration::Minutes(40)};
    // This node keeps its state as a typed object in the record's x, while the hut uses the
    // record's t and p.
    site.w.Record(*site.node).x = korv::AnyObjectWrapper(state);
    MultiProductionBehaviour& object = site.Bind();
    EXPECT_EQ(object.GetOverriddenViewState(), std::optional<std::string>("s0"));
    std::int64_t elapsed = 0;
    std::int64_t stageEnd = 0;
    for (const char* expected : {"s1", "s2", "s3", "ready"}) {
        SCOPED_TRACE(expected);
        // Four states share 2400 seconds, so each lasts 600. The first round advances 599 seconds,
        // then 2, and stands at 601; the second advances 1200 − 1 − 601 = 598 to reach 1199, then
        // 2 more to 1201. Each boundary is thus checked one second before and one second after.
        stageEnd += 10 * 60;
        const int redraws = site.probe->count;
        site.w.Advance(stageEnd - 1 - elapsed);
        EXPECT_EQ(site.probe->count, redraws) << "no redraw inside a stage";
        site.w.Advance(2);
        elapsed = stageEnd + 1;
        // Greater than, not equal to one more: several redraws at a boundary are allowed, none
        // before it.
        EXPECT_GT(site.probe->count, redraws) << "redrawn at the stage's end";
        EXPECT_EQ(object.GetOverriddenViewState(), std::optional<std::string>(expected));
    }
}

// A building that never produced, or whose batch is done, opens the multi-production drag tool
// for itself.
TEST(TimedProductionObjects, AnIdleOrFinishedBuildingOpensTheDragTool) {
    for (const bool finished : {false, true}) {
        SCOPED_TRACE(finished ? "finished" : "idle");
        MultiProductionSite site([](configs::ENodeMultiProduction& node, configs::SceneIdRef spot) {
            node.producingBuildings = std::vector<configs::SceneIdRef>{spot};
            node.duration = Duration::Minutes(40);
            node.readyState = "ready";
        });
        (void)site.w.LoadScreen<MultiProductionFarmScreen>("Multi tool");
        // An end one minute in the past makes the batch done. The idle round writes no state at
        // all, which is why its expected view state is empty.
        if (finished) {
            configs::MultiProductionState state;
            state.progress = {Timestamp::Now() - Duration::Minutes(1)};
            site.w.Record(*site.node).x = korv::AnyObjectWrapper(state);
        }
        MultiProductionBehaviour& object = site.Bind();
        EXPECT_EQ(object.GetOverriddenViewState(), finished ? std::optional<std::string>("ready") : std::nullopt);
        site.w.TapCentre();
        site.w.Frames(5);
        EXPECT_NE(ScreenController::Instance()->GetTopScreen<MultiProductionFarmScreen>(), nullptr);
        EXPECT_EQ(site.speedupTooltip(), nullptr);
        // ScreenController outlives the Site, so the tool is closed and given 30 frames to leave;
        // otherwise the next round could find this round's screen and pass without opening its
        // own.
        ScreenController::Instance()->GetTopScreen<MultiProductionFarmScreen>()->Close();
        site.w.Frames(30);
    }
}

// A running batch offers its stored end time, unlike the hut without progress, whose end is
// counted from the tap. Paying then sends a collect for this one building and holds the screen
// lock until the request is answered, here by a failure.
TEST(TimedProductionObjects, AProducingBuildingOffersTheChainedSpeedupOfItsBatch) {
    MultiProductionSite site([](configs::ENodeMultiProduction& node, configs::SceneIdRef spot) {
        node.producingBuildings = std::vector<configs::SceneIdRef>{spot};
        node.duration = Duration::Minutes(40);
        node.inProgressStates = std::vector<std::string>{"s0"};
        node.readyState = "ready";
    });
    configs::MultiProductionState state;
    // With 25 of 40 minutes left the batch is neither idle nor done, the two cases in which a tap
    // opens the drag tool instead.
    const Timestamp end = Timestamp::Now() + Duration::Minutes(25);
    state.progress = {end};
    site.w.Record(*site.node).x = korv::AnyObjectWrapper(state);
    MultiProductionBehaviour& object = site.Bind();
    EXPECT_EQ(object.GetOverriddenViewState(), std::optional<std::string>("s0")) << "one state: stage 0 until the end";
    site.w.TapCentre();
    SpeedupTooltip* tooltip = site.speedupTooltip();
    ASSERT_NE(tooltip, nullptr);
    EXPECT_EQ(tooltip->provider()->endTime(), end);

    const std::int32_t before = MultiProductionSite::ScreenLocks();
    object.Speedup(4);
    const std::vector<modules::Expedition::CompleteNode*> sent = site.w.Sent<modules::Expedition::CompleteNode>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->p, 1) << "a collect";
    EXPECT_EQ(sent[0]->cash, 4);
    EXPECT_EQ(sent[0]->extra.GetOrDefault<configs::MultiProductionList>().tokens.size(), 1u) << "this building only";
    EXPECT_EQ(MultiProductionSite::ScreenLocks(), before + 1);
    site.w.sender->pending.front()->Failure(std::make_exception_ptr(std::runtime_error("refused")));
    site.w.sender->pending.pop_front();
    site.w.Frames(1);
    EXPECT_EQ(MultiProductionSite::ScreenLocks(), before);
}

// A free plot that costs 10 energy to plant, with two growing looks before the ripe one. The tests
// build on that cost: 50 energy pays for a planting and leaves 40, while 5 does not.
std::function<void(configs::ENodeMultiGrowth&, configs::SceneIdRef)> Plots() {
    return [](configs::ENodeMultiGrowth& node, configs::SceneIdRef spot) {
        node.buildings = {spot};
        node.energyCost = 10;
        node.count = 3;
        node.duration = Duration::Minutes(30);
        node.inProgressStates = std::vector<std::string>{"g0", "g1"};
        node.readyState = "ripe";
    };
}

// Null before Bind as well as when no price is open, so a loop can poll it until the tooltip has
// gone.
EntityCostTooltip* CostTooltipOf(MultiGrowthSite& site) { return site.object != nullptr ? site.object->openCostTooltip() : nullptr; }

// The first tap on a free plot shows the price; a second one while it is open pays and plants;
// once the player closed the price, the next tap shows it again instead of paying.
TEST(TimedProductionObjects, AFreePlotShowsItsPriceFirstAndAgainAfterThePlayerClosedIt) {
    MultiGrowthSite site(Plots());
    site.w.SetEnergy(50);
    MultiGrowthBehaviour& plot = site.Bind();
    EXPECT_EQ(plot.GetOverriddenViewState(), std::optional<std::string>("ripe")) << "nothing planted counts as ripe";

    site.w.TapCentre();
    EntityCostTooltip* price = CostTooltipOf(site);
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->cost->stack().amount, 10);
    EXPECT_EQ(site.w.Count<modules::Expedition::CompleteNode>(), 0u);
    price->Close();
    // Close does not remove the tooltip at once. The wait is capped at 120 frames, so one that
    // never goes fails the check below instead of hanging the test.
    for (int frame = 0; frame < 120 && CostTooltipOf(site) != nullptr; ++frame) site.w.Frames(1);
    EXPECT_EQ(CostTooltipOf(site), nullptr) << "closed and gone";

    site.w.TapCentre();
    EXPECT_NE(CostTooltipOf(site), nullptr) << "shown again";
    EXPECT_EQ(site.w.Count<modules::Expedition::CompleteNode>(), 0u) << "nothing paid";

    // The price is open now, so this tap pays; the one before it only reopened the price and sent
    // nothing.
    site.w.TapCentre();
    const std::vector<modules::Expedition::CompleteNode*> sent = site.w.Sent<modules::Expedition::CompleteNode>();
    ASSERT_EQ(sent.size(), 1u) << "the second tap on the open price pays";
    EXPECT_EQ(sent[0]->p, 0);
    EXPECT_EQ(sent[0]->cash, 0);
    EXPECT_EQ(sent[0]->sceneObject.ref(), static_cast<configs::SceneIdRef>(*site.entity));
    EXPECT_TRUE(site.entity->locked()) << "only the plot is locked";
    site.w.PlayAll();
    EXPECT_FALSE(site.entity->locked());
    // Binding again hands over the record that the planting wrote. The 50 energy less the cost of
    // 10 gives the 40 expected next.
    site.Bind();
    EXPECT_EQ(site.w.Shown(), 40);
    EXPECT_EQ(plot.GetOverriddenViewState(), std::optional<std::string>("g0"));
    site.w.TapCentre();
    EXPECT_NE(site.speedupTooltip(), nullptr) << "a growing plot offers its speed-up";
}

// Short of energy the second tap opens the energy bank for the cost's type, tagged as an obstacle
// clear of this scene and plot, and sends nothing; a failed planting releases the plot's lock.
TEST(TimedProductionObjects, APlotShortOfEnergyOpensTheBankAndAFailedPlantingReleasesTheLock) {
    MultiGrowthSite site(Plots());
    struct Opened {
        configs::EnergyType type;
        std::string source;
        std::int32_t id;
        std::int32_t extra;
    };
    std::vector<Opened> banks;
    // The screens are global state, so the whole set is copied here and put back after the bank
    // checks.
    const ShortageScreens saved = UserGlobal::Screens();
    UserGlobal::Screens().showEnergyBank = [&banks](configs::EnergyType type, const ISourceTag* source) {
        // The tag's values are copied during the call, because the source is only a borrowed
        // pointer that may be gone by the time they are checked.
        banks.push_back({type, source->sourceType().value_or(""), source->sourceId(), source->sourceExtra()});
        // An already completed task, so whoever waits for the bank to close goes on at once.
        return korv::Task<void>::Completed();
    };
    // Half of the planting cost of 10: the first tap still shows the price, and the second finds
    // too little to pay it.
    site.w.SetEnergy(5);
    site.Bind();
    site.w.TapCentre();
    site.w.TapCentre();
    EXPECT_EQ(site.w.Count<modules::Expedition::CompleteNode>(), 0u);
    ASSERT_EQ(banks.size(), 1u);
    EXPECT_EQ(banks[0].type, configs::EnergyType::Normal);
    EXPECT_EQ(banks[0].source, "ObstacleClear");
    EXPECT_EQ(banks[0].id, static_cast<std::int32_t>(site.w.entities.world.lagoon->itemId));
    // The plot's object number in the lagoon, the 3 that the Site's constructor put into the
    // reference.
    EXPECT_EQ(banks[0].extra, 3);
    UserGlobal::Screens() = saved;

    site.w.SetEnergy(50);
    // The price must be gone before the next pair of taps. Were it still open, the first of them
    // would already pay and the second would meet a locked plot.
    for (int frame = 0; frame < 120 && CostTooltipOf(site) != nullptr; ++frame) site.w.Frames(1);
    site.w.TapCentre();
    site.w.TapCentre();
    ASSERT_EQ(site.w.sender->pending.size(), 1u);
    EXPECT_TRUE(site.entity->locked());
    site.w.sender->pending.front()->Failure(std::make_exception_ptr(std::runtime_error("refused")));
    site.w.sender->pending.pop_front();
    site.w.Frames(1);
    EXPECT_FALSE(site.entity->locked());
    // Still ripe, as before the taps: the failed request planted nothing.
    EXPECT_EQ(site.object->GetOverriddenViewState(), std::optional<std::string>("ripe"));
}

}  // namespace
}  // namespace tamrows::client::testing
