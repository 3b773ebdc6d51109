/*
 * Checks the flow that covers a shortage before a purchase: through a bank, a popup, an energy
 * offer or a plain refusal. The fixture swaps the screen callbacks for fakes that write a word
 * into `opened`, and installs a balance with fixed prices. A test sets the holdings with Hold,
 * calls EnsureEnough and compares the answer and the screens in the order they opened. Screens,
 * balance and the in-progress mark are process-wide, so they are set up for each test and reset
 * after it.
 */
#include "client/kernel/user_global.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client/kernel/source_tag.h"
#include "client/kernel/tests/support/inventory_fixture.h"
#include "shared/runtime/shared_initialization.h"
#include "shared/economy/economy_balance.h"

namespace tamrows::client::testing {
namespace {

using configs::EnergyType;
using configs::ItemStack;

// Normal energy: at most 20, one premium unit buys 10; 100 Money per premium unit.
class Balance final : public IEconomyBalance, public IEnergyTypeConfig {
public:
    bool GetLevelData(std::int32_t, LevelData&) const override { return false; }
    // Hands out the same object whatever energy type is asked for.
    const IEnergyTypeConfig* GetEnergyType(EnergyType) const override { return this; }
    // The same rate for every currency, web tokens included; that they still count as not buyable
    // below is therefore not decided by this rate.
    std::int32_t cashToCurrencyConversion(configs::CurrencyType) const override { return 100; }
    std::int32_t max() const override { return 20; }
    korv::Duration restoration() const override { return korv::Duration::Minutes(5); }
    EnergyType type() const override { return EnergyType::Normal; }
    const IEnergyConfig& GetEnergyConfig(bool) const override { return *this; }
    std::int32_t energyForCash() const override { return 10; }
};

// The shortage flows over fake screens that record what opened; the buy-the-missing popup answers
// with `popupAnswer`, or stays open while `popupPending` is set.
class UserGlobalTest : public InventoryTest {
protected:
    void SetUp() override {
        InventoryTest::SetUp();
        IEconomyBalance::SetCurrent(std::make_shared<Balance>());
        // An id of 0 means that the initialization event has not been sent in this process, so it
        // goes out once and not for each test.
        if (korv::SharedInitialization::initId() == 0) korv::SharedInitialization::DispatchInitializationEvent();
        UserGlobal::EnsureEnoughInProgress = 0;
        ShortageScreens& screens = UserGlobal::Screens();
        // `screens` refers to the global set, so the copy has to be taken before the fakes go in.
        saved = screens;
        // The fakes read the fixture's members when called, so a test can change `locked` or
        // `popupAnswer` after SetUp.
        screens.screenLocked = [this] { return locked; };
        screens.showBank = [this](const ISourceTag*) {
            opened.push_back("bank");
            return korv::Task<void>::Completed();
        };
        screens.showBankForItem = [this](const configs::ItemData&) { opened.push_back("bank for item"); };
        screens.showNotEnoughIngredients = [this] { opened.push_back("help"); };
        // Records how many stacks the popup is given. Cash is not among them: Money 500 with Cash
        // 2 gives "buy missing 1".
        screens.showNotEnoughResources = [this](const ISourceTag*, const std::vector<ItemStack>& others) {
            opened.push_back("buy missing " + std::to_string(others.size()));
            if (popupPending) return popupPending->GetTask();
            return korv::Task<bool>::FromResult(popupAnswer);
        };
        screens.confirmCash = [this](std::int32_t amount) {
            opened.push_back("confirm " + std::to_string(amount));
            return korv::Task<bool>::FromResult(true);
        };
        // Answers false, as if the player declined, which sends the flow on to the energy bank.
        screens.energyForCash = [this] {
            opened.push_back("energy for cash");
            return korv::Task<bool>::FromResult(false);
        };
        screens.showEnergyBank = [this](EnergyType, const ISourceTag*) {
            opened.push_back("energy bank");
            return korv::Task<void>::Completed();
        };
        screens.playCashPurchase = [this] { opened.push_back("sound"); };
        screens.cashSpendConfirmEnabled = [this] { return confirmCash; };
    }
    void TearDown() override {
        // The fakes capture this fixture, so they must not stay in the global set after it.
        UserGlobal::Screens() = saved;
        UserGlobal::EnsureEnoughInProgress = 0;
        IEconomyBalance::SetCurrent(nullptr);
        InventoryTest::TearDown();
    }
    // Sets only Money and Cash; other currencies and energy keep what the base fixture gives.
    void Hold(std::int32_t money, std::int32_t cash) {
        inventory().CurrencyOf(configs::CurrencyType::Money).count = money;
        inventory().CurrencyOf(configs::CurrencyType::Cash).count = cash;
    }

