#include "client/features/tutorials/configs/first_order_scenario.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/features/tutorials/scenarios/tests/support/building_scenario_world.h"
#include "client/gui/components/pointer_components.h"
#include "client/screens/home/stations/orderboard_screen.h"
#include "engine/render/sprite.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/catalog/world/orderboard.h"
#include "shared/localization/static_localization.h"
#include "shared/modules/home/orderboard.h"
#include "shared/profile/rng.h"
#include "shared/runtime/request_sender.h"
#include "shared/runtime/shared_initialization.h"
#include "shared/runtime/tests/support/fake_request_sender.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;
using Result = TutorialSystem::Result;
using engine::math::Vector2;

constexpr Vector2 kCentre{960, 540};

// The board's order source: every new order asks for `next` planks.
class NextOrders final : public configs::OrderboardGenerator {
public:
    bool TryGenerateOrder(tamrows::Orderboard&, std::shared_ptr<Order>& order) const override {
        order = std::make_shared<Order>();
        order->required = {ItemStack::Item(plank.get(), next)};
        order->award = {ItemStack::Money(10)};
        return true;
    }
    std::shared_ptr<configs::ItemData> plank;
    std::int32_t next = 0;
};

// The client connection's local run as the order board meets it: the request runs on the profile
// at once (the recording sender's local mode), then the modules it changed tell their listeners,
// before the click that sent it has been handled.
class LocalRunSender final : public korv::IRequestSender {
public:
    LocalRunSender(std::shared_ptr<korv::testing::FakeRequestSender> recording,
                   std::vector<korv::ModuleBase*> changed)
        : recording_(std::move(recording)), changed_(std::move(changed)) {}
    void Call(std::shared_ptr<korv::RequestBase<void>> request) override {
        recording_->Call(std::move(request));
        for (korv::ModuleBase* module : changed_) module->NotifyChanges();
    }

private:
    std::shared_ptr<korv::testing::FakeRequestSender> recording_;
    std::vector<korv::ModuleBase*> changed_;
};

// The world with the order board (object 3, at the screen centre) whose tap opens the board
// screen: the cards of the Orderboard module (one under the other), the collect button and a close
// button. Orders are sent locally through the module's rule; the board's new orders come from
// NextOrders.
class BoardWorld : public BuildingScenarioWorld {
public:
    BoardWorld() {
        // The shortage check tells its own flow by the initialisation id.
        if (korv::SharedInitialization::initId() == 0)
            korv::SharedInitialization::DispatchInitializationEvent();
        profile.Add(board);
        profile.Add(rng);
        board.orders.emplace();
        generator->plank = plank;
        data->levelConfiguration = {{0, 2, {{generator, 99, 99}}}};
        entities.world.configs->Reload({entities.world.home, entities.world.lagoon, plank, data});
        sender->runLocally = true;
        korv::IRequestSender::SetCurrent(std::make_shared<LocalRunSender>(
            sender, std::vector<korv::ModuleBase*>{&board, &profile.inventory}));
        screen = &Screen<OrderboardScreen>("Board", [this](OrderboardScreen& s,
                                                           engine::core::SceneObject& o) {
            engine::core::SceneObject& cards = Part(o, "Cards");
            engine::core::SceneObject& card = Part(cards, "Card");
            auto& view = AddRead<OrderView>(card);
            view.backgroundImage = &Part(card, "Background").Add<engine::ui::SpriteImage>();
            view.rewards.view = &AddRead<ItemStackView>(Part(Part(card, "Rewards"), "Reward"));
            view.orderTypeBg = {SpriteField{{}, sprite}, SpriteField{{}, sprite}};
            view.textColor = {engine::math::Color{1, 1, 1, 1}, engine::math::Color{1, 1, 1, 1}};
            s.orders.view = &view;
            s.content = &Part(o, "Content", {600, 0});
            s.selectOrderMessage = &Part(o, "Hint", {600, 300});
            s.cardBackground = &Part(o, "Card background", {600, -300}).Add<engine::ui::SpriteImage>();
            s.cardBackgroundSprites = {SpriteField{{}, sprite}, SpriteField{{}, sprite}};
            s.cardBackgroundHeaderColors = {engine::math::Color{1, 1, 1, 1}, engine::math::Color{1, 1, 1, 1}};
            s.collectButton = ButtonPart(o, "Collect", {0, -400}).Get<engine::ui::Button>();
            Part(o, "Close", {800, 450}).Add<CloseScreenButton>();
        });
        orderboard = Building("Order board", 3, kCentre, [] { (void)OrderboardScreen::Show(); });
    }
    ~BoardWorld() {
        EndTutorials();
        korv::IRequestSender::SetCurrent(sender);
    }

    void Hold(std::int32_t planks) {
        profile.inventory.items.Set(plank, planks);
        profile.inventory.NotifyChanges();
    }
    std::shared_ptr<Order> Asking(std::int32_t planks) {
        auto order = std::make_shared<Order>();
        order->required = {ItemStack::Item(plank.get(), planks)};
        order->award = {ItemStack::Money(10)};
        return order;
    }
    void SetOrders(std::vector<std::shared_ptr<Order>> orders) {
        *board.orders = std::move(orders);
        board.NotifyChanges();
    }
    // The cards shown, each taking its own taps.
    std::vector<OrderView*> Cards() { return Spread(screen->orders.Elements(), "Card"); }
    std::size_t Sends() const { return entities.world.Sent<modules::Orderboard::CollectOrder>().size(); }
    engine::core::SceneObject& collect() const { return screen->collectButton->Owner(); }

