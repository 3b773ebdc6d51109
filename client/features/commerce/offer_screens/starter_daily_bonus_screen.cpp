/*
 * Shows a row of days for a daily reward offer and collects the reward that is waiting. Refresh
 * maps the player's record onto the widgets; the timer's callback and collections that leave the
 * offer running lead back to it. Upgrade performs the collection as a coroutine, and Close goes
 * through it first when a reward is still waiting. Two flags keep these paths from overlapping,
 * and since the screen may vanish during a wait, the coroutines look it up again before touching
 * it.
 */
#include "client/features/commerce/offer_screens/starter_daily_bonus_screen.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "client/bundles/bundler.h"
#include "client/features/commerce/offer_screens/offer_interaction.h"
#include "client/features/commerce/offer_screens/offer_screen_factory.h"
#include "client/gui/core/screen_lock_scope.h"
#include "client/gui/core/show_part.h"
#include "client/gui/text/localization_utils.h"
#include "client/presentation/reward_icons.h"
#include "client/widgets/popups/reward_screen.h"
#include "engine/content/content_types.h"
#include "shared/economy/global_keys.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/localization/lstring_values.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::client {

namespace {

// The days whose collection plays the day's animations and shows the next day's timer.
constexpr int kAnimatedDays = 6;

// Index `index` of a list of `count` clamped into it.
std::size_t ClampedDay(int index, std::size_t count) {
    // `count` must be at least 1: zero would make the upper bound -1, below the lower one, which
    // std::clamp does not allow. Both callers check for an empty list first. With a count of 7,
    // index 7 gives 6 and index -1 gives 0.
    return static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(count) - 1));
}

}  // namespace

// ---- The day view ----

void StarterDailyBonusDayView::SetData(StarterDailyBonusDay data) {
    // Stays zero-based so that Upgrade can find this view by day; the number and caption key shown
    // start at one, so index 0 reads 1.
    dayNum = data.index;
    if (engine::ui::SpriteImage* picture = image.Get()) picture->sprite = data.sprite;
    if (LText* number = day.Get()) number->SetText(std::make_shared<korv::localization::Lint>(data.index + 1));
    if (LText* caption = reward.Get()) {
        caption->SetText(std::make_shared<korv::localization::Lkey<>>(StarterDailyBonusScreen::RewardsNames().GetKey(data.index + 1)));
    }
    // Exactly one background is on. With 2 days collected, days 0 and 1 are completed, day 2 is
    // active if its reward is available and future if not, and day 3 onwards is future.
    const bool today = data.index == data.collected;
    ShowPart(bgActive, today && data.available);
    ShowPart(bgCompleted, data.index < data.collected);
    ShowPart(bgFuture, data.index > data.collected || (today && !data.available));
}

// ---- The screen ----

korv::localization::LkeyCollection<int>& StarterDailyBonusScreen::RewardsNames() {
    // Built once, on the first call. KeyClass stores its address, so it has to be one lasting
    // object and not a fresh collection per call.
    static korv::localization::LkeyCollection<int> names = [] {
        korv::localization::LkeyCollection<int> made;
        for (int key = 1; key <= kAnimatedDays; ++key) made.Add(key, std::to_string(key));
        return made;
    }();
    return names;
}

korv::localization::StaticKeyClass StarterDailyBonusScreen::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.nameSpace = "Gui.Screens";
    type.name = "StarterDailyBonusScreen";
    type.fields = {StaticKeyField::Collection("RewardsNames", &RewardsNames())};
    return type;
}

// `day` and the two collection flags are left at their defaults, so a copy never starts in the
// middle of a collection.
StarterDailyBonusScreen::StarterDailyBonusScreen(const StarterDailyBonusScreen& other)
    : OfferScreen(other), IDataView<std::shared_ptr<configs::StarterDailyBonus>>(other), dayRewards(other.dayRewards),
      dayImages(other.dayImages), splash(other.splash), daysView(other.daysView), nextRewardView(other.nextRewardView),
      nextRewardTimerGroup(other.nextRewardTimerGroup), nextRewardTimer(other.nextRewardTimer), l7(other.l7), button(other.button),
      updateAnim(other.updateAnim), tooltipAppearAnim(other.tooltipAppearAnim), imageAnim(other.imageAnim) {}

GUIPromise<StarterDailyBonusScreen> StarterDailyBonusScreen::Show(std::shared_ptr<configs::StarterDailyBonus> offer) {
    return UIScreen<>::ShowRaw<StarterDailyBonusScreen, std::shared_ptr<configs::StarterDailyBonus>>(std::move(offer));
}

