#include "client/features/tutorials/scenarios/events/mountain_of_gifts_tutorial.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/features/expeditions/behaviours/expedition_mountain_of_gifts_behaviour.h"
#include "client/features/expeditions/map_objects/mountain_of_gifts_behaviour.h"
#include "client/features/expeditions/map_objects/mountain_of_gifts_screen.h"
#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/features/tutorials/scenarios/tests/support/building_scenario_world.h"
#include "client/gui/core/auto_screens.h"
#include "client/kernel/connection.h"
#include "client/kernel/tests/support/recording_transport.h"
#include "client/kernel/user_global.h"
#include "client/kernel/utils.h"
#include "client/widgets/tests/support/read_component.h"
#include "engine/physics/shapes.h"
#include "engine/ui/controls.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"
#include "shared/profile/status_reporting.h"

namespace tamrows::client::testing {
namespace {

using configs::ENodeMountainOfGifts;
using configs::ItemStack;
using Result = TutorialSystem::Result;

constexpr std::int32_t kFirstPrice = 2;

// A live client connection on a recording transport, made before the world so that the world's
// profile and request sender are the ones in use; its queue is the test's.
struct LiveConnection {
    LiveConnection() : connection(Connection::Start(std::make_shared<RecordingTransport>()).GetResult()) {}
    ~LiveConnection() { Connection::ResetInstance(); }
    std::shared_ptr<Connection> connection;
};

// The tutorial world with a one-step mountain of gifts (price: two coins, which no guidance hint
// points at) on the lagoon's object 3 at the screen centre, its node behaviour bound at the
// bottom of the climb and the mountain's screen (the step's upgrade button, the rules button); the
// purchases go to the world's recording sender.
class MountainTutorialWorld : public LiveConnection, public BuildingScenarioWorld {
public:
    MountainTutorialWorld() : node(configs::testing::MakeNode<ENodeMountainOfGifts>(1, "mountain")) {
        AutoScreens::ResetAll();
        Utils::ResetRequestedFlags();
        UserGlobal::EnsureEnoughInProgress = -1;
        ENodeMountainOfGifts::Step step;
        step.stateView = "view 0";
        step.price = std::vector<ItemStack>{ItemStack::Money(kFirstPrice)};
        step.instantReward = ItemStack::Cash(5);
        step.completeReward = {ItemStack::Cash(100)};
        node->steps = {step};
        node->competeIcon = std::make_shared<Icon>();
        node->sceneRef = configs::SceneIdRef(entities.world.lagoon, 3);
        NodeWorld::Run({node});
        screen = &Screen<MountainOfGiftsScreen>("MountainOfGiftsScreen", [this](MountainOfGiftsScreen& s, engine::core::SceneObject& o) {
            s.timer = &Part(o, "Timer", {0, 450}).Add<LText>();
            engine::core::SceneObject& row = Part(Part(o, "Steps", {0, 0}), "Step");
            auto& element = AddRead<MountainOfGiftsElementView>(row);
            engine::core::SceneObject& price = Part(Part(row, "Prices", {0, 200}), "Price");
            auto& priceView = AddRead<ItemStackView>(price);
            priceView.count = &Part(price, "Count").Add<LText>();
            element.priceTemplate = &priceView;
            element.instantRewardAmount = &Part(row, "Instant", {300, 0}).Add<LText>();
            element.stageText = &Part(row, "Stage", {-300, 0}).Add<LText>();
            element.doneState = &Part(row, "Done", {-300, 200});
            element.activeState = &Part(row, "Active", {-300, 200});
            element.lockState = &Part(row, "Locked", {-300, 200});
            element.upgradeButton = &ButtonPart(row, "Upgrade", {0, -300});
            s.list.view = &element;
            s.helpButton = &ButtonPart(o, "Help", {800, 450});
        });
        pile = &CentreEntity("Pile");
        bound = std::make_shared<ExpeditionMountainOfGiftsBehaviour>(node);
        bound->SceneChanged(*entities.scene);
        auto record = std::make_shared<configs::ExpeditionNodeProgress>(Record(*node));
        record->p = 0;
        NodeWorld::running->progress.Set(node->fileId, record);
        bound->UpdateProgress(record);
        Frames(2);
    }
    ~MountainTutorialWorld() {
        EndTutorials();
        AutoScreens::ResetAll();
        UserGlobal::EnsureEnoughInProgress = 0;
    }