    modules::Orderboard board;
    RNG rng;
    std::shared_ptr<configs::ItemData> plank = configs::testing::MakeItem<configs::ItemData>(0x7511, "plank");
    std::shared_ptr<NextOrders> generator = std::make_shared<NextOrders>();
    std::shared_ptr<configs::OrderboardData> data =
        configs::testing::MakeItem<configs::OrderboardData>(0x7512, "orderboard");
    std::shared_ptr<engine::render::Sprite> sprite = std::make_shared<engine::render::Sprite>();
    OrderboardScreen* screen = nullptr;
    configs::SceneIdRef orderboard;
};

std::shared_ptr<FirstOrderTutorial> FirstOrders(const BoardWorld& w, bool requireClose) {
    auto scenario = BuildingScenarioWorld::Scenario<FirstOrderTutorial>("FirstOrders");
    scenario->orderboard = w.orderboard;
    scenario->requireClose = requireClose;
    return scenario;
}

// "First orders: with requireClose false, the tutorial ends with the order board still open."
// The second search runs on the board as it stands after the first send: the order that replaced
// the sent one decides whether one more is sent.
TEST(FirstOrderScenario, TheFirstOrdersSendWhatThePlayerCanFulfilAndLeaveTheBoardOpen) {
    struct Case {
        const char* name;
        std::int32_t planksHeld;
        std::int32_t nextOrder;
        std::size_t sends;
    };
    const std::vector<Case> cases = {
        {"no order the player can fulfil: no send", 0, 3, 0},
        // Before the send the sent card itself (5 planks) would still qualify with the 5 left.
        {"the order replacing the sent one is beyond the player: one send", 10, 7, 1},
        {"the order replacing the sent one is within reach: a second send", 10, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardWorld w;
        w.Hold(c.planksHeld);
        w.generator->next = c.nextOrder;
        w.SetOrders({w.Asking(20), w.Asking(5)});
        const korv::Task<Result> run = w.Run(FirstOrders(w, false));
        w.TapBuilding(w.orderboard);
        w.Frames(5);
        ASSERT_TRUE(w.screen->visible()) << "the tap opened the board";
        if (c.sends > 0) {
            const std::vector<OrderView*> cards = w.Cards();
            ASSERT_EQ(w.layer->arrowTarget(), &cards[1]->Owner()) << "the first card the player can fulfil";
            w.TapUi(cards[1]->Owner());
            EXPECT_TRUE(w.screen->IsOrderSelected(cards[1]));
            ASSERT_EQ(w.layer->arrowTarget(), &w.collect());
            EXPECT_TRUE(w.layer->textActive()) << "the first order's text";
            w.TapUi(w.collect());
            EXPECT_EQ(w.Sends(), 1u);
            EXPECT_EQ(w.profile.inventory.items.GetOrDefault(w.plank), c.planksHeld - 5)
                << "sent through the module's rule";
        }
        if (c.sends > 1) {
            ASSERT_FALSE(run.IsCompleted()) << "one more order to send";
            ASSERT_EQ(w.layer->arrowTarget(), &w.collect());
            EXPECT_TRUE(w.layer->textActive()) << "the line urging one more order";
            w.TapUi(w.collect());
        }
        w.Frames(3);
        EXPECT_EQ(w.Sends(), c.sends);
        ASSERT_TRUE(run.IsCompleted());
        EXPECT_EQ(run.GetResult(), Result::Finished);
        EXPECT_TRUE(w.screen->visible()) << "the board is still open";
    }
}

// With requireClose the player closes the board at the end.
TEST(FirstOrderScenario, WithRequireCloseThePlayerClosesTheBoard) {
    BoardWorld w;
    w.SetOrders({w.Asking(20)});
    const korv::Task<Result> run = w.Run(FirstOrders(w, true));
    w.TapBuilding(w.orderboard);
    w.Frames(5);
    ASSERT_TRUE(w.screen->visible());
    ASSERT_FALSE(run.IsCompleted());
    engine::core::SceneObject* close = w.layer->arrowTarget();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->name, "Close");
    EXPECT_TRUE(w.layer->textActive());
    w.TapUi(*close);
    w.Frames(60);
    EXPECT_FALSE(w.screen->visible());
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(run.GetResult(), Result::Finished);
}

// The texts are keyed "Tutorial." + class + "." + field name; the key pass keeps the source texts.
TEST(FirstOrderScenario, TheStaticTextsAreKeyedByFieldNameOverTheirSourceTexts) {
    korv::localization::StaticLocalization::LocalizeStaticKeys(FirstOrderTutorial::KeyClass());
    struct Case {
        const korv::localization::ILkey& key;
        const std::string& placeholder;
        const char* name;
        const char* source;
    };
    const std::vector<Case> cases = {
        {FirstOrderTutorial::Text1, FirstOrderTutorial::Text1.placeholder(),
         "Tutorial.FirstOrderTutorial.Text1", "Первый заказ"},
        {FirstOrderTutorial::Text2, FirstOrderTutorial::Text2.placeholder(),
         "Tutorial.FirstOrderTutorial.Text2", "Закрыть окно"},
        {*FirstOrderTutorial::SecondOrderClickHint, FirstOrderTutorial::SecondOrderClickHint->placeholder(),
         "Tutorial.FirstOrderTutorial.SecondOrderClickHint",
         "Отправим ещё один заказ, не улетать же с одним!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.key.key(), c.name);
        EXPECT_EQ(c.placeholder, c.source);
    }
}

}  // namespace
}  // namespace tamrows::client::testing
