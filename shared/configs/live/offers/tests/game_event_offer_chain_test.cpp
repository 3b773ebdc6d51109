#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "shared/configs/live/abtests/ab_test_actions.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/configs/live/events/tests/support/event_world.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/tests/support/expedition_stand_in.h"
#include "shared/configs/live/offers/offer_chain.h"
#include "shared/framework/serialization/serialization.h"

namespace tamrows::configs {
namespace {

using korv::Duration;
using korv::Timestamp;
using testing::EmptySaleOffer;
using testing::ExpeditionStandIn;
using testing::MakeChainStep;
using testing::MakeComponent;
using testing::MakeEvent;
using testing::MakeFixedTest;
using testing::MakeItem;

constexpr std::int32_t kDay = 86400;

// The "Expedition" stand-in joins the registered modules before the world's profile makes them.
bool RegisterExpeditionStandIn() {
    static const bool registered = [] {
        testing::RegisterSharedLogicOnce();
        korv::ModuleBase::Register<ExpeditionStandIn>();
        return true;
    }();
    return registered;
}

class GameEventOfferChainTest : public ::testing::Test {
protected:
    // An event of ten days from now with the chain component: step A (delay 0) -> B (delay 2
    // hours) after a purchase; the initial step comes from a segmentation no player matches.
    GameEventOfferChainTest() {
        graph->states = {MakeChainStep("A", offerA, Duration(), "B"), MakeChainStep("B", offerB, Duration::Hours(2))};
        graph->initialStates = {"A"};
        graph->segmentation = std::make_shared<OfferSegmentation>();
        component->chain = graph;
        component->minOfferTime = Duration::Hours(1);
        component->progressionNodes = {gate};
        calendar->endDate = world.now + Duration::Days(10);
        expedition->elements = {gate};
    }
    void Load(std::vector<std::shared_ptr<korv::GameItemBase>> extra = {}) {
        std::vector<std::shared_ptr<korv::GameItemBase>> items{event, graph, offerA, offerB, expedition};
        items.insert(items.end(), extra.begin(), extra.end());
        configs.Reload(items);
        System<ABTestsData>::CreateSystem();
    }
    GameEventProgress& StartEvent() { return world.events.Start(*calendar); }
    GameEventOfferChainProgress* Storage() {
        GameEventOfferChainProgress* storage = nullptr;
        component->TryGetProgress(storage);
        return storage;
    }
    void Interact() { component->Interact(InteractWithComponent{}); }
    OfferInfo* RecordOf(const OfferBase& offer) { return world.offers().GetRecord(offer); }
    void CompleteGate() { world.GetModule<ExpeditionStandIn>(false).Start(*expedition).completed.Set(gate->fileId, true); }