void StarterDailyBonusScreen::SetData(std::shared_ptr<configs::StarterDailyBonus> data) {
    OfferScreen::SetData(std::move(data));
    // Binding an offer starts afresh; a leftover collecting_ would make Upgrade refuse every
    // click.
    collecting_ = false;
    closingAfterCollect_ = false;
}

bool StarterDailyBonusScreen::rewardAvailable() const {
    return info != nullptr && info->state == configs::OfferState::Active && info->t.Passed();
}

void StarterDailyBonusScreen::LoadSplash(int index) {
    if (dayImages.empty()) return;
    if (engine::ui::SpriteImage* picture = splash.Get()) {
        BundlerImageUtils::SetSpriteAsync(*picture, dayImages[ClampedDay(index, dayImages.size())]);
    }
    // The next index is clamped as well: with 7 pictures, index 2 shows 2 and prefetches 3, while
    // index 6 uses picture 6 for both.
    const SpriteReference& next = dayImages[ClampedDay(index + 1, dayImages.size())];
    if (next.IsSet()) AwaitableExtensions::Eat(quarnel::bundler::Bundler::Prefetch(next.guid()));
}

void StarterDailyBonusScreen::ShowTimer(korv::Timestamp until) {
    LText* text = nextRewardTimer.Get();
    if (text == nullptr) return;
    // The callback can outlive the screen or arrive after it has closed, hence the reference and
    // the opened() check. Its Refresh swaps the timer for the button once the time has passed.
    const engine::core::ObjectRef<StarterDailyBonusScreen> self(this);
    text->SetText(LocalizationUtils::TimeLeftString(until, [self] {
        if (StarterDailyBonusScreen* screen = self.Get(); screen != nullptr && screen->opened()) screen->Refresh();
    }));
}

void StarterDailyBonusScreen::Refresh() {
    // The latest record replaces the bound one; if the lookup finds none, the old one stays in
    // use.
    if (std::shared_ptr<configs::OfferInfo> record = RecordOf(offer().get())) info = record;
    if (info == nullptr || info->state != configs::OfferState::Active) {
        Close();
        return;
    }
    // dayRewards leaves out the last day, so six pictures make the last day's number 7.
    if (LText* last = l7.Get()) last->SetText(std::make_shared<korv::localization::Lint>(static_cast<int>(dayRewards.size()) + 1));
    updateAnim.Reset();
    // The count of collected days is also the zero-based index of the current day: 2 collected
    // means index 2, the third day.
    day = korv::TruncToInt32(info->f);
    const bool available = info->t.Passed();
    std::vector<StarterDailyBonusDay> days;
    for (std::size_t i = 0; i < dayRewards.size(); ++i) days.push_back({dayRewards[i].get(), static_cast<int>(i), day, available});
    daysView.SetData(days);

    const auto* config = dynamic_cast<const configs::StarterDailyBonus*>(offer().get());
    const bool hasReward = config != nullptr && !config->daysRewards.empty();
    ShowPart(nextRewardView, hasReward);
    if (ItemStackView* next = nextRewardView.Get(); next != nullptr && hasReward) {
        // After the last day the index stays on the final reward: with 7 rewards, day 7 still
        // shows entry 6.
        next->SetData(config->daysRewards[ClampedDay(day, config->daysRewards.size())]);
    }
    LoadSplash(day);
    ShowPart(nextRewardTimerGroup, !available);
    ShowPart(button, available);
    if (!available) ShowTimer(info->t);
    OfferScreen::Refresh();
}

// The handler does not wait for the task; repeated clicks are turned away inside Upgrade.
void StarterDailyBonusScreen::UpgradeClick() { AwaitableExtensions::Eat(Upgrade()); }

