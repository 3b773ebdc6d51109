// The sample disco board played in the client's window over local play: once the offer calendar
// has started it, a tap on its side icon opens the board, a tap on the free roll sends
// Offers.InteractWithOffer, which the local server plays (one prize won), the light runs to the
// prize and the reward screen shows it under "Disco winnings!"; closed, the board marks the prize
// won and offers the next roll for coins.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "client/app/client_app.h"
#include "client/app/tests/support/log_lines.h"
#include "client/app/tests/support/screen_window_run.h"
#include "client/app/tests/support/start_screens.h"
#include "client/features/commerce/offer_screens/disco_offer_screen.h"
#include "client/features/commerce/offers/active_offer.h"
#include "client/features/commerce/offers/offer_system.h"
#include "client/gui/core/screen_controller.h"
#include "client/screens/home/hud/main_screen.h"
#include "client/screens/home/hud/side_bar_icon_view.h"
#include "engine/ui/pointer_data.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/live/offers/disco_offer.h"
#include "shared/modules/commerce/offers.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {
namespace {

using testing::TopScreen;

// The sample's disco board, which the offer calendar starts from 1797000000 on.
constexpr korv::ItemId kSampleDiscoOffer = static_cast<korv::ItemId>(21400);
constexpr std::int64_t kAfterTheBoardStarts = 1797100000;

class DiscoOfferWindowTest : public testing::ScreenWindowTest {
protected:
    DiscoOfferWindowTest() : ScreenWindowTest("disco-offer-window") {}
};

std::shared_ptr<configs::DiscoOffer> SampleBoard() { return configs::GameData::Get<configs::DiscoOffer>(kSampleDiscoOffer, false); }

// The board's record in the player's profile; null before its start.
const configs::OfferInfo* BoardRecord() {
    const auto board = SampleBoard();
    if (korv::Profile::current() == nullptr || board == nullptr) return nullptr;
    return modules::Offers::InstanceReadonly().offers.GetOrDefault(board).get();
}

bool Locked() {
    const ScreenController* screens = ScreenController::Instance();
    return screens != nullptr && screens->locked();
}

// The steps, one a frame at most: tap the board's side icon, tap the free roll once the board is
// up, close the reward screen of the spin, then wait for the board's redraw.
struct DiscoOfferSteps {
    enum class Step { Icon, Opened, Rolled, Redrawn } step = Step::Icon;
    std::int32_t variantAfter = -1;
    bool rewardShown = false;
    bool wonCellMarked = false;
    bool paidRollOffered = false;

    bool Open() {
        MainScreen* main = MainScreen::Current();
        std::shared_ptr<OfferSystem::ActiveOffer> offer;
        OfferSystem* offers = OfferSystem::Instance();
        const auto board = SampleBoard();
        if (offers == nullptr || board == nullptr || !offers->TryGetOffer(*board, offer) || offer == nullptr) return false;
        SideBarIconView* icon = main != nullptr ? main->GetEventIcon(std::static_pointer_cast<ITemporaryEvent>(offer)) : nullptr;
        if (icon == nullptr || !icon->Owner().ActiveInHierarchy() || BoardRecord() == nullptr) return false;
        engine::ui::PointerData tap;
        icon->OnPointerClick(tap);
        step = Step::Opened;
        return true;
    }

    engine::core::SceneObject* Shown() {
        if (step == Step::Opened) {
            engine::core::SceneObject* object = TopScreen<DiscoOfferScreen>();
            auto* screen = ScreenController::Current<DiscoOfferScreen>();
            if (object == nullptr || screen->freeRollButton.Get() == nullptr || !screen->freeRollButton->Owner().ActiveInHierarchy()) {
                return nullptr;
            }
            screen->freeRollButton->onClick.Invoke();
            step = Step::Rolled;
            return nullptr;
        }
        if (step == Step::Rolled) {
            RewardScreen* reward = testing::TopRewardScreenHeaded({"Disco winnings!"});
            if (reward == nullptr) return nullptr;
            rewardShown = true;
            const configs::OfferInfo* record = BoardRecord();
            variantAfter = record != nullptr ? record->variant : -1;
            reward->Close();
            step = Step::Redrawn;
            return nullptr;
        }
        engine::core::SceneObject* object = TopScreen<DiscoOfferScreen>();
        if (object == nullptr || Locked()) return nullptr;
        auto* screen = ScreenController::Current<DiscoOfferScreen>();
        const configs::OfferInfo* record = BoardRecord();
        if (record == nullptr) return nullptr;
        auto& state = const_cast<configs::OfferInfo&>(*record);
        const std::int32_t wonId = configs::DiscoOffer::GetLastRewardId(state, 1);
        for (DiscoItemView* cell : screen->ShownCells()) {
            if (cell->RewardId == wonId) wonCellMarked = cell->doneParent.Get() != nullptr && cell->doneParent->ActiveSelf();
        }
        paidRollOffered = screen->paidRollButton.Get() != nullptr && screen->paidRollButton->Owner().ActiveInHierarchy();
        return paidRollOffered ? object : nullptr;
    }
};

// TAMROWS_OFFER_SCREENSHOTS names a folder to keep the picture of the board after the roll in.
TEST_F(DiscoOfferWindowTest, TheFreeRollGoesToTheLocalServerAndTheLightStopsOnThePrize) {
    std::string why;
    if (!engine::window::WindowPlatform::DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
    const testing::LogLines log;
    DiscoOfferSteps steps;
    const std::filesystem::path shot = folder / "disco_offer.png";
    const testing::ScreenWindowRun run = testing::RunScreenInWindow(
        folder, shot, [&] { return steps.Open(); }, [&] { return steps.Shown(); }, kAfterTheBoardStarts,
        [&] { (void)testing::CloseTopScreenNamed("DiscoOfferScreen"); });
    ASSERT_EQ(run.result.exitCode, 0) << run.result.failure;
    ASSERT_NE(run.shownAt, 0u) << "the board never came, or the roll never ended";
    EXPECT_TRUE(log.Contains("Offers.InteractWithOffer")) << "the free roll was never sent";
    EXPECT_TRUE(steps.rewardShown) << "the reward screen under \"Disco winnings!\"";
    EXPECT_EQ(steps.variantAfter, 1) << "the local server took the free roll";
    EXPECT_TRUE(steps.wonCellMarked) << "the prize won shows as won";
    testing::ExpectScreenDrawn(run, {"Disco board", "Won", "Every roll wins one prize"}, shot, "TAMROWS_OFFER_SCREENSHOTS");
}

}  // namespace
}  // namespace tamrows::client
