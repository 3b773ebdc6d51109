// The sample infinity offer played in the client's window over local play: once the offer
// calendar has started it, a tap on its side icon opens it (the start's rationed batch of one
// shows the starter offer, not the chain), a tap on the free gift sends
// Offers.InteractWithOffer, which the local server plays (the coins rise), and the row shifts on to
// the coin-priced entry, unlocked.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "client/app/client_app.h"
#include "client/app/tests/support/log_lines.h"
#include "client/app/tests/support/screen_window_run.h"
#include "client/app/tests/support/start_screens.h"
#include "client/features/commerce/offer_screens/infinity_offer_screen.h"
#include "client/features/commerce/offers/active_offer.h"
#include "client/features/commerce/offers/offer_system.h"
#include "client/gui/core/screen_controller.h"
#include "client/screens/home/hud/main_screen.h"
#include "client/screens/home/hud/side_bar_icon_view.h"
#include "engine/ui/pointer_data.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/live/offers/infinity_offers.h"
#include "shared/economy/inventory.h"
#include "shared/modules/commerce/offers.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {
namespace {

using testing::TopScreen;

// The sample's infinity chain, which the offer calendar starts from this second on.
constexpr korv::ItemId kSampleInfinityOffer = static_cast<korv::ItemId>(20493);
constexpr std::int64_t kAfterTheChainStarts = 1796000000;

class InfinityOfferWindowTest : public testing::ScreenWindowTest {
protected:
    InfinityOfferWindowTest() : ScreenWindowTest("infinity-offer-window") {}
};

std::shared_ptr<configs::InfinityOffers> SampleChain() {
    return configs::GameData::Get<configs::InfinityOffers>(kSampleInfinityOffer, false);
}

// The chain's record in the player's profile; null before its start.
const configs::OfferInfo* ChainRecord() {
    const auto chain = SampleChain();
    if (korv::Profile::current() == nullptr || chain == nullptr) return nullptr;
    return modules::Offers::InstanceReadonly().offers.GetOrDefault(chain).get();
}

// Some screen lock is held.
bool Locked() {
    const ScreenController* screens = ScreenController::Instance();
    return screens != nullptr && screens->locked();
}

std::int32_t Coins() { return korv::Profile::current() != nullptr ? Inventory::InstanceReadonly().money() : -1; }

// The steps, one a frame at most: tap the chain's side icon (an automatic showing of the screen
// is closed first, so that the icon opens it), tap the free gift once the screen is up, then wait
// for the shift to end on the next entry.
struct InfinityOfferSteps {
    enum class Step { Icon, Opened, Tapped, Shifted } step = Step::Icon;
    std::int32_t coinsBefore = -1, coinsAfter = -1;
    std::int32_t variantAfter = -1;
    bool nextUnlocked = false;

    bool Open() {
        MainScreen* main = MainScreen::Current();
        std::shared_ptr<OfferSystem::ActiveOffer> offer;
        OfferSystem* offers = OfferSystem::Instance();
        const auto chain = SampleChain();
        if (offers == nullptr || chain == nullptr || !offers->TryGetOffer(*chain, offer) || offer == nullptr) return false;
        SideBarIconView* icon = main != nullptr ? main->GetEventIcon(std::static_pointer_cast<ITemporaryEvent>(offer)) : nullptr;
        if (icon == nullptr || !icon->Owner().ActiveInHierarchy() || ChainRecord() == nullptr) return false;
        engine::ui::PointerData tap;
        icon->OnPointerClick(tap);
        step = Step::Opened;
        return true;
    }

    engine::core::SceneObject* Shown() {
        engine::core::SceneObject* object = TopScreen<InfinityOfferScreen>();
        if (object == nullptr) return nullptr;
        auto* screen = ScreenController::Current<InfinityOfferScreen>();
        if (step == Step::Opened) {
            InfinityOfferItemView* active = screen->GetActiveView(screen->activeOfferNo());
            if (active == nullptr || active->freeButton.Get() == nullptr || !active->freeButton->Owner().ActiveInHierarchy()) return nullptr;
            coinsBefore = Coins();
            active->freeButton->onClick.Invoke();
            step = Step::Tapped;
            return nullptr;
        }
        if (step == Step::Tapped) {
            const configs::OfferInfo* record = ChainRecord();
            if (record == nullptr || record->variant < 1 || screen->isAnimate || Locked()) return nullptr;
            variantAfter = record->variant;
            coinsAfter = Coins();
            InfinityOfferItemView* active = screen->GetActiveView(screen->activeOfferNo());
            nextUnlocked = active != nullptr && active->entry.price.exists() && active->lockIcon.Get() != nullptr &&
                           !active->lockIcon->ActiveSelf();
            step = Step::Shifted;
        }
        return step == Step::Shifted ? object : nullptr;
    }
};

// TAMROWS_OFFER_SCREENSHOTS names a folder to keep the picture of the shifted row in.
TEST_F(InfinityOfferWindowTest, TheFreeGiftGoesToTheLocalServerAndTheRowShiftsOn) {
    std::string why;
    if (!engine::window::WindowPlatform::DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
    const testing::LogLines log;
    InfinityOfferSteps steps;
    const std::filesystem::path shot = folder / "infinity_offer.png";
    // The sample's popup rationing shows one offer a batch, and the start's batch takes the
    // starter offer, first by its priority: the chain waits for the batch an hour later, so the
    // screen the test looks at is the one the side icon opens; an automatic showing would be closed.
    bool autoShown = false;
    const testing::ScreenWindowRun run = testing::RunScreenInWindow(
        folder, shot, [&] { return steps.Open(); }, [&] { return steps.Shown(); }, kAfterTheChainStarts, [&] {
            if (testing::CloseTopScreenNamed("InfinityOfferScreen")) autoShown = true;
        });
    ASSERT_EQ(run.result.exitCode, 0) << run.result.failure;
    ASSERT_NE(run.shownAt, 0u) << "the screen never came, or the shift never ended";
    EXPECT_TRUE(log.Contains("Offers.InteractWithOffer")) << "the free gift was never sent";
    EXPECT_EQ(steps.variantAfter, 1) << "the local server took the free entry";
    EXPECT_EQ(steps.coinsAfter, steps.coinsBefore + 50) << "the free coins";
    EXPECT_TRUE(steps.nextUnlocked) << "the coin-priced entry is the active one, unlocked";
    EXPECT_FALSE(autoShown) << "the start's batch of one holds the starter offer, not the chain";
    testing::ExpectScreenDrawn(run, {"Endless offer", "Locked", "Free"}, shot, "TAMROWS_OFFER_SCREENSHOTS");
}

}  // namespace
}  // namespace tamrows::client
