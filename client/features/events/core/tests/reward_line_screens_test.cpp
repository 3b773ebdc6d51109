// The extra reward line's screen over a token scoring system of an Active event: the window of
// three lines by level, the prices, the taps on the current and on a locked line, and a claim
// played on the profile as the local server plays it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/features/events/core/game_event_reward_lines.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "client/widgets/tests/support/recording_text_tooltip.h"
#include "client/widgets/tooltips/text_tooltip.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/modules/events/game_events.h"
#include "shared/modules/home/scenes.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/status.h"

namespace tamrows::client::testing {

namespace {

using configs::ItemStack;

// The thresholds 10, 25, 45, ... (each line's price 5 more than the one before), line i paying
// i + 1 coins.
std::vector<configs::GameEventScoreAward> RewardLineLadder(int lines) {
    std::vector<configs::GameEventScoreAward> ladder;
    std::int32_t score = 0;
    for (int i = 0; i < lines; ++i) {
        score += 10 + 5 * i;
        configs::GameEventScoreAward line;
        line.score = score;
        line.awards = {ItemStack::Money(i + 1)};
        ladder.push_back(line);
    }
    return ladder;
}

class RewardLineScreenTest : public PopupTest {
protected:
    RewardLineScreenTest() {
        profile.Add(gameEvents);
        // The guidance hint looks for the tokens on the available scenes.
        profile.Add(scenes);
        // The claim's statistics events read the player's facts.
        profile.Add(status);
        profile.Add(extra);
        tokens->systemType = configs::ScoringSystemType::ExtraTokenOffer;
        event->elements = {tokens};
        record->key = event;
        record->state = configs::GameEventProgressState::Active;
        gameEvents.events.Set(event, record);
        screen = &Screen<GameEventExtraRewardLineScreen>("Line", [this](GameEventExtraRewardLineScreen& s, engine::core::SceneObject& o) {
            s.mainState = &world.gui.Object("Main", &o);
            s.completedState = &world.gui.Object("Completed", &o);
            s.mainReward = &world.gui.Object("Preview", s.mainState.Get());
            s.amount = &world.gui.Object("Amount", s.mainState.Get()).Add<ItemStackView>();
            engine::core::SceneObject& lines = world.gui.Object("Lines", s.mainState.Get());
            engine::core::SceneObject& row = world.gui.Object("Row", &lines);
            auto& element = AddRead<GameEventExtraRewardLineElementView>(row);
            element.placeholderView = &world.gui.Object("Empty", &row);
            element.normalView = &world.gui.Object("Line", &row);
            element.rewards.view = ListTemplate(*element.normalView.Get(), "Rewards");
            element.price = &world.gui.Object("Price", element.normalView.Get()).Add<ItemStackView>();
            engine::core::SceneObject& buttonObject = world.gui.Object("Claim", element.normalView.Get());
            buttonObject.Add<engine::ui::UiRect>();
            element.button = &buttonObject.Add<engine::ui::Button>();
            element.lockObject = &world.gui.Object("Lock", element.normalView.Get());
            element.lockObject->Add<engine::ui::Button>();
            element.nextArrow = &world.gui.Object("Arrow", element.normalView.Get());
            element.bgActive = &world.gui.Object("Lit", element.normalView.Get());
            element.bgLock = &world.gui.Object("Dim", element.normalView.Get());
            s.elements.view = &element;
        });
        RecordingTextTooltip::Load(tooltip);
    }
    ~RewardLineScreenTest() override { GUIProvider::LoadedUIElements().erase(typeid(TextTooltip)); }

    // The ladder of `lines` at `level` with `amount` tokens, the screen opened on it.
    void Open(int lines, std::int32_t level, std::int32_t amount) {
        tokens->scoreAwards = RewardLineLadder(lines);
        loaded.Reload({seed, stone, hiddenKey, event});
        auto& storage = record->GetComponentStorage(tokens->fileId)->GetOrCreateNew<configs::TokenScoringSystemData>();
        storage.level = level;
        storage.amount = amount;
        (void)GameEventExtraRewardLineScreen::Show(tokens);
        world.Frames(5);
        ASSERT_TRUE(screen->visible());
    }
    void CloseScreen() {
        screen->Close();
        world.Frames(20);
    }
    std::vector<GameEventExtraRewardLineElementView*> Slots() const { return screen->elements.Elements(); }
    std::size_t Claims() const {
        std::size_t count = 0;
        for (const auto& request : sender->sent) count += dynamic_cast<const modules::GameEvents::ClaimReward*>(request.get()) != nullptr;
        return count;
    }

