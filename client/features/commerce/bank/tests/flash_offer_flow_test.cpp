#include "client/features/commerce/offer_screens/flash_offer_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/features/commerce/bank/energy_bank_screen.h"
#include "client/features/commerce/bank/tests/support/bank_world.h"
#include "client/features/commerce/payments/shortage_offer_installation.h"
#include "client/features/commerce/payments/tests/support/package_screen_stage.h"
#include "client/kernel/user_global.h"
#include "client/widgets/widget_services.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/live/offers/other_offers.h"
#include "shared/economy/global_keys.h"
#include "shared/profile/status_reporting.h"

namespace tamrows::client::testing {
namespace {

using configs::EnergyType;

// The no-energy flow with the flash offer and package screens installed as the client installs
// them, over the bank's world: the flash offer config's purchase (20 energy at 50 % off), the
// energy bank, the flash offer screen (reward and badge) and the package screen as their scenes
// hold them, the energy-for-cash prompt declined. The player installed 100 days ago; the test
// sets the last payment and the session.
class FlashOfferFlowTest : public ::testing::Test {
protected:
    FlashOfferFlowTest() {
        FlashOfferScreen::ResetShown();
        flash->flashOfferPurchase = configs::testing::MakeComponent<configs::OfferPurchaseData>(41, "flash.energy");
        flash->flashOfferPurchase->purchaseId = "flash.energy";
        flash->flashOfferPurchase->pricepoint = w.o.flow.small;
        flash->flashOfferPurchase->discount = 50;
        flash->flashOfferPurchase->rewards = {configs::ItemStack::Energy(EnergyType::Normal, 20)};
        w.extraItems = {flash};
        w.Reload();
        engine::core::ObjectTable& table = w.o.flow.world.table();
        energyBank = &BankWorld::ReadEnergyBank(table);
        flashScreen = &ReadScreen<FlashOfferScreen>(table, "FlashOfferScreen", [&table](FlashOfferScreen& s, engine::core::SceneObject& root) {
            s.reward = &BankWorld::Object(table, "Reward", &root).Add<ItemStackView>();
            engine::core::SceneObject& badge = BankWorld::Object(table, "Badge", &root);
            s.discountDisplay = &badge.Add<OfferDiscountView>();
            s.discountDisplay->amount = &BankWorld::Label(table, "Amount", badge);
            s.discountDisplay->mode = &BankWorld::Label(table, "Mode", badge);
        });
        packageScreen = &ReadPackageScreen(table);
        InstallShortageOfferServices();
        UserGlobal::Screens().energyForCash = [] { return korv::Task<bool>::FromResult(false); };
        w.o.flow.status.created = korv::Timestamp::Now() - korv::Duration::Days(100);
    }
    ~FlashOfferFlowTest() override {
        UserGlobal::Screens() = ShortageScreens();
        CommerceServices::Reset();
        WidgetServices::Reset();
        WorldObjectServices::Reset();
        FlashOfferScreen::ResetShown();
    }

    void PaidDaysAgo(int days) {
        configs::PaymentHistoryEntry entry;
        entry.purchase = "cash.small";
        entry.time = korv::Timestamp::Now() - korv::Duration::Days(days);
        entry.price = 199;
        w.o.flow.payments.history = {entry};
    }
    // Which screen the flow opened ("flash", "energy bank", "packages" or "none"), closed again.
    std::string Flow(EnergyType type) {
        flows.push_back(EnergyBankScreen::ShowEnergyBankOrOffer(type, nullptr));
        const std::string opened = Opened();
        EXPECT_TRUE(flows.back().IsCompleted());
        return opened;
    }
    std::string Opened() {
        const std::vector<std::pair<UIScreen<>*, const char*>> screens = {
            {flashScreen, "flash"}, {energyBank, "energy bank"}, {packageScreen, "packages"}};
        std::string opened = "none";
        for (int i = 0; i < 60 && opened == "none"; ++i) {
            w.o.flow.world.Frames(1);
            for (const auto& [screen, name] : screens) {
                if (screen->IsFullyOpened()) opened = name;
            }
        }
        for (const auto& [screen, name] : screens) {
            if (screen->visible()) screen->Close();
        }
        w.o.flow.world.Frames(30);
        return opened;
    }
    static bool ShowsKey(const LText& label, const korv::localization::Lkey<>& key) {
        const auto* shown = dynamic_cast<const korv::localization::Lkey<>*>(label.text().get());
        return shown != nullptr && shown->SameKey(key);
    }
    int Events(const std::string& action, const std::string& detail) const {
        int count = 0;
        for (::tamrows::Status::SendEvent* event : w.o.flow.world.Sent<::tamrows::Status::SendEvent>()) {
            count += event->action.value_or("") == action && event->detail.value_or("") == detail ? 1 : 0;
        }
        return count;
    }

