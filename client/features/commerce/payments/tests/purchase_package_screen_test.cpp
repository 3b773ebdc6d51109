#include "client/features/commerce/payments/purchase_package_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/features/commerce/payments/tests/support/package_screen_stage.h"
#include "client/features/commerce/payments/tests/support/payment_flow_world.h"
#include "client/kernel/user_global.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/economy/inventory.h"
#include "shared/profile/status_reporting.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;

// The money window over the purchase flow's world (local play's rules): two money packs, 5 cash
// for 500 coins and 12 cash for 1500, the package screen as its scene holds it, the player's cash
// and the cash confirmation's answer set by the test (the confirmation asked before every spend).
class PackageScreenTest : public ::testing::Test {
protected:
    PackageScreenTest() {
        for (int i = 0; i < 2; ++i) {
            auto pack = configs::testing::MakeItem<configs::SimplePurchase>(0x7b11 + i, "money" + std::to_string(i));
            pack->cost = {ItemStack::Cash(i == 0 ? 5 : 12)};
            pack->rewards = {ItemStack::Money(i == 0 ? 500 : 1500)};
            packs.push_back(pack);
        }
        global->moneyPackages = packs;
        // The inventory reads both energy kinds' settings when it awards.
        global->energyTypes.resize(2);
        korv::ConfigType::Of<configs::EnergyConfig>().FindField("energyType")->set(
            &global->energyTypes[1], korv::ConfigValueTraits<configs::EnergyType>::Get(configs::EnergyType::Secondary));
        w.world.configs->Reload({w.world.home, w.world.lagoon, w.pricepoints, w.purchases, global, packs[0], packs[1]});
        screen = &ReadPackageScreen(w.world.table());
        // No shortage flow of this initialisation is open (initialisation ids start at 0).
        UserGlobal::EnsureEnoughInProgress = -1;
        ShortageScreens& shortage = UserGlobal::Screens();
        shortage.cashSpendConfirmEnabled = [] { return true; };
        shortage.confirmCash = [this](std::int32_t cash) {
            asked.push_back(cash);
            return korv::Task<bool>::FromResult(confirms);
        };
    }
    ~PackageScreenTest() override {
        UserGlobal::Screens() = ShortageScreens();
        UserGlobal::EnsureEnoughInProgress = 0;
    }

    void SetCash(std::int32_t cash) {
        w.profile.inventory.CurrencyOf(configs::CurrencyType::Cash).count = cash;
        w.profile.inventory.NotifyChanges();
    }
    std::int32_t Count(configs::CurrencyType type) { return w.profile.inventory.CurrencyOf(type).count; }
    // Opens the money window and runs frames until it is fully open.
    GUIPromise<PurchasePackageScreen> OpenMoney() {
        GUIPromise<PurchasePackageScreen> promise = PurchasePackageScreen::PurchaseMoney();
        for (int i = 0; i < 60 && !screen->IsFullyOpened(); ++i) w.world.Frames(1);
        EXPECT_TRUE(screen->IsFullyOpened());
        return promise;
    }
    // Plays every pending request locally, oldest first.
    void PlayAll() {
        while (!w.world.sender->pending.empty()) w.world.PlayNextLocally();
        w.world.Frames(2);
    }
    int WindowEvents(const std::string& action, const std::string& detail) const {
        int count = 0;
        for (::tamrows::Status::SendEvent* event : w.world.Sent<::tamrows::Status::SendEvent>()) {
            count += event->action.value_or("") == action && event->detail.value_or("") == detail ? 1 : 0;
        }
        return count;
    }

    PaymentFlowWorld w;
    std::shared_ptr<configs::GlobalConfigs> global = configs::testing::MakeItem<configs::GlobalConfigs>(0x7b01, "GlobalConfigs");
    std::vector<std::shared_ptr<configs::SimplePurchase>> packs;
    PurchasePackageScreen* screen = nullptr;
    bool confirms = false;
    std::vector<std::int32_t> asked;
};

TEST_F(PackageScreenTest, TheMoneyWindowListsThePacksInOrderUnderItsHeader) {
    OpenMoney();
    const auto* header = dynamic_cast<const korv::localization::Lkey<>*>(screen->header->text().get());
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(header->SameKey(PurchasePackageScreen::NoMoney));
    const std::vector<PurchasePackageElement*> rows = screen->list.Elements();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->purchase, packs[0]);
    EXPECT_EQ(rows[1]->purchase, packs[1]);
    // Each row lists into its own copies of the reward and cost views.
    ASSERT_EQ(rows[1]->rewards.Elements().size(), 1u);
    EXPECT_EQ(rows[1]->rewards.Elements()[0]->Owner().Parent()->Parent(), &rows[1]->Owner());
    EXPECT_EQ(rows[1]->cost.Elements()[0]->Owner().Parent()->Parent(), &rows[1]->Owner());
}

// A tap asks for the cash first: a declined confirmation (or too little cash) sends nothing and
// keeps the window open; a confirmed one buys the pack and closes the window with true.
TEST_F(PackageScreenTest, ATapBuysOnlyOnceTheCashIsConfirmed) {
    struct Case {
        const char* name;
        std::int32_t cash;
        bool confirms;
        bool bought;
        std::vector<std::int32_t> asked;
    };
    const Case cases[] = {
        {"declined confirmation", 20, false, false, {5}},
        {"too little cash: the bank, no confirmation", 3, true, false, {}},
        {"confirmed", 20, true, true, {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetCash(c.cash);
        confirms = c.confirms;
        asked.clear();
        const GUIPromise<PurchasePackageScreen> promise = OpenMoney();
        const korv::Task<bool> result = PurchasePackageScreen::Result(promise);
        PlayAll();
        const std::int32_t money = Count(configs::CurrencyType::Money);
        w.world.sender->runLocally = true;
        screen->list.Elements()[0]->Owner().Get<engine::ui::Button>()->onClick.Invoke();
        w.world.Frames(30);
        w.world.sender->runLocally = false;
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(w.world.Sent<Inventory::BuyPackage>().size(), c.bought ? 1u : 0u);
        EXPECT_EQ(Count(configs::CurrencyType::Money), money + (c.bought ? 500 : 0));
        EXPECT_EQ(Count(configs::CurrencyType::Cash), c.cash - (c.bought ? 5 : 0));
        EXPECT_EQ(screen->visible(), !c.bought);
        if (c.bought) {
            ASSERT_TRUE(result.IsCompleted());
            EXPECT_TRUE(result.GetResult());
        } else {
            screen->Close();
            w.world.Frames(30);
            ASSERT_TRUE(result.IsCompleted());
            EXPECT_FALSE(result.GetResult());
        }
        w.world.sender->sent.clear();
    }
}

TEST_F(PackageScreenTest, OpeningAndClosingAreReportedOnceEachWithTheDetail) {
    OpenMoney();
    EXPECT_EQ(WindowEvents("WindowsOpened", "BankMoney"), 1);
    EXPECT_EQ(WindowEvents("WindowsClosed", "BankMoney"), 0);
    screen->Close();
    w.world.Frames(30);
    EXPECT_FALSE(screen->visible());
    EXPECT_EQ(WindowEvents("WindowsOpened", "BankMoney"), 1);
    EXPECT_EQ(WindowEvents("WindowsClosed", "BankMoney"), 1);
}

}  // namespace
}  // namespace tamrows::client::testing
