// The sample lab and piggy bank in the client's window over local play, once the offer calendar has
// started them: clearing the home's weeds and bush spends the energy of the lab's two first steps,
// the lab's HUD icon counts "2", and a tap on it opens the lab screen, which takes both steps on
// the local server and replays them (6 points into the blue tube, then 12 of 10: it empties and
// refills to 2). The piggy bank's HUD icon opens the bank's screen, below its minimum.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "client/app/client_app.h"
#include "client/app/tests/support/log_lines.h"
#include "client/app/tests/support/sample_home_clear.h"
#include "client/app/tests/support/screen_window_run.h"
#include "client/app/tests/support/start_screens.h"
#include "client/features/commerce/bank/purchase_button.h"
#include "client/features/commerce/offer_screens/lab_offer_screen.h"
#include "client/features/commerce/offer_screens/piggybank_offer_screen.h"
#include "client/features/commerce/offers/lab_offer_main_icon.h"
#include "client/features/commerce/offers/offer_kinds.h"
#include "client/features/commerce/offers/offer_system.h"
#include "client/features/commerce/offers/piggybank_offer_icon.h"
#include "client/gui/core/screen_controller.h"
#include "client/screens/home/hud/main_screen.h"
#include "engine/ui/pointer_data.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/live/offers/lab_offer.h"
#include "shared/configs/live/offers/piggy_bank_offer.h"
#include "shared/modules/commerce/offers.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {
namespace {

using testing::ClearHomeObject;
using testing::TopScreen;

// The sample's lab and piggy bank, which the offer calendar starts from 1798000000 on.
constexpr korv::ItemId kSampleLab = static_cast<korv::ItemId>(21600);
constexpr korv::ItemId kSamplePiggyBank = static_cast<korv::ItemId>(20491);
constexpr std::int64_t kAfterTheLabStarts = 1798100000;

class LabOfferWindowTest : public testing::ScreenWindowTest {
protected:
    LabOfferWindowTest() : ScreenWindowTest("lab-offer-window") {}
};

// The client offer of kind T for the sample config `id`; null before the calendar started it.
template <class T>
std::shared_ptr<T> SampleClientOffer(korv::ItemId id) {
    OfferSystem* offers = OfferSystem::Instance();
    const auto config = configs::GameData::Get<configs::OfferBase>(id, false);
    std::shared_ptr<T> found;
    if (offers == nullptr || config == nullptr || !offers->TryGetOffer(*config, found)) return nullptr;
    return found;
}

// The lab's progress in the player's record (null before its start or its first spending).
const configs::LabOffer::LabOfferProgress* LabProgress() {
    const auto lab = configs::GameData::Get<configs::LabOffer>(kSampleLab, false);
    if (korv::Profile::current() == nullptr || lab == nullptr) return nullptr;
    const auto record = modules::Offers::InstanceReadonly().offers.GetOrDefault(lab);
    return record != nullptr ? record->data.TryGetPtr<configs::LabOffer::LabOfferProgress>() : nullptr;
}

bool Locked() {
    const ScreenController* screens = ScreenController::Instance();
    return screens != nullptr && screens->locked();
}

// The steps, one a frame at most: clear the weeds and the bush once the lab's icon is up, wait
// for the icon to count two ready steps, tap it, then wait for the replay's end on the screen.
struct LabSteps {
    enum class Step { Icon, Cleared, Opened } step = Step::Icon;
    std::string badge;
    bool badgeShown = false;
    std::int32_t stepAfter = -1;
    float blueTube = -1;