korv::Task<bool> StarterDailyBonusScreen::Upgrade() {
    if (collecting_) co_return false;
    // Set before the first wait, so a second call during the collection returns false at once.
    collecting_ = true;
    const engine::core::ObjectRef<StarterDailyBonusScreen> self(this);
    // The lock lives in the coroutine's frame, so it covers the request and the awaited animations
    // and ends on every return path.
    ScreenLockScope lock;
    // Copied because a Refresh during the wait can change `day`, and the member can't be read once
    // the screen is gone.
    const int today = day;
    std::optional<AnimationPlayback> imagePlay;
    // The next picture and the animations start before the answer arrives: on day 2, picture 3 is
    // already loading. A refusal is undone by the Refresh below.
    if (today < kAnimatedDays) {
        LoadSplash(today + 1);
        StarterDailyBonusDayView* current =
            daysView.Find([today](StarterDailyBonusDayView& view) { return view.dayNum == today; });
        if (current != nullptr) (void)current->PlayAnim();
        if (today >= 0 && static_cast<std::size_t>(today) < imageAnim.size()) imagePlay = imageAnim[static_cast<std::size_t>(today)].Play();
    }
    const OfferInteraction collected = co_await InteractWithOfferLogged(offer());
    // From here on, work goes through `screen` and not `this`, which may have been destroyed
    // during the wait.
    StarterDailyBonusScreen* screen = self.Get();
    if (screen == nullptr) co_return collected.ok;
    if (!collected.ok) {
        // The day stays as it was: the refresh puts back today's picture and the button.
        screen->collecting_ = false;
        screen->Refresh();
        co_return false;
    }
    const std::shared_ptr<configs::OfferInfo> record = RecordOf(screen->offer().get());
    if (record != nullptr) screen->info = record;
    // A record that has left Active means this was the last reward; a missing record is treated
    // the same way.
    const bool completed = screen->info == nullptr || screen->info->state != configs::OfferState::Active;
    if (today < kAnimatedDays && !completed) {
        screen->ShowTimer(screen->info->t);
        (void)screen->updateAnim.Play();
    }
    // collecting_ is still set during this wait, so a Close in the meantime goes straight to the
    // base close and does not collect again.
    if (imagePlay.has_value()) (void)co_await *imagePlay;
    screen = self.Get();
    if (screen == nullptr) co_return true;
    screen->collecting_ = false;
    const std::shared_ptr<Inventory::RewardsResponse>& response = collected.response;
    if (completed) {
        (void)RewardScreen::Show(response != nullptr ? response->rewards : std::vector<configs::ItemStack>{},
                                 std::make_shared<korv::localization::Lkey<>>(GlobalKeys::Reward), nullptr, RewardAnimation::Box);
        // When the collection was started by Close, CollectThenClose does the closing.
        if (!screen->closingAfterCollect_) screen->Close();
        co_return true;
    }
    if (engine::ui::SpriteImage* from = screen->splash.Get(); from != nullptr && response != nullptr) {
        (void)RewardIcons::SpawnRewards(*response, from->Owner(), RewardSpawnAnimation::Drop);
    }
    screen->Refresh();
    AnimationPlayback appear = screen->tooltipAppearAnim.Play();
    (void)co_await appear;
    co_return true;
}

void StarterDailyBonusScreen::Close() {
    // A close is already pending behind a collection, so repeated requests are ignored.
    if (closingAfterCollect_) return;
    if (!collecting_ && opened()) {
        if (std::shared_ptr<configs::OfferInfo> record = RecordOf(offer().get())) info = record;
        if (rewardAvailable()) {
            // Set before the task starts, because the collection can itself reach Close through
            // Refresh.
            closingAfterCollect_ = true;
            AwaitableExtensions::Eat(CollectThenClose());
            return;
        }
    }
    OfferScreen::Close();
}

// Ignores Upgrade's result, so a refusal does not keep the screen open. It calls the base Close
// explicitly: the override would find the reward still waiting after a refusal and begin another
// collection.
korv::Task<void> StarterDailyBonusScreen::CollectThenClose() {
    const engine::core::ObjectRef<StarterDailyBonusScreen> self(this);
    (void)co_await Upgrade();
    StarterDailyBonusScreen* screen = self.Get();
    if (screen == nullptr) co_return;
    screen->closingAfterCollect_ = false;
    screen->OfferScreen::Close();
}

OfferScreen::Purchases StarterDailyBonusScreen::GetCurrentImpressions(const configs::OfferInfo& record) {
    return record.purchases.value_or(Purchases{});
}

void RegisterStarterDailyBonusScreenTypes(engine::content::ContentTypes& types) {
    types.Component<StarterDailyBonusScreen>("StarterDailyBonusScreen");
    types.Component<StarterDailyBonusDayView>("StarterDailyBonusDayView");
    // The handler is bound by this string, so renaming the method alone does not change the name
    // it is invoked by.
    types.Invokable<StarterDailyBonusScreen>("UpgradeClick", &StarterDailyBonusScreen::UpgradeClick);
    OfferScreenFactory::Register(OfferScreenFactory::Row::StarterDailyBonus,
                                 OfferScreenFactory::Direct<StarterDailyBonusScreen, configs::StarterDailyBonus>());
}

void RegisterStarterDailyBonusScreenReflection(korv::TypeRegistrar& registrar) {
    registrar.Type<StarterDailyBonusScreen>("StarterDailyBonusScreen", "tamrows::client::StarterDailyBonusScreen")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&StarterDailyBonusScreen::KeyClass));
}

}  // namespace tamrows::client
