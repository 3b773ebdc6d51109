/*
 * Checks the two popups shown when the player can't pay: one for a plain cost, one for a chest.
 * Each fixture builds its screen in the constructor and keeps a pointer to it. A test sets the
 * money and cash held, opens the screen, runs a few frames, then reads the lists, the price and
 * the requests recorded by the sender. Purchases stay pending until the test refuses or answers
 * them, so the state during and after a request can be checked separately.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/gui/core/screen_controller.h"
#include "client/widgets/popups/not_enough_for_chests_screen.h"
#include "client/widgets/popups/not_enough_resources_popup.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "client/widgets/cash_button.h"
#include "client/widgets/one_purchase.h"
#include "client/kernel/user_global.h"
#include "shared/configs/catalog/drop_table.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/economy/inventory.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;

std::vector<std::string> Names(const std::vector<ItemStack>& stacks) {
    std::vector<std::string> names;
    for (const ItemStack& stack : stacks) {
        // Currencies print by name and other stacks by item id, so Money(10) gives "Money 10" and
        // an experience stack of 5 gives "item 0 5". The type is tested first because each
        // accessor is read for its own kind of stack.
        names.push_back(stack.type == configs::StackType::Currency
                            ? std::string(configs::ToString(stack.currencyType())) + " " + std::to_string(stack.amount)
                            : "item " + std::to_string(static_cast<int>(stack.ItemId())) + " " +
                                  std::to_string(stack.amount));
    }
    return names;
}

class ShortagePopupTest : public PopupTest {
protected:
    ShortagePopupTest() {
        // The callback wires the list, button and price before the popup's read is finished, so
        // its creation hook finds them set.
        popup = &Screen<NotEnoughResourcesPopup>("Popup", [this](NotEnoughResourcesPopup& p, engine::core::SceneObject& o) {
            p.list.view = ListTemplate(o, "List");
            auto& button = world.gui.Object("Buy", &o).Add<CashButton>();
            button.amount = &world.gui.Object("Price", &button.Owner()).Add<LText>();
            p.buyButton = &button;
        });
        InstallShortagePopups();
    }
    // Opens the popup through the shared slot for the stacks and runs a few frames.
    korv::Task<bool> Open(std::vector<ItemStack> cost) {
        // The task is kept, not awaited: a test can see it still open while the popup shows, and
        // completed after a purchase or a close.
        auto answer = UserGlobal::Screens().showNotEnoughResources(nullptr, cost);
        world.Frames(3);
        return answer;
    }
    std::string Price() const { return popup->buyButton->amount->text()->Text().value_or(""); }

    NotEnoughResourcesPopup* popup = nullptr;
};

TEST_F(ShortagePopupTest, StacksThePlayerHasCloseThePopupAtOnceWithTrue) {
    struct Case {
        const char* name;
        std::vector<ItemStack> cost;
    };
    // Holding 20 money and 5 cash, these cover a surplus, the exact boundary (20 of 20) and an
    // empty cost, which counts as paid.
    const std::vector<Case> cases = {
        {"enough of both", {ItemStack::Money(10), ItemStack::Cash(3)}},
        {"exactly the amount", {ItemStack::Money(20)}},
        {"nothing asked", {}},
    };
    SetMoney(20);
    SetCash(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto answer = Open(c.cost);
        ASSERT_TRUE(answer.IsCompleted());
        EXPECT_TRUE(answer.GetResult());
        EXPECT_FALSE(popup->visible());
        // The sender's record builds up over the loop, so an empty one shows that no case so far
        // has sent a purchase.
        EXPECT_TRUE(sender->sent.empty());
    }
}

// The list holds the lacking stacks with their full amounts; the price is the missing part only.
TEST_F(ShortagePopupTest, ListsWhatIsLackingAndFollowsTheInventoryWhileOpen) {
    SetMoney(4);
    SetCash(1);
    // Missing are 10 - 4 = 6 money and 3 - 1 = 2 cash, priced one for one at 8. The zero web
    // tokens are never lacking, so they get no row.
    auto answer = Open({ItemStack::Money(10), ItemStack::WebTokens(0), ItemStack::Cash(3)});
    ASSERT_FALSE(answer.IsCompleted());
    EXPECT_TRUE(popup->IsFullyOpened());
    EXPECT_EQ(Names(Shown(popup->list)), (std::vector<std::string>{"Money 10", "Cash 3"}));
    EXPECT_EQ(popup->cash, 6 + 2);
    EXPECT_EQ(Price(), "8");
    // Part of the money arrives elsewhere, then all the cash: the price and the list follow.
    SetMoney(7);
    // The popup catches up during a frame, so one must run between changing the inventory and
    // reading the price: 10 - 7 = 3 money plus the same 2 cash.
    world.Frames();
    EXPECT_EQ(popup->cash, 3 + 2);
    SetCash(3);
    world.Frames();
    // Cash is now covered and its row goes, while money keeps its full 10 although just 3 are
    // missing.
    EXPECT_EQ(Names(Shown(popup->list)), (std::vector<std::string>{"Money 10"}));
    EXPECT_EQ(popup->cash, 3);
    EXPECT_EQ(Price(), "3");
    // Closing any other way answers false.
    popup->OutsideClick();
    world.Frames(3);
    // GetResult is read after this assertion, since a task still open has no result to give.
    ASSERT_TRUE(answer.IsCompleted());
    EXPECT_FALSE(answer.GetResult());
}

TEST_F(ShortagePopupTest, AFailedPurchaseReleasesTheLockAndASuccessfulOneClosesWithTrue) {
    SetMoney(4);
    SetCash(50);
    // Cash is covered (50 held, 2 asked), so the price is the 6 missing money and the request must
    // hold that one stack.
    auto answer = Open({ItemStack::Money(10), ItemStack::Cash(2)});
    ASSERT_FALSE(answer.IsCompleted());
    EXPECT_EQ(popup->cash, 6);
    // The button's click runs the purchase of the missing amount alone.
    popup->buyButton->onClick.Invoke();
    ASSERT_EQ(sender->sent.size(), 1u);
    const auto* buy = dynamic_cast<const Inventory::Buy*>(sender->sent[0].get());
    ASSERT_NE(buy, nullptr);
    ASSERT_EQ(buy->stacks.size(), 1u);
    EXPECT_TRUE(buy->stacks[0].EqualWithAmount(ItemStack::Money(6)));
    // The lock is held while the request is pending and must be gone after either outcome, or the
    // interface would stay blocked.
    EXPECT_TRUE(world.controller->locked());
    Refuse("Buy refused");
    world.Frames();
    EXPECT_FALSE(world.controller->locked());
    EXPECT_TRUE(world.Logged("Buy refused"));
    // A refusal leaves the question open: the popup stays up at the same price, and the player can
    // try again.
    EXPECT_FALSE(answer.IsCompleted());
    EXPECT_TRUE(popup->IsFullyOpened());
    EXPECT_EQ(Price(), "6");
    // Bought: the inventory change closes the popup with true without a further click.
    RunLogged(popup->BuyClick());
    // The refused request stays in the record, so the retry is the second entry.
    ASSERT_EQ(sender->sent.size(), 2u);
    // The test itself raises the money to the full 10 before answering, so the popup finds nothing
    // lacking in the frames that follow.
    SetMoney(10);
    sender->Answer(korv::SharedMessage());
    world.Frames(3);
    EXPECT_FALSE(world.controller->locked());
    ASSERT_TRUE(answer.IsCompleted());
    EXPECT_TRUE(answer.GetResult());
}

// A chest standing in for the map's chest behaviour.
class TestChest final : public IChestShortageSource {
public:
    std::vector<ItemStack> rewards() const override { return rewardStacks; }
    std::vector<ItemStack> cost() const override { return costStacks; }
    // Public so that a test can fill them before passing the chest to Show; the overrides return
    // copies.
    std::vector<ItemStack> rewardStacks, costStacks;
};

class ChestShortageTest : public PopupTest {
protected:
    ChestShortageTest() {
        screen = &Screen<NotEnoughForChestsScreen>("Chest", [this](NotEnoughForChestsScreen& s, engine::core::SceneObject& o) {
            s.rewardsList.view = ListTemplate(o, "Rewards");
            s.requirementsList.view = ListTemplate(o, "Requirements");
            auto& button = world.gui.Object("Buy", &o).Add<CashButton>();
            button.amount = &world.gui.Object("Price", &button.Owner()).Add<LText>();
            s.cashButton = &button;
        });
        table->rewards = {ItemStack::Money(7), ItemStack::Cash(1), ItemStack::WebTokens(2)};
    }
    // Declared before the configs that take it, because members are initialised in declaration
    // order. The constructor body fills in its rewards later, on the same object the chest stacks
    // point to.
    std::shared_ptr<configs::FixedChest> table = configs::testing::MakeItem<configs::FixedChest>(0x901, "table");
    configs::testing::LoadedConfigs loaded{{table}};
    NotEnoughForChestsScreen* screen = nullptr;
};

TEST_F(ChestShortageTest, PossibleRewardsUnfoldDropTablesOnceEachAndDropTheExcluded) {
    struct Case {
        const char* name;
        std::vector<ItemStack> source, exclude;
        std::vector<std::string> expected;
    };
    // In the second case Money 3 comes first, so the table's Money 7 is skipped as a duplicate and
    // the rest follow in table order. In the third, Cash(99) removes Cash 1, as exclusion matches
    // the kind and not the amount.
    const std::vector<Case> cases = {
        {"a table gives its drops", {ItemStack::Chest(table.get(), 1)}, {}, {"Money 7", "Cash 1", "WebTokens 2"}},
        {"a stack the table also gives is listed once, first amount kept",
         {ItemStack::Money(3), ItemStack::Chest(table.get(), 1)}, {}, {"Money 3", "Cash 1", "WebTokens 2"}},
        {"an excluded stack goes whatever its amount",
         {ItemStack::Chest(table.get(), 1), ItemStack::Experience(5)}, {ItemStack::Cash(99)},
         {"Money 7", "WebTokens 2", "item 0 5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The function is static and works from its arguments, so no screen has to be open.
        const auto shown = NotEnoughForChestsScreen::GetPossibleRewards(c.source, c.exclude);
        EXPECT_EQ(Names(shown), c.expected);
    }
}

TEST_F(ChestShortageTest, ThePriceIsTheShortStacksMissingAmountAloneAndBuyingCloses) {
    SetMoney(30);
    SetCash(2);
    auto chest = std::make_shared<TestChest>();
    chest->rewardStacks = {ItemStack::Chest(table.get(), 1)};
    chest->costStacks = {ItemStack::Money(10), ItemStack::Cash(5)};
    // Set before Show, so the first fill of the rewards list already leaves out the table's two
    // web tokens.
    screen->excludeRewards = {ItemStack::WebTokens(1)};
    (void)NotEnoughForChestsScreen::Show(chest);
    world.Frames(3);
    ASSERT_TRUE(screen->IsFullyOpened());
    EXPECT_EQ(Names(Shown(screen->rewardsList)), (std::vector<std::string>{"Money 7", "Cash 1"}));
    // Unlike the resources popup, this list keeps costs the player can already meet: Money 10
    // stays with 30 held.
    EXPECT_EQ(Names(Shown(screen->requirementsList)), (std::vector<std::string>{"Money 10", "Cash 5"}));
    // Each stack is compared on its own: money lacks nothing, cash lacks 5 - 2 = 3. Summing both
    // would let the 20 spare money hide the shortage.
    EXPECT_EQ(screen->cashButton->cash(), 3) << "the money held in excess lowers nothing";
    // A refused purchase keeps the screen; a granted one closes it.
    screen->cashButton->onClick.Invoke();
    ASSERT_EQ(sender->sent.size(), 1u);
    const auto* buy = dynamic_cast<const Inventory::Buy*>(sender->sent[0].get());
    ASSERT_NE(buy, nullptr);
    ASSERT_EQ(buy->stacks.size(), 1u);
    EXPECT_TRUE(buy->stacks[0].EqualWithAmount(ItemStack::Cash(3)));
    Refuse("Buy refused");
    world.Frames();
    EXPECT_FALSE(world.controller->locked());
    EXPECT_TRUE(screen->IsFullyOpened());
    // A second click can buy again because the refusal released the lock and left the screen open.
    screen->cashButton->onClick.Invoke();
    // No inventory change is set before this answer, so the screen closes on the granted purchase
    // itself.
    sender->Answer(korv::SharedMessage());
    world.Frames(3);
    EXPECT_FALSE(world.controller->locked());
    EXPECT_FALSE(screen->visible());
}

}  // namespace
}  // namespace tamrows::client::testing
