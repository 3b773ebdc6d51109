// The sample's starter daily bonus and racoon shop in the client's window over local play, for a
// player who starts on the day they run from (1799000000): the first start starts both (the
// starter bonus through its administrator entry and A/B action, the shop through the offer
// calendar); the starter bonus screen collects day 1 from the local server (the coins rise, the
// timer to the next day shows), and the racoon shop shows its three slots priced in its coins. The
// reward rush, three-in-one and step-by-step screens open through the factory and show their rungs,
// packages and steps with every text resolved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "client/app/client_app.h"
#include "client/app/tests/support/log_lines.h"
#include "client/app/tests/support/screen_window_run.h"
#include "client/app/tests/support/start_screens.h"
#include "client/features/commerce/offer_screens/offer_screen_factory.h"
#include "client/features/commerce/offer_screens/racoon_shop_offer_screen.h"
#include "client/features/commerce/offer_screens/reward_rush_offer_screen.h"
#include "client/features/commerce/offer_screens/sequential_offer_screen.h"
#include "client/features/commerce/offer_screens/starter_daily_bonus_screen.h"
#include "client/features/commerce/offer_screens/three_in_one_offer_screen.h"
#include "client/gui/core/screen_controller.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/economy/inventory.h"
#include "shared/modules/commerce/offers.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {
namespace {

using testing::TopScreen;

constexpr korv::ItemId kSampleStarterBonus = static_cast<korv::ItemId>(21700);
constexpr korv::ItemId kSampleRacoonShop = static_cast<korv::ItemId>(21720);
constexpr korv::ItemId kSampleRewardRush = static_cast<korv::ItemId>(21730);
constexpr korv::ItemId kSampleThreeInOne = static_cast<korv::ItemId>(21740);
constexpr korv::ItemId kSampleSequential = static_cast<korv::ItemId>(21750);
// The day the sample's starter bonus, shop, rush, steps and three-in-one run from.
constexpr std::int64_t kFirstStart = 1799000000;

class StarterDailyBonusWindowTest : public testing::ScreenWindowTest {
protected:
    StarterDailyBonusWindowTest() : ScreenWindowTest("starter-bonus-window") {}
};

// The offer's record in the player's profile; null before its start.
const configs::OfferInfo* RecordOf(korv::ItemId id) {
    const auto offer = configs::GameData::Get<configs::OfferBase>(id, false);
    if (korv::Profile::current() == nullptr || offer == nullptr) return nullptr;
    return modules::Offers::InstanceReadonly().offers.GetOrDefault(offer).get();
}

bool Locked() {
    const ScreenController* screens = ScreenController::Instance();
    return screens != nullptr && screens->locked();
}

std::int32_t Coins() { return korv::Profile::current() != nullptr ? Inventory::InstanceReadonly().money() : -1; }

// Opens the offer's screen through the factory once its record is Active.
bool OpenOnceActive(korv::ItemId id) {
    const configs::OfferInfo* record = RecordOf(id);
    if (record == nullptr || record->state != configs::OfferState::Active) return false;
    return OfferScreenFactory::ShowOfferScreen(configs::GameData::Get<configs::OfferBase>(id, false)) != nullptr;
}

// The starter bonus's steps, one a frame at most: collect once the screen is up with its button,
// then wait for the day to be counted and the lock to go.
struct StarterSteps {
    bool tapped = false, done = false, buttonAtOpening = false, timerAfter = false;
    std::int32_t coinsBefore = -1, coinsAfter = -1;
    float daysAfter = -1;

