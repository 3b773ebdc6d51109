/*
 * Draws the daily bonus screen from the DailyBonus module and runs the collect that the first
 * close request starts. Refresh takes the state from the module to the cards, the labels and the
 * bar. Close starts CollectFlow, a coroutine that sends the two collect requests in order, then
 * plays the presentation and closes the screen; after its waits it looks the screen up again,
 * since the player may have closed it. isClosing tells the first close request from later ones,
 * prevWeeklyProgress carries the day count from before the collect to the next bar redraw, and
 * collectsAnswered_ tells OnDestroying whether the flow may be cut off.
 */
#include "client/features/retention/daily/daily_bonus_screen.h"

#include <algorithm>
#include <exception>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "client/gui/text/ltime_left.h"
#include "client/kernel/await.h"
#include "client/presentation/item_drop_view_config.h"
#include "client/presentation/presentation_services.h"
#include "client/presentation/reward_icons.h"
#include "client/sdk/ads/ads_controller.h"
#include "client/visuals/content/global_content_extensions.h"
#include "client/widgets/popups/reward_screen.h"
#include "shared/configs/catalog/progression/daily_bonus.h"
#include "shared/configs/live/offers/ads_config.h"
#include "shared/economy/binary_search.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/bonuses/daily_bonus.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

namespace {

// Null while no profile is current, so callers check it, and CollectFlow asks again after its
// waits because the profile can go meanwhile.
const modules::DailyBonus* DailyBonusModule() {
    return korv::Profile::current() != nullptr ? &modules::DailyBonus::InstanceReadonly() : nullptr;
}

// The steps of the loaded daily bonus config; empty without one.
std::span<const configs::GameEventScoreAward> DailyBonusSteps() {
    const std::shared_ptr<configs::DailyBonusData> data = configs::DailyBonusData::Instance();
    return data ? std::span<const configs::GameEventScoreAward>(data->scores) : std::span<const configs::GameEventScoreAward>();
}

// Sends a collect request and awaits it; a refusal is logged with the request's name and ends the
// flow (null).
template <class Request>
korv::Task<std::shared_ptr<Inventory::RewardsResponse>> DailyBonusCollect(const char* what) {
    try {
        auto request = std::make_shared<Request>();
        // The local shared pointer lives in the coroutine frame and so keeps the request alive
        // until its answer is in.
        std::shared_ptr<Inventory::RewardsResponse> response = co_await *request;
        if (response) co_return response;
        korv::Logger::Current().LogError(std::string("[DailyBonusScreen] ") + what + " gave no answer");
    } catch (const std::exception& error) {
        korv::Logger::Current().LogError(std::string("[DailyBonusScreen] ") + what + " failed: " + error.what());
    }
    co_return nullptr;
}

// The screen shows and was not asked to close (a second close request, or its scene going).
bool DailyBonusShowing(const DailyBonusScreen* screen) { return screen != nullptr && screen->visible() && !screen->shouldClose; }

}  // namespace

const std::shared_ptr<DailyBonusScreen::DailyBonusScreenShower>& DailyBonusScreen::DailyBonusScreenShower::Instance() {
    static const std::shared_ptr<DailyBonusScreenShower> instance = std::make_shared<DailyBonusScreenShower>();
    return instance;
}

korv::Task<void> DailyBonusScreen::DailyBonusScreenShower::ShowScreen() { return DailyBonusScreen::Show().CloseTask(); }

korv::localization::StaticKeyClass DailyBonusScreen::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.nameSpace = "Gui.Screens";
    type.name = "DailyBonusScreen";
    type.fields = {StaticKeyField::Key("DaysText", DaysText)};
    return type;
}

GUIPromise<DailyBonusScreen> DailyBonusScreen::Show() { return ShowRaw<DailyBonusScreen>(); }

void DailyBonusScreen::OnCreated() {
    UIScreen<>::OnCreated();
    bonusList.InitOnCreate();
}