    BankWorld w;
    std::shared_ptr<configs::FlashOfferConfig> flash = configs::testing::MakeItem<configs::FlashOfferConfig>(0x7a03, "FlashOfferConfig");
    EnergyBankScreen* energyBank = nullptr;
    FlashOfferScreen* flashScreen = nullptr;
    PurchasePackageScreen* packageScreen = nullptr;
    std::vector<korv::Task<void>> flows;
};

// The flash offer shows only to a player whose last payment (or install) lies 30 days back;
// otherwise the flow goes on to the energy bank.
TEST_F(FlashOfferFlowTest, TheFlashOfferWaitsThirtyDaysAfterTheLastPayment) {
    struct Case {
        const char* name;
        int paidDaysAgo;  // -1: never paid
        int installedDaysAgo;
        const char* opened;
    };
    const Case cases[] = {
        {"paid 10 days ago", 10, 100, "energy bank"},
        {"paid 29 days ago", 29, 100, "energy bank"},
        {"paid 31 days ago", 31, 100, "flash"},
        {"never paid, installed 10 days ago", -1, 10, "energy bank"},
        {"never paid, installed 40 days ago", -1, 40, "flash"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlashOfferScreen::ResetShown();
        w.o.flow.payments.history.clear();
        if (c.paidDaysAgo >= 0) PaidDaysAgo(c.paidDaysAgo);
        w.o.flow.status.created = korv::Timestamp::Now() - korv::Duration::Days(c.installedDaysAgo);
        EXPECT_EQ(Flow(EnergyType::Normal), c.opened);
    }
}

// One showing per purchase per session: the next shortage in the session gets the energy bank, a
// new session the flash offer again. The energy look shows the discount in Discount mode.
TEST_F(FlashOfferFlowTest, TheFlashOfferShowsOncePerSession) {
    w.o.flow.status.session = 4;
    EXPECT_EQ(Flow(EnergyType::Normal), "flash");
    EXPECT_TRUE(ShowsKey(*flashScreen->discountDisplay->mode, GlobalKeys::SaleDiscount));
    EXPECT_EQ(flashScreen->offerData, flash->flashOfferPurchase);
    EXPECT_EQ(Flow(EnergyType::Normal), "energy bank");
    w.o.flow.status.session = 5;
    EXPECT_EQ(Flow(EnergyType::Normal), "flash");
    EXPECT_EQ(Events("WindowsOpened", "FlashOffer"), 2);
    EXPECT_EQ(Events("WindowsClosed", "FlashOffer"), 2);
    for (::tamrows::Status::SendEvent* event : w.o.flow.world.Sent<::tamrows::Status::SendEvent>()) {
        if (event->detail.value_or("") == "FlashOffer") {
            EXPECT_EQ(event->packageId.value_or(""), "flash.energy");
        }
    }
}

// The secondary energy never tries the flash offer (even for a player it would show to) and has
// no energy bank: its package screen opens.
TEST_F(FlashOfferFlowTest, TheSecondaryEnergyOpensThePackageScreen) {
    EXPECT_EQ(Flow(EnergyType::Secondary), "packages");
    EXPECT_EQ(Events("WindowsOpened", "BankAlternativeEnergy"), 1);
    EXPECT_EQ(Events("WindowsClosed", "BankAlternativeEnergy"), 1);
    EXPECT_EQ(Events("WindowsOpened", "FlashOffer"), 0);
    EXPECT_EQ(Flow(EnergyType::Normal), "flash") << "the flash offer was not spent";
}

// A chest short of its cost shows its flash offer whatever the time since the last payment, with
// the discount as a value.
TEST_F(FlashOfferFlowTest, AChestShowsItsFlashOfferDespiteARecentPayment) {
    PaidDaysAgo(2);
    EXPECT_TRUE(WorldObjectServices::Current().tryShowFlashOffer(flash->flashOfferPurchase));
    EXPECT_EQ(Opened(), "flash");
    EXPECT_EQ(flashScreen->discountDisplay->amount->text()->Text().value_or(""), "200");
    EXPECT_TRUE(ShowsKey(*flashScreen->discountDisplay->mode, GlobalKeys::ValueDiscount));
    EXPECT_FALSE(WorldObjectServices::Current().tryShowFlashOffer(flash->flashOfferPurchase)) << "once per session";
}

}  // namespace
}  // namespace tamrows::client::testing
