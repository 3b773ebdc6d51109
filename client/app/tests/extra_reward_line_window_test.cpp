// HarvestFair's extra reward line played in the client's window over local play: the player buys
// 12 of the line's tokens in the event's shop (GameEvents.Buy, played by the local server), taps
// the line's side icon in the HUD's right list, which opens the line's screen at level 0, and
// claims line 0 with its claim button (GameEvents.ClaimReward from the local server).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "client/app/tests/support/log_lines.h"
#include "client/app/tests/support/screen_window_run.h"
#include "client/features/events/core/game_event_behaviour.h"
#include "client/features/events/core/game_event_reward_lines.h"
#include "client/features/events/core/game_event_subsystem.h"
#include "client/features/events/core/game_event_system.h"
#include "client/screens/home/hud/side_bar_icon_view.h"
#include "engine/ui/pointer_data.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/live/events/event_shops.h"
#include "shared/modules/events/game_events.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {
namespace {

using testing::TopScreen;

// The sample's HarvestFair, whose calendar holds this start time.
constexpr korv::ItemId kHarvestFair = static_cast<korv::ItemId>(26200);
constexpr std::int64_t kDuringTheFair = 1790000000;

class ExtraRewardLineWindowTest : public testing::ScreenWindowTest {
protected:
    ExtraRewardLineWindowTest() : ScreenWindowTest("extra-reward-line-window") {}
};

std::shared_ptr<configs::GameEventData> HarvestFair() { return configs::GameData::Get<configs::GameEventData>(kHarvestFair, false); }

// The running fair's extra reward line; null until its behaviour runs.
std::shared_ptr<GameEventExtraRewardLine> RunningLine() {
    const auto fair = HarvestFair();
    GameEventSystem* system = GameEventSystem::Instance();
    const auto behaviour = fair != nullptr && system != nullptr ? system->GetEventBehaviour(*fair) : nullptr;
    std::shared_ptr<GameEventExtraRewardLine> line;
    if (behaviour == nullptr || !behaviour->TryGetSubsystem(line)) return nullptr;
    return line;
}

// The steps, one a frame at most: buy the tokens (once the line runs), then tap the line's side
// icon once they arrived; `claim` then taps the current line's claim button once the screen is up.
struct ExtraRewardLineSteps {
    enum class Step { Buy, Bought, Tapped } step = Step::Buy;
    bool claimed = false;

    bool Open() {
        const auto line = RunningLine();
        if (line == nullptr) return false;
        if (step == Step::Buy) {
            const auto shop = HarvestFair()->GetComponent<configs::GameEventShopSystem>();
            if (shop == nullptr) return false;
            for (const auto& item : shop->shops.front().shopItems) {
                if (item.rewards.empty() || item.rewards.front().type != configs::StackType::Special) continue;
                auto buy = std::make_shared<modules::GameEvents::Buy>();
                buy->shop = shop;
                buy->shopItem = item;
                korv::RequestClientExtensions::Run(*buy);
            }
            step = Step::Bought;
            return false;
        }
        if (line->scoring->currentScore() < 12) return false;
        MainScreen* main = MainScreen::Current();
        SideBarIconView* icon = main != nullptr ? main->GetEventIcon(std::static_pointer_cast<ITemporaryEvent>(line)) : nullptr;
        if (icon == nullptr || !icon->Owner().ActiveInHierarchy()) return false;
        engine::ui::PointerData tap;
        icon->OnPointerClick(tap);
        step = Step::Tapped;
        return true;
    }

    engine::core::SceneObject* Shown(bool claim) {
        engine::core::SceneObject* screen = TopScreen<GameEventExtraRewardLineScreen>();
        if (screen == nullptr || !claim || claimed) return screen;
        auto* lines = screen->Get<GameEventExtraRewardLineScreen>();
        if (GameEventExtraRewardLineElementView* current = lines->elements.Find([](auto& view) { return view.current(); })) {
            current->ClickPurchase();
            claimed = true;
        }
        return screen;
    }
};

// TAMROWS_EVENT_SCREENSHOTS names a folder to keep the picture of the line at level 0 in.
TEST_F(ExtraRewardLineWindowTest, TheSideIconOpensTheLineAtLevelZero) {
    std::string why;
    if (!engine::window::WindowPlatform::DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
    ExtraRewardLineSteps steps;
    const std::filesystem::path shot = folder / "extra_reward_line.png";
    const testing::ScreenWindowRun run =
        testing::RunScreenInWindow(folder, shot, [&] { return steps.Open(); }, [&] { return steps.Shown(false); }, kDuringTheFair);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.failure;
    ASSERT_NE(run.shownAt, 0u) << "the line's screen never came";
    testing::ExpectScreenDrawn(run, {"Harvest Fair bonus line", "Tokens toward this line", "Claim", "Locked", "Main reward"}, shot,
                               "TAMROWS_EVENT_SCREENSHOTS");
}

TEST_F(ExtraRewardLineWindowTest, TheClaimButtonClaimsLineZeroFromTheLocalServer) {
    std::string why;
    if (!engine::window::WindowPlatform::DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
    const testing::LogLines log;
    ExtraRewardLineSteps steps;
    std::int32_t levelAfter = -1;
    const testing::ScreenWindowRun run = testing::RunScreenInWindow(
        folder, folder / "claimed.png", [&] { return steps.Open(); },
        [&] {
            engine::core::SceneObject* screen = steps.Shown(true);
            if (const auto line = RunningLine()) levelAfter = line->scoring->level();
            return screen;
        },
        kDuringTheFair);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.failure;
    ASSERT_TRUE(steps.claimed);
    EXPECT_TRUE(log.Contains("GameEvents.Buy")) << "the tokens were never bought";
    EXPECT_TRUE(log.Contains("GameEvents.ClaimReward")) << "the claim was never sent";
    EXPECT_EQ(levelAfter, 1) << "line 0 is claimed";
}

}  // namespace
}  // namespace tamrows::client