    void SetMoney(std::int32_t count) {
        profile.inventory.CurrencyOf(configs::CurrencyType::Money).count = count;
        profile.inventory.NotifyChanges();
    }
    MountainOfGiftsScreen* Open() const { return entities.screens->GetTopScreen<MountainOfGiftsScreen>(); }
    engine::core::SceneObject* Upgrade() const {
        const std::vector<MountainOfGiftsElementView*> views = screen->list.Elements();
        return views.empty() ? nullptr : views.front()->upgradeButton.Get();
    }

    std::shared_ptr<ENodeMountainOfGifts> node;
    MountainOfGiftsScreen* screen = nullptr;
    EntityController* pile = nullptr;
    std::shared_ptr<ExpeditionMountainOfGiftsBehaviour> bound;
};

// "A player who already holds the first price's items and has no pointing target for them: the
// tutorial starts at the mountain and ends with the forced upgrade." "The tutorial ends only when
// the connection's request queue is empty after the forced upgrade." Without the price in hand
// the tutorial ends after the rules pointer.
TEST(MountainOfGiftsTutorial, StartsAtTheMountainAndEndsWithTheForcedUpgradeOnceTheRequestsAreAnswered) {
    struct Case {
        const char* name;
        std::int32_t money;
        bool upgrade;
    };
    const std::vector<Case> cases = {
        {"the first price in hand: the forced upgrade", kFirstPrice, true},
        {"short of the first price: no upgrade", kFirstPrice - 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MountainTutorialWorld w;
        w.SetMoney(c.money);
        // The mountain's spawn queued the tutorial, which the popup queue shows at once.
        const auto* popup = dynamic_cast<MountainOfGiftsTutorial*>(AutoScreens::activeScreen.get());
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->screenPriority(), 20);
        w.Frames(30);
        ASSERT_TRUE(w.layer->active());
        ASSERT_NE(w.layer->arrowTarget(), nullptr);
        EXPECT_TRUE(w.Blinking(*w.pile)) << "the tutorial starts at the mountain";
        w.TapBuilding(w.node->sceneRef);
        w.Frames(10);
        ASSERT_EQ(w.Open(), w.screen) << "the tap opened the mountain's screen";
        EXPECT_TRUE(w.layer->textActive()) << "the first help text";
        w.TapUi(w.Part(w.screen->Owner(), "Empty", {-800, -450}));
        ASSERT_EQ(w.layer->arrowTarget(), w.screen->helpButton.Get()) << "the second help text points at the rules";
        w.TapUi(w.Part(w.screen->Owner(), "Empty 2", {-800, -300}));
        if (!c.upgrade) {
            w.Frames(2);
            EXPECT_FALSE(w.layer->active()) << "ended after the rules pointer";
            EXPECT_EQ(w.Sent<modules::Expedition::CompleteNode>().size(), 0u);
            continue;
        }
        ASSERT_NE(w.Upgrade(), nullptr);
        EXPECT_TRUE(w.Upgrade()->ActiveInHierarchy());
        EXPECT_TRUE(w.layer->active());
        ASSERT_EQ(w.layer->arrowTarget(), w.Upgrade());
        // A request still waits in the connection's queue when the upgrade is clicked.
        w.connection->requestsQueue.push_back(std::make_shared<Status::SendEvent>());
        w.TapUi(*w.Upgrade());
        w.Frames(30);
        EXPECT_EQ(w.Sent<modules::Expedition::CompleteNode>().size(), 1u) << "the upgrade bought the step";
        EXPECT_TRUE(w.layer->active()) << "a request is still queued";
        w.connection->requestsQueue.clear();
        w.connection->NextRequest();
        w.Frames(2);
        EXPECT_FALSE(w.layer->active());
    }
}

}  // namespace
}  // namespace tamrows::client::testing