void DailyBonusScreen::Refresh() {
    UIScreen<>::Refresh();
    const modules::DailyBonus* bonus = DailyBonusModule();
    // Without a profile only the base refresh has run; the cards and labels keep what they showed.
    if (bonus == nullptr) return;
    // CollectFlow later spawns this same stack as the flying day point, so it has to be filled
    // before a collect can start.
    fake = configs::ItemStack::Fake(configs::DailyBonusData::Instance().get(), 1);
    // The day-point target shows the day point's own picture.
    if (ItemDropViewFlyTarget* target = flyTarget.Get(); target != nullptr && fake.ItemId() != korv::ItemId::None) {
        if (auto* image = target->Owner().Get<engine::ui::SpriteImage>()) GlobalContentExtensions::SetIcon(*image, ItemStackExtensions::GetIcon(fake));
    }
    const std::vector<configs::ItemStack> rewards = bonus->GetRewards();
    std::vector<DailyBonusItem::Data> cards;
    // The last reward is left out for lastDayItem. Writing i + 1 < size keeps an empty list from
    // wrapping the unsigned size - 1. With 7 rewards the row gets indices 0 to 5 and the separate
    // card gets 6, titled as day 7.
    for (std::size_t i = 0; i + 1 < rewards.size(); ++i) cards.emplace_back(rewards[i], static_cast<std::int32_t>(i));
    bonusList.SetData(cards);
    if (DailyBonusItem* last = lastDayItem.Get(); last != nullptr && !rewards.empty()) {
        last->SetData({rewards.back(), static_cast<std::int32_t>(rewards.size()) - 1});
    }
    // The new bonus day changes today's card.
    const korv::Timestamp dayEnd = bonus->nextRewardTime();
    if (LText* label = timer.Get()) label->SetText(std::make_shared<LTimeLeft>(dayEnd));
    refreshTimer().Schedule(dayEnd);
    const std::span<const configs::GameEventScoreAward> steps = DailyBonusSteps();
    if (LText* label = daysProgressCount.Get()) {
        // The second number is the score of the last step. With steps at 7, 14 and 21 and 9 days
        // counted, the label gets 9 and 21; with no steps it gets 9 and 0.
        label->SetText(DaysText(bonus->totalRewardDayNumber, steps.empty() ? 0 : steps.back().score));
    }
    RefreshProgressBar(true);
}

void DailyBonusScreen::RefreshProgressBar(bool firstTime) {
    const modules::DailyBonus* bonus = DailyBonusModule();
    ProgressView* view = progress.Get();
    if (bonus != nullptr && view != nullptr) {
        const std::span<const configs::GameEventScoreAward> steps = DailyBonusSteps();
        std::int32_t level = 0;
        // The loop has no early exit, so the last step within the count sets the level. With steps
        // at 7, 14 and 21, a count of 15 gives level 2 and a count of 3 gives 0.
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (steps[i].score <= bonus->totalRewardDayNumber) level = static_cast<std::int32_t>(i) + 1;
        }
        view->SetAwards(nullptr, bonus->totalRewardDayNumber, level, steps, prevWeeklyProgress, true, {}, false, firstTime);
    }
    // Reset even when there was no bar to draw, so one stored count serves at most one call.
    prevWeeklyProgress = -1;
}

void DailyBonusScreen::Close() {
    // A later request leaves the running flow alone; the flow finds the screen closed at its next
    // DailyBonusShowing check and stops there.
    if (isClosing) {
        UIScreen<>::Close();
        return;
    }
    isClosing = true;
    const modules::DailyBonus* bonus = DailyBonusModule();
    // Nothing to take (the screen is only offered with a reward): the request closes at once.
    if (bonus == nullptr || !bonus->canTakeReward()) {
        UIScreen<>::Close();
        return;
    }
    // Cleared before the flow starts, so that the answers of an earlier opening do not let
    // OnDestroying cut this one off before its requests are through.
    collectsAnswered_ = false;
    collecting_ = CollectFlow(engine::core::ObjectRef<DailyBonusScreen>(this));
    AwaitableExtensions::Eat(collecting_);
}

void DailyBonusScreen::OnDestroying() {
    // The collects themselves are sent whatever becomes of the screen; only the animations after
    // them, which would wait on this screen's timers and views forever, end with it.
    if (collectsAnswered_ && collecting_.IsValid()) collecting_.DestroyIfSuspended();
    collecting_ = {};
    UIScreen<>::OnDestroying();
}

