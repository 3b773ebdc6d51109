/*
 * Sets up the world in which order board tutorials are tested: a plank item, an order generator,
 * the board screen and a building that opens it. Requests go through LocalRunSender, which passes
 * them to the recording sender and then notifies the board and the inventory, so a click's effects
 * are visible before its handler returns. Tests change the state through Hold and SetOrders, which
 * notify listeners in the same way, and count collected orders with Sends.
 */
#include "client/features/tutorials/scenarios/tests/support/board_world.h"

#include <utility>

#include "client/gui/components/pointer_components.h"
#include "client/widgets/tests/support/read_component.h"
#include "shared/runtime/request_sender.h"
#include "shared/runtime/shared_initialization.h"
#include "shared/runtime/tests/support/fake_request_sender.h"

namespace tamrows::client::testing {

namespace {

using configs::ItemStack;

// The client connection's local run as the order board meets it: the request runs on the profile
// at once (the recording sender's local mode), then the modules it changed tell their listeners,
// before the click that sent it has been handled.
class LocalRunSender final : public korv::IRequestSender {
public:
    LocalRunSender(std::shared_ptr<korv::testing::FakeRequestSender> recording, std::vector<korv::ModuleBase*> changed)
        : recording_(std::move(recording)), changed_(std::move(changed)) {}
    // The order matters: listeners told before the recording sender has run the request would read
    // the old orders and items.
    void Call(std::shared_ptr<korv::RequestBase<void>> request) override {
        recording_->Call(std::move(request));
        for (korv::ModuleBase* module : changed_) module->NotifyChanges();
    }

private:
    std::shared_ptr<korv::testing::FakeRequestSender> recording_;
    // Not owned. The modules must outlive this sender's time as the current one, which is why
    // BoardWorld's destructor replaces it.
    std::vector<korv::ModuleBase*> changed_;
};

}  // namespace

// Never declines. Each call makes a separate order for `next` planks, read at the time of the
// call, so changing `next` affects only later orders.
bool NextOrders::TryGenerateOrder(tamrows::Orderboard&, std::shared_ptr<Order>& order) const {
    order = std::make_shared<Order>();
    order->required = {ItemStack::Item(plank.get(), next)};
    order->award = {ItemStack::Money(10)};
    return true;
}

BoardWorld::BoardWorld() {
    // The shortage check tells its own flow by the initialisation id.
    if (korv::SharedInitialization::initId() == 0) korv::SharedInitialization::DispatchInitializationEvent();
    profile.Add(board);
    profile.Add(rng);
    // The list has to exist from here on, because SetOrders assigns through it without checking.
    board.orders.emplace();
    // Must be set before an order is generated, since TryGenerateOrder takes its required item
    // from this field.
    generator->plank = plank;
    data->levelConfiguration = {{0, 2, {{generator, 99, 99}}}};
    entities.world.configs->Reload({entities.world.home, entities.world.lagoon, plank, data});
    sender->runLocally = true;
    // Wraps `sender` instead of replacing it, so requests are still recorded there.
    korv::IRequestSender::SetCurrent(
        std::make_shared<LocalRunSender>(sender, std::vector<korv::ModuleBase*>{&board, &profile.inventory}));
    screen = &Screen<OrderboardScreen>("Board", [this](OrderboardScreen& s, engine::core::SceneObject& o) {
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
    orderboard = Building("Order board", 3, {960, 540}, [] { (void)OrderboardScreen::Show(); });
}

// Tutorials end first, while requests can still run as they did in the test. Then the plain sender
// is put back, so that the global one no longer points at the board and inventory about to be
// destroyed.
BoardWorld::~BoardWorld() {
    EndTutorials();
    korv::IRequestSender::SetCurrent(sender);
}

// Sets the total rather than adding to it: Hold(5) followed by Hold(2) leaves 2 planks.
void BoardWorld::Hold(std::int32_t planks) {
    profile.inventory.items.Set(plank, planks);
    profile.inventory.NotifyChanges();
}

// Only builds the order; it reaches the board when passed to SetOrders.
std::shared_ptr<Order> BoardWorld::Asking(std::int32_t planks) {
    auto order = std::make_shared<Order>();
    order->required = {ItemStack::Item(plank.get(), planks)};
    order->award = {ItemStack::Money(10)};
    return order;
}

// Replaces the whole list, so orders left out of the argument disappear from the board.
void BoardWorld::SetOrders(std::vector<std::shared_ptr<Order>> orders) {
    *board.orders = std::move(orders);
    board.NotifyChanges();
}

std::size_t BoardWorld::Sends() const { return entities.world.Sent<modules::Orderboard::CollectOrder>().size(); }

}  // namespace tamrows::client::testing
