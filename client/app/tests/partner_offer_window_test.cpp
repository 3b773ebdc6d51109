// The partner promotion in the client's window over the packed sample: in a session a day after
// the player's first (the sample campaign is offered from a day after the install), the home's
// partner object starts the campaign, whose first step asks for a code, and opens the partner offer
// screen with the campaign's side icon on the HUD; a code of the local promo-code service's length, applied
// on that screen, gives the stage's gift on the reward screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "client/app/tests/support/screen_window_run.h"
#include "client/app/tests/support/start_screens.h"
#include "client/features/retention/bonuses/partner_offer_screen.h"
#include "client/features/retention/bonuses/return_bonus_system.h"
#include "client/screens/home/common/temporary_event_system.h"
#include "client/widgets/popups/reward_screen.h"
#include "engine/ui/controls.h"
#include "client/gui/components/pointer_components.h"
#include "shared/modules/bonuses/comeback_bonus.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {
namespace {

using testing::TopScreen;

class PartnerOfferWindowTest : public testing::ScreenWindowTest {
protected:
    PartnerOfferWindowTest() : ScreenWindowTest("partner-offer-window") {}
};

// The home's partner object starts the sample campaign by itself once the popup queue is free and
// opens its screen, as its first step asks for the code: the run only waits for the screen.
bool AwaitPartnerObjectStart() { return true; }

// The first session stores the player at the tests' fixed start time; the window run is its session
// a day and an hour later, when the campaign is offered (and before two days away bring the
// comeback bonus).
std::int64_t ReturningSession(const std::filesystem::path& folder) {
    testing::StartOnceHeadless(TAMROWS_CLIENT_PATH, folder / "run");
    return testing::LocalWindowOptions(folder / "run").startTime.value() + 86400 + 3600;
}

int ListedPartnerIcons() {
    const auto events = TemporaryEventSystem::Current().GetVisibleEvents();
    return static_cast<int>(std::count_if(events.begin(), events.end(), [](const std::shared_ptr<ITemporaryEvent>& event) {
        return dynamic_cast<PartnerPromoTemporaryEvent*>(event.get()) != nullptr && event->icon() != nullptr;
    }));
}

// The screen opens once the campaign runs; the run keeps it a second and its picture (TAMROWS_PARTNER_OFFER_SCREENSHOTS names a folder to keep it in).
TEST_F(PartnerOfferWindowTest, TheStartedCampaignsScreenAsksForTheCodeWithItsIconOnTheHud) {
    std::string why;
    if (!engine::window::WindowPlatform::DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
    int icons = 0;
    bool asking = false;
    const std::filesystem::path shot = folder / "partner_offer_screen.png";
    const std::int64_t later = ReturningSession(folder);
    const testing::ScreenWindowRun run = testing::RunScreenInWindow(
        folder, shot, [] { return AwaitPartnerObjectStart(); },
        [&]() -> engine::core::SceneObject* {
            // The day-old offers' last-chance showings come first; the player closes them.
            testing::CloseStartOffers();
            engine::core::SceneObject* shown = TopScreen<PartnerOfferScreen>();
            if (shown != nullptr) {
                icons = ListedPartnerIcons();
                const PartnerOfferScreen* screen = shown->Get<PartnerOfferScreen>();
                asking = screen->activatedParent->ActiveInHierarchy() && !screen->notActivatedParent->ActiveInHierarchy();
            }
            return shown;
        },
        later);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.failure;
    ASSERT_NE(run.shownAt, 0u) << "the partner screen never came";
    EXPECT_TRUE(asking) << "the first step asks for the code";
    EXPECT_EQ(icons, 1) << "the campaign's side icon, drawn";
    testing::ExpectScreenDrawn(run, {"A gift from our partner", "Your promo code:", "Get a code", "Apply"}, shot,
                               "TAMROWS_PARTNER_OFFER_SCREENSHOTS");
}

// Local play: the code goes into the screen's input, the apply button's click handler (the scene's
// binding) sends it, the local promo-code service redeems it and the stage's gift comes on the
// reward screen.
TEST_F(PartnerOfferWindowTest, ACodeOfTheLocalServiceGivesTheStageGiftOnTheRewardScreen) {
    std::string why;
    if (!engine::window::WindowPlatform::DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
    bool applied = false;
    std::int32_t stageAfter = -1;
    const std::filesystem::path shot = folder / "partner_offer_reward.png";
    const std::int64_t later = ReturningSession(folder);
    const testing::ScreenWindowRun run = testing::RunScreenInWindow(
        folder, shot, [] { return AwaitPartnerObjectStart(); },
        [&]() -> engine::core::SceneObject* {
            if (!applied) {
                testing::CloseStartOffers();
                engine::core::SceneObject* partner = TopScreen<PartnerOfferScreen>();
                if (partner == nullptr) return nullptr;
                PartnerOfferScreen* screen = partner->Get<PartnerOfferScreen>();
                screen->promocodeInput->SetText("LOCAL2345");
                screen->applyPromoButton->Get<ClickHandler>()->callback.Invoke();
                applied = true;
                return nullptr;
            }
            engine::core::SceneObject* reward = TopScreen<RewardScreen>();
            if (reward != nullptr && korv::Profile::current() != nullptr) {
                const auto& module = modules::ComebackBonus::InstanceReadonly();
                for (const auto& [config, record] : module.returnBonuses) stageAfter = record->stageNum;
            }
            return reward;
        },
        later);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.failure;
    ASSERT_TRUE(applied) << "the partner screen never came";
    ASSERT_NE(run.shownAt, 0u) << "the reward screen never came";
    EXPECT_EQ(stageAfter, 1) << "the code finished the first stage";
    testing::ExpectScreenDrawn(run, {"20"}, shot, "TAMROWS_PARTNER_OFFER_SCREENSHOTS");
}

}  // namespace
}  // namespace tamrows::client