    LabOfferMainIcon* Icon() const {
        const auto lab = SampleClientOffer<LabActiveOffer>(kSampleLab);
        return lab != nullptr ? lab->mainScreenIcon.Get() : nullptr;
    }
    bool Open() {
        LabOfferMainIcon* icon = Icon();
        if (icon == nullptr || !icon->Owner().ActiveInHierarchy()) return false;
        if (step == Step::Icon) {
            // The weeds by the start (object 2, cell 2), then the bush (object 1, cell 1) with two.
            ClearHomeObject(2, 2);
            ClearHomeObject(1, 1);
            ClearHomeObject(1, 1);
            step = Step::Cleared;
            return false;
        }
        if (icon->awardCount < 2 || Locked() || ScreenController::Instance()->GetTopScreen() != ScreenController::Current<MainScreen>()) {
            return false;
        }
        badge = icon->countText->RawText();
        badgeShown = icon->countText->Owner().Parent()->ActiveInHierarchy();
        engine::ui::PointerData tap;
        icon->OnPointerClick(tap);
        step = Step::Opened;
        return true;
    }
    engine::core::SceneObject* Shown() {
        engine::core::SceneObject* object = TopScreen<LabOfferScreen>();
        const configs::LabOffer::LabOfferProgress* progress = LabProgress();
        if (object == nullptr || progress == nullptr || progress->energyStep < 2 || Locked()) return nullptr;
        auto* screen = ScreenController::Current<LabOfferScreen>();
        const float fill = screen->tubes[0].progress.anchorValue();
        // The replay ends with the refilled tube at 2 of 10.
        if (std::abs(fill - screen->tubes[0].progress.GetAnchorValue(0.2f)) > 1e-3f) return nullptr;
        stepAfter = progress->energyStep;
        blueTube = fill;
        return object;
    }
};

// TAMROWS_OFFER_SCREENSHOTS names a folder to keep the pictures in.
TEST_F(LabOfferWindowTest, ClearingTwoObstaclesFeedsTheLabWhoseIconOpensTheReplay) {
    std::string why;
    if (!engine::window::WindowPlatform::DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
    const testing::LogLines log;
    LabSteps steps;
    const std::filesystem::path shot = folder / "lab_offer.png";
    const testing::ScreenWindowRun run = testing::RunScreenInWindow(
        folder, shot, [&] { return steps.Open(); }, [&] { return steps.Shown(); }, kAfterTheLabStarts,
        [&] { (void)testing::SkipStartTutorial(); });
    ASSERT_EQ(run.result.exitCode, 0) << run.result.failure;
    EXPECT_EQ(steps.badge, "2") << "the icon counts the two steps the clearing completed";
    EXPECT_TRUE(steps.badgeShown);
    ASSERT_NE(run.shownAt, 0u) << "the lab screen never came, or its replay never ended";
    EXPECT_TRUE(log.Contains("Offers.InteractWithOffer")) << "the lab's steps were never taken";
    EXPECT_EQ(steps.stepAfter, 2) << "the local server took both steps";
    testing::ExpectScreenDrawn(run, {"Science lab", "Blue tube", "Main prize"}, shot, "TAMROWS_OFFER_SCREENSHOTS");
}

TEST_F(LabOfferWindowTest, ThePiggyBanksIconOpensTheBankBelowItsMinimum) {
    std::string why;
    if (!engine::window::WindowPlatform::DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
    const std::filesystem::path shot = folder / "piggybank_offer.png";
    bool purchasable = true;
    const testing::ScreenWindowRun run = testing::RunScreenInWindow(
        folder, shot,
        [&] {
            const auto piggy = SampleClientOffer<PiggybankActiveOffer>(kSamplePiggyBank);
            PiggyBankCashIcon* icon = piggy != nullptr ? piggy->cashIcon.Get() : nullptr;
            if (icon == nullptr || !icon->Owner().ActiveInHierarchy()) return false;
            engine::ui::PointerData tap;
            icon->OnPointerClick(tap);
            return true;
        },
        [&]() -> engine::core::SceneObject* {
            engine::core::SceneObject* object = TopScreen<PiggybankOfferScreen>();
            if (object != nullptr) purchasable = ScreenController::Current<PiggybankOfferScreen>()->purchaseButton->purchasable();
            return object;
        },
        kAfterTheLabStarts, [&] { (void)testing::SkipStartTutorial(); });
    ASSERT_EQ(run.result.exitCode, 0) << run.result.failure;
    ASSERT_NE(run.shownAt, 0u) << "the piggy bank's screen never came";
    EXPECT_FALSE(purchasable) << "an empty bank does not sell";
    testing::ExpectScreenDrawn(run, {"Piggy bank", "The piggy bank has not reached its minimum yet"}, shot,
                               "TAMROWS_OFFER_SCREENSHOTS");
}

}  // namespace
}  // namespace tamrows::client