korv::Task<void> DailyBonusScreen::CollectFlow(engine::core::ObjectRef<DailyBonusScreen> self) {
    const modules::DailyBonus* bonus = DailyBonusModule();
    if (bonus == nullptr) co_return;
    // Read before the requests go out, because the collect changes the counter; read afterwards,
    // it would leave the bar no distance to move.
    self.Get()->prevWeeklyProgress = bonus->totalRewardDayNumber;
    // The weekly collect is sent whatever becomes of the screen meanwhile: the module counts the
    // day toward the steps only through it.
    const std::shared_ptr<Inventory::RewardsResponse> daily =
        co_await DailyBonusCollect<modules::DailyBonus::CollectDailyReward>("DailyBonus.CollectDailyReward");
    // A failed request ends the flow without closing the screen. isClosing stays set, so the next
    // close request closes it without another collect.
    if (!daily) co_return;
    const std::shared_ptr<Inventory::RewardsResponse> weekly =
        co_await DailyBonusCollect<modules::DailyBonus::CollectWeeklyReward>("DailyBonus.CollectWeeklyReward");
    if (!weekly) co_return;

    DailyBonusScreen* screen = self.Get();
    // From here on only presentation is left, so OnDestroying may destroy the suspended flow.
    if (screen != nullptr) screen->collectsAnswered_ = true;
    bonus = DailyBonusModule();
    // Closed by a second request meanwhile: nothing more plays on it.
    if (bonus == nullptr || !DailyBonusShowing(screen)) co_return;

    const std::int32_t dayNumber = bonus->rewardDayNumber;
    DailyBonusItem* card = nullptr;
    // After the collect the day number counts the day just taken, and 0 stands for the last day.
    // With 7 rewards, 3 picks row element 2 (the third card), 6 picks element 5, and 0 picks
    // lastDayItem.
    if (dayNumber == 0) {
        card = screen->lastDayItem.Get();
    } else if (dayNumber > 0 && dayNumber - 1 < screen->bonusList.itemsCount()) {
        card = screen->bonusList.GetElement(dayNumber - 1);
    }
    if (card == nullptr) {
        // The flow closes through the base class, past this class's own handling of close
        // requests.
        screen->UIScreen<>::Close();
        co_return;
    }
    // The card can be destroyed during its own animation, so it is held by reference and looked up
    // again after the wait, as the screen is.
    const engine::core::ObjectRef<DailyBonusItem> cardRef(card);
    (void)co_await card->PlayOpen();
    screen = self.Get();
    card = cardRef.Get();
    if (card == nullptr || !DailyBonusShowing(screen)) co_return;

    RewardIcons::SpawnReward(screen->fake, card->Owner(), screen->flyTarget.Get(), RewardSpawnAnimation::InstantDrop);
    (void)RewardIcons::SpawnRewards(daily->rewards, card->Owner(), nullptr, RewardSpawnAnimation::InstantDrop);
    const ItemDropViewConfig& drop = PresentationServices::DropConfig();
    // Waits out the drop and the collect time together, so the bar starts moving only after the
    // day point's flight.
    co_await Await::GetAwaiter(drop.defaultDrop.dropTime + drop.collectTime);
    screen = self.Get();
    bonus = DailyBonusModule();
    if (bonus == nullptr || !DailyBonusShowing(screen)) co_return;

    // Has to come before the Refresh below, which would use up prevWeeklyProgress in a redraw
    // without animation.
    screen->RefreshProgressBar(false);
    // The counter wraps to 0 once the last step is reached; that step is still the one reached.
    const std::span<const configs::GameEventScoreAward> steps = DailyBonusSteps();
    const std::int32_t total = bonus->totalRewardDayNumber == 0 && !steps.empty() ? steps.back().score : bonus->totalRewardDayNumber;
    // Tests for an exact match, so a step's reward shows only on the day that reaches it. With
    // steps at 7, 14 and 21, a counter of 15 matches nothing, while 0 is read as 21 and matches
    // the last step.
    const bool reached = std::any_of(steps.begin(), steps.end(), [total](const configs::GameEventScoreAward& step) {
        return step.score == total;
    });
    if (reached) {
        // The index is checked against both ends of goalList before use; with no element for it,
        // the animation and the reward window are skipped and the flow goes on to close the
        // screen.
        const std::int32_t index = BinarySearch::FindIndex(steps, total);
        ProgressView* view = screen->progress.Get();
        ProgressViewElement* element = view != nullptr && index >= 0 && index < view->goalList.itemsCount()
                                           ? view->goalList.GetElement(index)
                                           : nullptr;
        if (element != nullptr) {
            (void)co_await element->PlayOpenAnimation();
            screen = self.Get();
            if (!DailyBonusShowing(screen)) co_return;
            (void)RewardScreen::Show(weekly->rewards,
                                     korv::localization::LStringPtr(korv::localization::LStringPtr(), &GlobalKeys::Reward));
        }
    }
    // The screen is known to be showing here, as every path checks it after its last wait.
    screen->Refresh();
    screen->UIScreen<>::Close();
}

korv::Task<void> DailyBonusScreen::OnClose() {
    // Without this reset, the first close request of the next opening on the same object would
    // skip the collect.
    isClosing = false;
    if (const configs::AdsGlobalConfig* config = configs::AdsGlobalConfig::Instance()) {
        AdsController::TryShowInterstitial(config->dailyBonusInterstitialPlacement);
    }
    return UIScreen<>::OnClose();
}

ItemDropViewFlyTarget* DailyBonusScreen::GetItemStackFlyTarget(const configs::ItemStack& stack) {
    // Decided by the stack type alone, so any Fake stack gets flyTarget, which may be null.
    if (stack.type == configs::StackType::Fake) return flyTarget.Get();
    return UIScreen<>::GetItemStackFlyTarget(stack);
}

}  // namespace tamrows::client
