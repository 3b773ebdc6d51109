// The sample luck dice board played in the client's window over local play: once the offer
// calendar has started it (with three dice), a tap on its HUD icon opens the board, a tap on the
// roll button sends Offers.InteractWithOffer, which the local server plays, and the pawn walks to
// where the server moved it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "client/app/client_app.h"
#include "client/app/tests/support/log_lines.h"
#include "client/app/tests/support/screen_window_run.h"
#include "client/app/tests/support/start_screens.h"
#include "client/features/commerce/offer_screens/luck_dice_offer_screen.h"
#include "client/features/commerce/offers/luck_dice_hud_icon.h"
#include "client/features/commerce/offers/offer_kinds.h"
#include "client/features/commerce/offers/offer_system.h"
#include "client/gui/core/screen_controller.h"
#include "engine/ui/pointer_data.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/live/offers/luck_dice_offer.h"
#include "shared/modules/commerce/offers.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {
namespace {

using testing::TopScreen;

// The sample's luck dice offer, which the offer calendar starts from this second on.
constexpr korv::ItemId kSampleLuckDice = static_cast<korv::ItemId>(21500);
constexpr std::int64_t kAfterTheBoardStarts = 1797000100;

class LuckDiceOfferWindowTest : public testing::ScreenWindowTest {
protected:
    LuckDiceOfferWindowTest() : ScreenWindowTest("luck-dice-offer-window") {}
};

std::shared_ptr<configs::LuckDiceOffer> SampleBoard() {
    return configs::GameData::Get<configs::LuckDiceOffer>(kSampleLuckDice, false);
}

// The board's progress in the player's profile; null before its start.
const configs::LuckDiceOffer::LuckDiceProgress* BoardProgress() {
    const auto board = SampleBoard();
    if (korv::Profile::current() == nullptr || board == nullptr) return nullptr;
    const auto record = modules::Offers::InstanceReadonly().offers.GetOrDefault(board);
    return record != nullptr ? configs::LuckDiceOffer::TryGetOfferState<configs::LuckDiceOffer::LuckDiceProgress>(record.get())
                             : nullptr;
}

// The steps, one a frame at most: tap the board's HUD icon, tap the roll button once the board is
// up, then wait for the roll to end.
struct LuckDiceSteps {
    enum class Step { Icon, Opened, Rolling, Rolled } step = Step::Icon;
    std::int32_t diceBefore = -1, diceAfter = -1, rollsAfter = -1, positionAfter = -1;
    bool iconCounted = false;

    bool Open() {
        OfferSystem* offers = OfferSystem::Instance();
        const auto board = SampleBoard();
        std::shared_ptr<OfferSystem::ActiveOffer> offer;
        if (offers == nullptr || board == nullptr || !offers->TryGetOffer(*board, offer) || offer == nullptr) return false;
        auto* dice = dynamic_cast<LuckDiceActiveOffer*>(offer.get());
        LuckDiceHudIcon* icon = dice != nullptr ? dice->hudIcon.Get() : nullptr;
        if (icon == nullptr || !icon->Owner().ActiveInHierarchy() || BoardProgress() == nullptr) return false;
        iconCounted = icon->counterGroup.Get() != nullptr && icon->counterGroup->ActiveSelf() && icon->prevCounter == 3;
        engine::ui::PointerData tap;
        icon->OnPointerClick(tap);
        step = Step::Opened;
        return true;
    }

    engine::core::SceneObject* Shown() {
        engine::core::SceneObject* object = TopScreen<LuckDiceOfferScreen>();
        if (object == nullptr) return nullptr;
        auto* screen = ScreenController::Current<LuckDiceOfferScreen>();
        const configs::LuckDiceOffer::LuckDiceProgress* progress = BoardProgress();
        if (progress == nullptr) return nullptr;
        if (step == Step::Opened) {
            diceBefore = progress->dice;
            screen->RollClick();
            step = Step::Rolling;
            return nullptr;
        }
        if (step == Step::Rolling) {
            if (screen->rollInProgress() || progress->rolls < 1) return nullptr;
            diceAfter = progress->dice;
            rollsAfter = progress->rolls;
            positionAfter = progress->position;
            step = Step::Rolled;
        }
        return step == Step::Rolled ? object : nullptr;
    }
};

// TAMROWS_OFFER_SCREENSHOTS names a folder to keep the picture of the board after the roll in.
TEST_F(LuckDiceOfferWindowTest, ARollGoesToTheLocalServerAndThePawnWalks) {
    std::string why;
    if (!engine::window::WindowPlatform::DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
    const testing::LogLines log;
    LuckDiceSteps steps;
    const std::filesystem::path shot = folder / "luck_dice_offer.png";
    bool autoShown = false;
    const testing::ScreenWindowRun run = testing::RunScreenInWindow(
        folder, shot, [&] { return steps.Open(); }, [&] { return steps.Shown(); }, kAfterTheBoardStarts, [&] {
            if (testing::CloseTopScreenNamed("LuckDiceOfferScreen")) autoShown = true;
        });
    ASSERT_EQ(run.result.exitCode, 0) << run.result.failure;
    ASSERT_NE(run.shownAt, 0u) << "the board never came, or the roll never ended";
    EXPECT_TRUE(steps.iconCounted) << "the HUD icon counts the three starting dice";
    EXPECT_TRUE(log.Contains("Offers.InteractWithOffer")) << "the roll was never sent";
    EXPECT_EQ(steps.diceAfter, steps.diceBefore - 1) << "the roll spent a die";
    EXPECT_EQ(steps.rollsAfter, 1);
    EXPECT_GE(steps.positionAfter, 2) << "the server moved the pawn";
    EXPECT_FALSE(autoShown) << "the rationing's empty batches show no offer by themselves";
    testing::ExpectScreenDrawn(run, {"Lucky dice", "Roll", "Main prize"}, shot, "TAMROWS_OFFER_SCREENSHOTS");
}

}  // namespace
}  // namespace tamrows::client