    engine::core::SceneObject* Shown() {
        engine::core::SceneObject* object = TopScreen<StarterDailyBonusScreen>();
        if (object == nullptr) return nullptr;
        auto* screen = ScreenController::Current<StarterDailyBonusScreen>();
        if (!tapped) {
            buttonAtOpening = screen->button.Get() != nullptr && screen->button->ActiveSelf();
            coinsBefore = Coins();
            screen->UpgradeClick();
            tapped = true;
            return nullptr;
        }
        const configs::OfferInfo* record = RecordOf(kSampleStarterBonus);
        if (!done && (record == nullptr || record->f < 1 || Locked())) return nullptr;
        if (!done) {
            done = true;
            daysAfter = record->f;
            coinsAfter = Coins();
            timerAfter = screen->nextRewardTimerGroup.Get() != nullptr && screen->nextRewardTimerGroup->ActiveSelf();
        }
        return object;
    }
};

// TAMROWS_OFFER_SCREENSHOTS names a folder to keep the pictures in.
TEST_F(StarterDailyBonusWindowTest, TheFirstStartStartsTheBonusAndDayOneComesFromTheLocalServer) {
    std::string why;
    if (!engine::window::WindowPlatform::DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
    const testing::LogLines log;
    StarterSteps steps;
    const std::filesystem::path shot = folder / "starter_daily_bonus.png";
    const testing::ScreenWindowRun run = testing::RunScreenInWindow(
        folder, shot, [] { return OpenOnceActive(kSampleStarterBonus); }, [&] { return steps.Shown(); }, kFirstStart);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.failure;
    ASSERT_NE(run.shownAt, 0u) << "the bonus never started, or day 1 never came";
    EXPECT_TRUE(log.Contains("Offers.InteractWithOffer")) << "the collection was never sent";
    EXPECT_TRUE(steps.buttonAtOpening) << "day 1 waits from the first start";
    EXPECT_EQ(steps.daysAfter, 1.0f);
    EXPECT_EQ(steps.coinsAfter, steps.coinsBefore + 50) << "day 1's coins";
    EXPECT_TRUE(steps.timerAfter) << "the time to the next game day";
    testing::ExpectScreenDrawn(run, {"Starter bonus: a gift a day", "Next gift in", "50 coins"}, shot, "TAMROWS_OFFER_SCREENSHOTS");
}

TEST_F(StarterDailyBonusWindowTest, TheRacoonShopShowsItsSlotsPricedInItsCoins) {
    std::string why;
    if (!engine::window::WindowPlatform::DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
    const std::filesystem::path shot = folder / "racoon_shop.png";
    std::size_t slots = 0;
    const testing::ScreenWindowRun run = testing::RunScreenInWindow(
        folder, shot, [] { return OpenOnceActive(kSampleRacoonShop); },
        [&]() -> engine::core::SceneObject* {
            engine::core::SceneObject* object = TopScreen<RacoonShopOfferScreen>();
            if (object != nullptr) slots = ScreenController::Current<RacoonShopOfferScreen>()->list.Elements().size();
            return object;
        },
        kFirstStart);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.failure;
    ASSERT_NE(run.shownAt, 0u) << "the shop never started or never opened";
    EXPECT_EQ(slots, 3u);
    testing::ExpectScreenDrawn(run, {"Racoon coins", "Exchange"}, shot, "TAMROWS_OFFER_SCREENSHOTS");
}

// One of the sample's offer screens opened through the factory on the first day: the views it
// lays out (rungs, packages or steps) once it is up, and texts it must show.
struct OfferScreenCase {
    const char* name;
    korv::ItemId id;
    std::function<engine::core::SceneObject*(std::size_t& views)> shown;
    std::size_t views;
    std::vector<std::string> texts;
};

template <typename Screen, typename Count>
std::function<engine::core::SceneObject*(std::size_t&)> ShownWithViews(Count count) {
    return [count](std::size_t& views) -> engine::core::SceneObject* {
        engine::core::SceneObject* object = TopScreen<Screen>();
        if (object != nullptr) views = count(*ScreenController::Current<Screen>());
        return object;
    };
}

const OfferScreenCase kOfferScreenCases[] = {
    {"reward_rush", kSampleRewardRush,
     ShownWithViews<RewardRushOfferScreen>([](RewardRushOfferScreen& s) { return s.taskList.Elements().size(); }), 4,
     {"Reward rush: spend energy", "Get up to", "Locked"}},
    {"three_in_one", kSampleThreeInOne,
     ShownWithViews<ThreeInOneOfferScreen>([](ThreeInOneOfferScreen& s) { return s.elements.Elements().size(); }), 3,
     {"Three in one: buy all three", "Gift for all three"}},
    {"sequential", kSampleSequential,
     ShownWithViews<SequentialLiveOfferScreen>([](SequentialLiveOfferScreen& s) {
         return static_cast<std::size_t>(std::count_if(s.offers.begin(), s.offers.end(), [](const auto& view) { return view.Get() != nullptr; }));
     }),
     3, {"Step by step: each step", "Take"}},
};

// The parameter indexes kOfferScreenCases.
class SampleOfferScreenWindowTest : public StarterDailyBonusWindowTest {};

TEST_P(SampleOfferScreenWindowTest, OpensOnTheFirstDayWithItsViewsAndTexts) {
    std::string why;
    if (!engine::window::WindowPlatform::DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
    const OfferScreenCase& c = kOfferScreenCases[GetParam()];
    const std::filesystem::path shot = folder / (std::string(c.name) + ".png");
    std::size_t views = 0;
    const korv::ItemId id = c.id;
    const testing::ScreenWindowRun run = testing::RunScreenInWindow(
        folder, shot, [id] { return OpenOnceActive(id); }, [&] { return c.shown(views); }, kFirstStart);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.failure;
    ASSERT_NE(run.shownAt, 0u) << "the offer never started or its screen never opened";
    EXPECT_EQ(views, c.views);
    testing::ExpectScreenDrawn(run, c.texts, shot, "TAMROWS_OFFER_SCREENSHOTS");
}

INSTANTIATE_TEST_SUITE_P(SampleOffers, SampleOfferScreenWindowTest, ::testing::Range<std::size_t>(0, std::size(kOfferScreenCases)),
                         [](const ::testing::TestParamInfo<std::size_t>& info) { return std::string(kOfferScreenCases[info.param].name); });

}  // namespace
}  // namespace tamrows::client