    bool registered = RegisterExpeditionStandIn();
    testing::LoadedConfigs configs{{}};
    testing::EventWorld world{Timestamp(100 * kDay)};
    std::shared_ptr<OfferChainConfig> graph = MakeItem<OfferChainConfig>(0x101, "graph");
    std::shared_ptr<EmptySaleOffer> offerA = MakeItem<EmptySaleOffer>(0x102, "a");
    std::shared_ptr<EmptySaleOffer> offerB = MakeItem<EmptySaleOffer>(0x103, "b");
    std::shared_ptr<CalendarGameEventStartup> calendar = MakeComponent<CalendarGameEventStartup>(1, "calendar");
    std::shared_ptr<GameEventOfferChain> component = MakeComponent<GameEventOfferChain>(2, "chain");
    std::shared_ptr<GameEventData> event = MakeEvent(0x100, {calendar, component}, "spring");
    std::shared_ptr<ExpeditionNode> gate = MakeComponent<ExpeditionNode>(7, "gate");
    std::shared_ptr<ExpeditionData> expedition = MakeItem<ExpeditionData>(0x104, "expedition");
};

// The start of the run enters the initial step in the component's storage; a step that would
// outlast the run is cut to end with it, and with less than minOfferTime left the chain finishes.
TEST_F(GameEventOfferChainTest, StepsEndWithTheRunAndNeedMinOfferTime) {
    struct Case {
        const char* what;
        Duration left;
        std::optional<Duration> lasts;  // none: the chain finishes
    };
    const Case cases[] = {
        {"a whole step", Duration::Days(1), Duration::Hours(12)},
        {"cut to the run's end", Duration::Hours(5), Duration::Hours(5)},
        {"exactly minOfferTime", Duration::Hours(1), Duration::Hours(1)},
        {"less than minOfferTime", Duration::Minutes(59), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calendar->endDate = world.now + c.left;
        Load();
        world.offers().records.clear();
        StartEvent();
        ASSERT_NE(Storage(), nullptr);
        EXPECT_EQ(Storage()->stateId, 0);
        EXPECT_EQ(Storage()->startTimer, world.now);
        Interact();
        const OfferInfo* a = RecordOf(*offerA);
        if (c.lasts) {
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->ends, world.now + *c.lasts);
            EXPECT_EQ(a->starter, graph);
            EXPECT_TRUE(Storage()->startTimer.IsNull());
        } else {
            EXPECT_EQ(a, nullptr);
            EXPECT_EQ(Storage()->stateId, -1);
            EXPECT_TRUE(Storage()->startTimer.IsNull());
        }
    }
}

// A step of progression p waits for entry p - 1 of progressionNodes (clamped) and keeps its start
// time while it waits; progression 0 needs no node.
TEST_F(GameEventOfferChainTest, StepWaitsForItsProgressionNode) {
    struct Case {
        std::int32_t progression;
        bool gateCompleted;
        bool starts;
    };
    const Case cases[] = {{0, false, true}, {1, false, false}, {3, false, false}, {1, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "progression " << c.progression << (c.gateCompleted ? " gate done" : ""));
        graph->states[0].progression = c.progression;
        Load();
        world.offers().records.clear();
        world.GetModule<ExpeditionStandIn>(false).running.clear();
        if (c.gateCompleted) CompleteGate();
        StartEvent();
        const Timestamp entered = world.now;
        world.now = world.now + Duration::Minutes(10);
        Interact();
        EXPECT_EQ(RecordOf(*offerA) != nullptr, c.starts);
        EXPECT_EQ(Storage()->startTimer, c.starts ? Timestamp::Null : entered);
        if (c.starts) continue;
        CompleteGate();
        Interact();
        EXPECT_NE(RecordOf(*offerA), nullptr) << "starts once the node is completed";
    }
}

// The completion of the step's offer, handed to the running event's listeners, moves the chain
// to the next step; the replacement A/B action targeting the component replaces the graph.
TEST_F(GameEventOfferChainTest, CompletionMovesTheChainAndTheTargetedActionReplacesIt) {
    auto other = MakeItem<OfferChainConfig>(0x105, "other");
    other->states = {MakeChainStep("B", offerB, Duration::Hours(3))};
    other->initialStates = {"B"};
    other->segmentation = std::make_shared<OfferSegmentation>();
    auto action = MakeComponent<ABTestActionReplaceOfferChain>(1, "replace");
    action->gameEvent = component;
    action->config = other;

    Load({other});
    GameEventProgress& record = StartEvent();
    Interact();
    OfferInfo* a = RecordOf(*offerA);
    ASSERT_NE(a, nullptr);
    offerA->OnPurchase(*a, *MakeComponent<OfferPurchaseData>(1, "package"));
    bool changed = false;
    DeliverToGameEvent(*event, record, world.offers().completions.back(), changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(Storage()->stateId, 1);
    EXPECT_EQ(Storage()->startTimer, world.now + Duration::Hours(2));

    Load({other, MakeFixedTest<ABTestDummy>(0x300, 1, {action})});
    EXPECT_EQ(component->GetChain(), other.get());
    world.events.records.clear();
    StartEvent();
    EXPECT_EQ(Storage()->stateId, 0);
    EXPECT_EQ(Storage()->startTimer, world.now + Duration::Hours(3));
}

// Without a record of the event the chain stops; the storage is written in the record's slot
// under its field names.
TEST_F(GameEventOfferChainTest, NoRecordStopsAndTheStorageIsStoredByType) {
    Load();
    Duration duration = Duration::Hours(12);
    EXPECT_EQ(component->CheckStart(nullptr, world.now, duration, 0), OfferChainCheckResult::StopChain);
    EXPECT_EQ(component->AsOfferChainProgress().stateId, 0) << "zeros without a storage";

    GameEventProgress& record = StartEvent();
    Storage()->startTimer = Timestamp(12345);
    Storage()->stateId = 4;
    const std::string json = korv::Serialization::ToJsonString(record);
    EXPECT_NE(json.find("startTimer"), std::string::npos) << json;
    EXPECT_NE(json.find("12345"), std::string::npos) << json;
    EXPECT_NE(json.find("stateId"), std::string::npos) << json;
}

}  // namespace
}  // namespace tamrows::configs