    modules::GameEvents gameEvents;
    modules::Scenes scenes;
    Status status;
    ProfileExtra extra;
    std::shared_ptr<configs::GameEventTokenScoringSystem> tokens =
        configs::testing::MakeComponent<configs::GameEventTokenScoringSystem>(3, "FairTokens");
    std::shared_ptr<configs::GameEventData> event = configs::testing::MakeItem<configs::GameEventData>(0x6201, "Fair");
    std::shared_ptr<configs::GameEventProgress> record = std::make_shared<configs::GameEventProgress>();
    std::shared_ptr<configs::ItemData> seed = configs::testing::MakeItem<configs::ItemData>(0x2001, "seed");
    std::shared_ptr<configs::ItemData> stone = configs::testing::MakeItem<configs::ItemData>(0x2002, "stone");
    std::shared_ptr<configs::ItemData> hiddenKey = configs::testing::MakeItem<configs::ItemData>(0x2003, "key");
    configs::testing::LoadedConfigs loaded{{seed, stone, hiddenKey, event}};
    GameEventExtraRewardLineScreen* screen = nullptr;
    engine::core::SceneObject& tooltip = world.gui.Object("TextTooltip", &canvas);
};

// The window of three lines by ladder and level: the lines shown (-1 an empty slot), the current
// one, the prices (thresholds 10, 25, 45 ... give 10, 15, 20 ...), the last line's preview and
// the completed state.
TEST_F(RewardLineScreenTest, TheWindowShowsThreeLinesFromTheCurrentOne) {
    struct Case {
        const char* name;
        int lines;
        std::int32_t level;
        std::vector<std::int32_t> shown;
        std::vector<std::int32_t> prices;
        int currentSlot;
        bool preview, completed;
    };
    const std::vector<Case> cases = {
        {"10 lines at level 0", 10, 0, {0, 1, 2}, {10, 15, 20}, 0, true, false},
        {"10 lines at level 1", 10, 1, {1, 2, 3}, {15, 20, 25}, 0, true, false},
        {"10 lines at level 8", 10, 8, {-1, 8, 9}, {0, 50, 55}, 1, false, false},
        {"10 lines at level 7", 10, 7, {7, 8, 9}, {45, 50, 55}, 0, false, false},
        {"2 lines at level 0", 2, 0, {-1, 0, 1}, {0, 10, 15}, 1, false, false},
        {"10 lines at level 10", 10, 10, {}, {}, -1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.lines, c.level, 0);
        EXPECT_EQ(screen->completedState->ActiveSelf(), c.completed);
        EXPECT_EQ(screen->mainState->ActiveSelf(), !c.completed);
        if (!c.completed) {
            EXPECT_EQ(screen->mainReward->ActiveSelf(), c.preview);
            const auto slots = Slots();
            ASSERT_EQ(slots.size(), 3u);
            for (std::size_t i = 0; i < 3; ++i) {
                SCOPED_TRACE(i);
                const bool empty = c.shown[i] < 0;
                EXPECT_EQ(slots[i]->placeholderView->ActiveSelf(), empty);
                EXPECT_EQ(slots[i]->normalView->ActiveSelf(), !empty);
                if (empty) continue;
                EXPECT_EQ(slots[i]->level, c.shown[i]);
                EXPECT_EQ(slots[i]->price->stack().amount, c.prices[i]);
                EXPECT_EQ(slots[i]->rewards.Elements().front()->stack(), ItemStack::Money(c.shown[i] + 1));
                const bool current = static_cast<int>(i) == c.currentSlot;
                EXPECT_EQ(slots[i]->current(), current);
                EXPECT_EQ(slots[i]->button->interactable, current);
                EXPECT_EQ(slots[i]->lockObject->ActiveSelf(), !current);
                EXPECT_EQ(slots[i]->bgActive->ActiveSelf(), current);
                EXPECT_EQ(slots[i]->nextArrow->ActiveSelf(), c.shown[i] + 1 < c.lines);
            }
        }
        CloseScreen();
    }
}

// The tokens shown are those gathered toward the current line: the amount less the threshold of
// the line before it.
TEST_F(RewardLineScreenTest, TheAmountCountsFromThePreviousThreshold) {
    Open(10, 2, 32);
    EXPECT_EQ(screen->GetPrevScore(), 25);
    EXPECT_EQ(screen->amount->stack().amount, 7);
    EXPECT_EQ(screen->amount->stack(), ItemStack::Special(tokens.get(), 0));
}

// A tap on a locked line says to buy the one before first; a tap on the current line without
// enough tokens claims nothing (the guidance hint instead); with enough it claims the line.
TEST_F(RewardLineScreenTest, TapsOnTheLines) {
    sender->runLocally = true;
    Open(10, 0, 12);
    const auto slots = Slots();
    slots[1]->ClickInactive();
    world.Frames(3);
    const std::vector<std::string> seen = RecordingTextTooltip::KeyValues();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], GameEventExtraRewardLineElementView::BuyPreviousFirst.debugValue());
    EXPECT_EQ(seen[0], "Сначала купи предыдущую позицию");

    slots[1]->ClickPurchase();
    world.Frames(3);
    EXPECT_EQ(Claims(), 0u) << "a line that is not the current one claims nothing";

    slots[0]->ClickPurchase();
    world.Frames(10);
    ASSERT_EQ(Claims(), 1u);
    EXPECT_EQ(tokens->level(), 1) << "the claim was played on the profile";
    EXPECT_EQ(profile.inventory.CurrencyOf(configs::CurrencyType::Money).count, 1) << "line 0 pays one coin";
    EXPECT_EQ(screen->level, 1) << "the screen refreshed after the claim";
    EXPECT_EQ(Slots()[0]->level, 1);
    EXPECT_EQ(screen->amount->stack().amount, 2);

    Slots()[0]->ClickPurchase();
    world.Frames(10);
    EXPECT_EQ(Claims(), 1u) << "2 of 15 tokens: no claim";
}

}  // namespace
}  // namespace tamrows::client::testing
