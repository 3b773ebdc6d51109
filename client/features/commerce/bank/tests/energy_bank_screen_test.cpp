#include "client/features/commerce/bank/energy_bank_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/features/commerce/bank/tests/support/bank_world.h"
#include "client/kernel/user_global.h"
#include "shared/configs/live/offers/other_offers.h"

namespace tamrows::client::testing {
namespace {

using configs::EnergyType;

// The no-energy flow over the bank's world: the energy bank as its scene holds it, the flash
// offer config with its purchase, the energy-for-cash prompt, the flash offer and the package
// screen recorded with the answers the test scripts, the offer screens recorded, and the two
// monetised simple offers selling an energy pack when the test starts them.
class NoEnergyTest : public ::testing::Test {
protected:
    NoEnergyTest() {
        flash->flashOfferPurchase = configs::testing::MakeComponent<configs::OfferPurchaseData>(31, "flash.energy");
        energyPack = configs::testing::MakeComponent<configs::OfferPurchaseData>(32, "offer.energy");
        energyPack->rewards = {configs::ItemStack::Energy(EnergyType::Normal, 20)};
        w.extraItems = {flash};
        w.Reload();
        energyBank = &BankWorld::ReadEnergyBank(w.o.flow.world.table());

        UserGlobal::Screens().energyForCash = [this] {
            steps.push_back("energy for cash");
            return korv::Task<bool>::FromResult(energyBought);
        };
        CommerceServices& commerce = CommerceServices::Current();
        commerce.tryShowFlashOfferScreen = [this](std::shared_ptr<configs::OfferPurchaseData> purchase,
                                                  configs::DiscountDisplayMode mode, bool ignoreDelay) {
            steps.push_back("flash " + (purchase ? purchase->assetName : std::string("none")));
            EXPECT_EQ(mode, configs::DiscountDisplayMode::Discount);
            EXPECT_FALSE(ignoreDelay);
            return flashShows;
        };
        commerce.purchaseEnergy = [this](EnergyType type) {
            steps.push_back("package screen " + std::to_string(static_cast<int>(type)));
            return korv::Task<void>::Completed();
        };
        // Every row records the offer it would open and opens nothing.
        for (std::size_t row = 0; row < OfferScreenFactory::kRowCount; ++row) {
            OfferScreenFactory::Register(static_cast<OfferScreenFactory::Row>(row),
                                         [this](const OfferScreenFactory::OfferPtr& offer) -> std::shared_ptr<IGuiPromise> {
                                             steps.push_back("offer " + offer->assetName);
                                             return nullptr;
                                         });
        }
        for (Trigger trigger : {Trigger::EnergyOffersShow, Trigger::EnergyBankScreenClose}) {
            TriggerSystem::Instance()->AddTriggerListener(trigger, Action([this, trigger] {
                steps.push_back(trigger == Trigger::EnergyOffersShow ? "trigger offers shown" : "trigger bank closed");
            }));
        }
    }
    ~NoEnergyTest() override {
        UserGlobal::Screens() = ShortageScreens();
        CommerceServices::Reset();
    }

    // Starts both offers as Active with their ends `simpleIn` and `otherIn` seconds ahead (0: not
    // started), each selling the energy pack.
    void StartOffers(int simpleIn, int otherIn) {
        if (!storeReady) w.o.StoreReady();
        storeReady = true;
        w.o.offers.offers.Clear();
        w.o.Start();
        const std::vector<const IPurchaseData*> sold = {energyPack.get()};
        if (simpleIn > 0) w.o.Record(w.o.simple, configs::OfferState::Active, w.o.In(simpleIn))->purchases = sold;
        if (otherIn > 0) w.o.Record(w.o.other, configs::OfferState::Active, w.o.In(otherIn))->purchases = sold;
        w.o.Changed();
        w.o.flow.world.Frames(2);
    }
    // Runs the flow for the type and the frames after it; what it did, in order.
    std::vector<std::string> Flow(EnergyType type) {
        steps.clear();
        const korv::Task<void> flow = EnergyBankScreen::ShowEnergyBankOrOffer(type, nullptr);
        for (int i = 0; i < 30 && !energyBank->IsFullyOpened() && !flow.IsCompleted(); ++i) w.o.flow.world.Frames(1);
        if (energyBank->IsFullyOpened()) {
            steps.push_back("energy bank");
            energyBank->Close();
        }
        w.o.flow.world.Frames(30);
        EXPECT_TRUE(flow.IsCompleted());
        return steps;
    }

    BankWorld w;
    std::shared_ptr<configs::FlashOfferConfig> flash = configs::testing::MakeItem<configs::FlashOfferConfig>(0x7a03, "FlashOfferConfig");
    std::shared_ptr<configs::OfferPurchaseData> energyPack;
    EnergyBankScreen* energyBank = nullptr;
    bool energyBought = false;
    bool flashShows = false;
    bool storeReady = false;
    std::vector<std::string> steps;
};

using Steps = std::vector<std::string>;

// Energy for cash first; then the flash offer (main energy only); then the running offer that
// ends first (ties: the earlier in the list); then the bank, whose closing raises both triggers.
// The secondary energy has no flash offer and no bank: its package screen opens.
TEST_F(NoEnergyTest, TheFlowTriesEachSourceInItsOrder) {
    struct Case {
        const char* name;
        bool bought, flash;
        int simpleIn, otherIn;
        EnergyType type;
        Steps expected;
    };
    const Case cases[] = {
        {"energy bought for cash", true, true, 100, 50, EnergyType::Normal, {"energy for cash"}},
        {"the flash offer", false, true, 100, 50, EnergyType::Normal, {"energy for cash", "flash flash.energy"}},
        {"the offer ending first", false, false, 100, 50, EnergyType::Normal,
         {"energy for cash", "flash flash.energy", "offer Other", "trigger offers shown"}},
        {"equal ends: the earlier offer", false, false, 80, 80, EnergyType::Normal,
         {"energy for cash", "flash flash.energy", "offer Simple", "trigger offers shown"}},
        // The bank here has no fade, so it is gone within its Close, which resumes the flow before
        // the closing's own trigger.
        {"no offer: the bank", false, false, 0, 0, EnergyType::Normal,
         {"energy for cash", "flash flash.energy", "energy bank", "trigger offers shown", "trigger bank closed"}},
        {"secondary energy: no flash, the package screen", false, true, 0, 0, EnergyType::Secondary,
         {"energy for cash", "package screen 1", "trigger offers shown"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        energyBought = c.bought;
        flashShows = c.flash;
        StartOffers(c.simpleIn, c.otherIn);
        EXPECT_EQ(Flow(c.type), c.expected);
    }
}

TEST_F(NoEnergyTest, TheEnergyBankOpensCompactAndReportsItsName) {
    (void)EnergyBankScreen::Show(EnergyType::Normal, nullptr);
    for (int i = 0; i < 60 && !energyBank->IsFullyOpened(); ++i) w.o.flow.world.Frames(1);
    ASSERT_TRUE(energyBank->IsFullyOpened());
    EXPECT_TRUE(energyBank->compact);
    int opened = 0;
    for (Status::SendEvent* event : w.o.flow.world.Sent<Status::SendEvent>()) {
        opened += event->action.value_or("") == "WindowsOpened" && event->detail.value_or("") == "EnergyBankScreen" ? 1 : 0;
    }
    EXPECT_EQ(opened, 1);
}

}  // namespace
}  // namespace tamrows::client::testing