    ShortageScreens saved;
    SourceTag source{"orderboard"};
    bool locked = false;
    bool confirmCash = false;
    bool popupAnswer = true;
    // Empty lets the popup answer at once; when set, its task stays open until the test completes
    // the source.
    std::optional<korv::TaskCompletionSource<bool>> popupPending;
    std::vector<std::string> opened;
};

TEST_F(UserGlobalTest, EnsureEnoughCoversEachShortageThroughItsScreen) {
    struct Case {
        const char* name;
        std::vector<ItemStack> stacks;
        bool showHelp;
        bool locked;
        bool result;
        std::vector<std::string> opened;
    };
    // Each row starts with 100 Money and 10 Cash. Cash 3 is held, so the flow ends with the
    // purchase sound, while Cash 30 leads to the bank and false. Under a locked screen only the
    // held Money succeeds: cash is refused even though it is held, and the help still opens.
    const std::vector<Case> cases{
        {"held", {ItemStack::Money(50)}, true, false, true, {}},
        {"held cash still confirms", {ItemStack::Cash(3)}, true, false, true, {"sound"}},
        {"cash short: the bank", {ItemStack::Cash(30)}, true, false, false, {"bank"}},
        {"not buyable, no help", {ItemStack::WebTokens(5)}, false, false, false, {}},
        {"not buyable, help", {ItemStack::WebTokens(5)}, true, false, false, {"help"}},
        {"energy alone", {ItemStack::Energy(EnergyType::Normal, 50)}, true, false, false, {"energy for cash", "energy bank"}},
        {"energy and money", {ItemStack::Energy(EnergyType::Normal, 50), ItemStack::Money(500)}, true, false, true,
         {"buy missing 2"}},
        {"money and cash", {ItemStack::Money(500), ItemStack::Cash(2)}, true, false, true, {"buy missing 1", "sound"}},
        {"locked, held", {ItemStack::Money(50)}, true, true, true, {}},
        {"locked, cash", {ItemStack::Cash(3)}, true, true, false, {}},
        {"locked, energy", {ItemStack::Energy(EnergyType::Normal, 50)}, true, true, false, {}},
        {"locked, purchase", {ItemStack::Money(500)}, true, true, false, {}},
        {"locked, help still shows", {ItemStack::WebTokens(5)}, true, true, false, {"help"}},
    };
    for (const Case& c : cases) {
        // Holdings, record and log are all reset, so no row sees what an earlier one left; without
        // the log reset, one locked row would satisfy the message check of those after it.
        Hold(100, 10);
        opened.clear();
        logger->Clear();
        locked = c.locked;
        const korv::Task<bool> answer = UserGlobal::EnsureEnough(&c.stacks, &source, c.showHelp);
        // The fakes complete immediately, so an open task means the flow is waiting for something;
        // reading its result would not be valid.
        ASSERT_TRUE(answer.IsCompleted()) << c.name;
        EXPECT_EQ(answer.GetResult(), c.result) << c.name;
        EXPECT_EQ(opened, c.opened) << c.name;
        // The message is expected in every locked row, even where the answer is true.
        EXPECT_EQ(logger->Contains("EnsureEnough was called when the screen was locked!"), c.locked) << c.name;
    }
    // A null list asks for nothing, so it counts as covered.
    EXPECT_TRUE(UserGlobal::EnsureEnough(nullptr, &source, true).GetResult());
}

TEST_F(UserGlobalTest, CashConfirmationCanRefuse) {
    // 10 Cash covers the 4 asked for, so the refusal can come only from the confirmation.
    Hold(0, 10);
    confirmCash = true;
    UserGlobal::Screens().confirmCash = [this](std::int32_t amount) {
        opened.push_back("confirm " + std::to_string(amount));
        return korv::Task<bool>::FromResult(false);
    };
    EXPECT_FALSE(UserGlobal::EnsureEnough(ItemStack::Cash(4), &source, true).GetResult());
    // No "sound" follows: a refused confirmation ends the flow before the purchase sound.
    EXPECT_EQ(opened, (std::vector<std::string>{"confirm 4"}));
}

TEST_F(UserGlobalTest, ASecondCallWhileConfirmSpendIsOpenAnswersFalse) {
    Hold(0, 10);
    popupPending.emplace();
    const std::vector<ItemStack> stacks{ItemStack::Money(500)};
    const korv::Task<bool> first = UserGlobal::EnsureEnough(&stacks, &source, true);
    EXPECT_FALSE(first.IsCompleted());
    // The first flow is still waiting for its popup, so this call answers false at once and opens
    // no second one.
    const korv::Task<bool> second = UserGlobal::EnsureEnough(&stacks, &source, true);
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_FALSE(second.GetResult());
    EXPECT_EQ(opened.size(), 1u);
    // Completing the popup runs the first flow to its end before this returns, which is why the
    // next line can expect it done.
    popupPending->SetResult(true);
    ASSERT_TRUE(first.IsCompleted());
    EXPECT_TRUE(first.GetResult());
    EXPECT_EQ(UserGlobal::EnsureEnoughInProgress, 0) << "the flow's end clears the mark";
}

TEST_F(UserGlobalTest, CountsAndSufficiency) {
    Hold(100, 0);
    std::int32_t total = 0, held = 0;
    const std::vector<ItemStack> stacks{ItemStack::Money(30), ItemStack::Money(150), ItemStack::WebTokens(4)};
    UserGlobal::InventoryCount(stacks, total, held);
    // The sum of the amounts asked for: 30 + 150 + 4.
    EXPECT_EQ(total, 184);
    // Each stack is compared with the full holding, not with what earlier stacks left: 30 of 30,
    // 100 of 150 and no web tokens make 130.
    EXPECT_EQ(held, 130);
    // The explicit span picks the overload for a list; the null call below goes to a different
    // form.
    EXPECT_FALSE(UserGlobal::Enough(std::span<const ItemStack>(stacks)));
    EXPECT_TRUE(UserGlobal::Enough(nullptr));
    EXPECT_FALSE(UserGlobal::EnoughOrPurchasable(stacks)) << "web tokens have no cash price";
    // Passes with 100 Money and no Cash at all: the question is whether the shortage has a price,
    // not whether the player can pay it.
    EXPECT_TRUE(UserGlobal::EnoughOrPurchasable(std::vector<ItemStack>{ItemStack::Money(500)}));
}

}  // namespace
}  // namespace tamrows::client::testing
