/*
 * Runs a screen where event tokens buy rewards line by line along a ladder of score thresholds.
 * Refresh copies the scoring system's level into the screen, cuts a window of three slots from the
 * ladder and passes them to the element views, which compare their own level with the screen's to
 * tell the current line from the locked ones. A tap on an affordable current line goes back to the
 * screen, whose claim coroutine sends the request, animates the claimed line and refreshes again.
 * The coroutines hold object references across their waits, since views can disappear meanwhile.
 */
#include "client/features/events/core/game_event_reward_lines.h"

#include <algorithm>
#include <utility>

#include "client/features/events/core/game_event_behaviour.h"
#include "client/features/events/core/game_event_full_page_reward_line.h"
#include "client/features/events/core/game_event_system.h"
#include "client/features/expeditions/hints/quest_guidance.h"
#include "client/gui/core/screen_lock_scope.h"
#include "client/gui/core/show_part.h"
#include "client/gui/text/ltime_left.h"
#include "client/kernel/await.h"
#include "client/presentation/reward_icons.h"
#include "client/widgets/one_purchase.h"
#include "client/widgets/tooltips/text_tooltip.h"
#include "shared/economy/global_keys.h"
#include "shared/modules/events/game_events.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::client {

namespace {

using configs::ItemStack;

engine::ui::UiRect* RewardLineRectOf(engine::core::SceneObject* object) {
    return object != nullptr ? object->Get<engine::ui::UiRect>() : nullptr;
}

// Null counts as an empty ladder, so callers need no check of their own: the next-arrow test and
// the slide test in ClaimFlow both come out false for 0.
std::int32_t RewardLineCount(const configs::GameEventTokenScoringSystem* scoring) {
    return scoring != nullptr ? static_cast<std::int32_t>(scoring->allAwards().size()) : 0;
}

}  // namespace

// ---- GameEventExtraRewardLineElementView ----

korv::localization::StaticKeyClass GameEventExtraRewardLineElementView::KeyClass() {
    korv::localization::StaticKeyClass type;
    type.name = "GameEventExtraRewardLineElementView";
    type.fields = {korv::localization::StaticKeyField::Key("BuyPreviousFirst", BuyPreviousFirst)};
    return type;
}

void GameEventExtraRewardLineElementView::OnCreated() {
    rewards.InitOnCreate();
    engine::ui::Button* control = button.Get();
    // The purchase listener sits on the button's object and the inactive one on the lock. SetData
    // shows the lock exactly when the button is not interactable, so each state of the line has
    // its own handler.
    purchase_.Listen(control != nullptr ? &control->Owner() : nullptr, [this] { ClickPurchase(); });
    inactive_.Listen(lockObject.Get(), [this] { ClickInactive(); });
}

void GameEventExtraRewardLineElementView::SetData(GameEventExtraRewardLineSlot slot) {
    const bool empty = slot.award == nullptr;
    ShowPart(placeholderView, empty);
    ShowPart(normalView, !empty);
    // Cleared before the early return, so a view reused for an empty slot does not go on reporting
    // itself as current.
    current_ = false;
    if (empty) {
        // An empty slot from Window still carries an index; -1 replaces it so that ClaimFlow's
        // search by level cannot land on a placeholder.
        level = -1;
        return;
    }
    level = slot.level;
    GameEventExtraRewardLineScreen* screen = owner();
    const configs::GameEventTokenScoringSystem* scoring = screen != nullptr ? screen->data.get() : nullptr;
    rewards.SetData(slot.award->awards);
    // Thresholds add up along the ladder, so the price is the step between two of them: after a
    // threshold of 100, a line at 250 costs 150. Without a screen or scoring system the price view
    // keeps what it had.
    if (ItemStackView* view = price.Get(); view != nullptr && scoring != nullptr) {
        view->SetData(ItemStack::Special(scoring, slot.award->score - slot.prevScore));
    }
    // Depends on Refresh having stored the screen's level before it fills the list. A view without
    // a screen counts as locked.
    current_ = screen != nullptr && level == screen->level;
    ShowPart(bgActive, current_);
    ShowPart(bgLock, !current_);
    if (engine::ui::Button* control = button.Get()) control->interactable = current_;
    ShowPart(lockObject, !current_);
    // The last line gets no arrow: in a ladder of five, level 4 gives 5 < 5.
    ShowPart(nextArrow, level + 1 < RewardLineCount(scoring));
}

void GameEventExtraRewardLineElementView::ClickPurchase() {
    GameEventExtraRewardLineScreen* screen = owner();
    if (screen == nullptr || screen->data == nullptr) return;
    std::int32_t tier = 0;
    // The reported tier has to match this line, because the view shows the state of the last
    // refresh while the scoring system may have moved on since. A mismatch takes the hint path
    // below, just like a shortage of tokens.
    if (screen->data->NextRewardAvailable(tier, false) && tier == level) {
        screen->ClaimNextReward();
        return;
    }
    // Not enough tokens: lead the player to where they come from.
    engine::ui::Button* control = button.Get();
    // The hint is asked for with a stack of one token, not with the amount still missing.
    std::shared_ptr<TutorialHint> hint = QuestGuidance::AcquireObjectsOnScene(ItemStack::Special(screen->data.get(), 1));
    RunLogged(QuestGuidance::ShowHintOnButton(RewardLineRectOf(control != nullptr ? &control->Owner() : nullptr), nullptr,
                                              std::move(hint), QuestTutorialContext::Resource));
}

void GameEventExtraRewardLineElementView::ClickInactive() {
    engine::ui::Button* control = button.Get();
    // The lock stands in as the anchor when there is no button; if both are gone, RewardLineRectOf
    // turns the null anchor into a null rectangle.
    engine::core::SceneObject* anchor = control != nullptr ? &control->Owner() : lockObject.Get();
    (void)TextTooltip::Show(std::make_shared<korv::localization::Lkey<>>(BuyPreviousFirst), RewardLineRectOf(anchor), nullptr, nullptr,
                            TooltipPosition::Top);
}

// ---- GameEventExtraRewardLineScreen ----

GUIPromise<GameEventExtraRewardLineScreen> GameEventExtraRewardLineScreen::Show(std::shared_ptr<configs::GameEventTokenScoringSystem> scoring) {
    return ShowRaw<GameEventExtraRewardLineScreen>(std::move(scoring));
}

void GameEventExtraRewardLineScreen::OnCreated() {
    UIScreen<>::OnCreated();
    elements.InitOnCreate();
    mainRewardClick_.Listen(mainReward.Get(), [this] { ShowMainReward(); });
}

// Only stores the scoring system; the labels and lines change when Refresh next reads it.
void GameEventExtraRewardLineScreen::SetData(std::shared_ptr<configs::GameEventTokenScoringSystem> scoring) { data = std::move(scoring); }

korv::Task<void> GameEventExtraRewardLineScreen::OnOpen() {
    korv::Task<void> opening = UIScreen<>::OnOpen();
    RunLogged(DoShowTooltips());
    // Callers await the base opening alone. The tooltip's coroutine runs beside it, so its ten
    // seconds do not hold the opening up.
    return opening;
}

std::int32_t GameEventExtraRewardLineScreen::GetPrevScore() const {
    if (level == 0 || data == nullptr) return 0;
    const std::span<const configs::GameEventScoreAward> lines = data->allAwards();
    // With thresholds 100, 250 and 450, level 2 reads lines[1] and gives 250. A level greater than
    // the number of lines fails the bounds test and gives 0.
    const std::size_t index = static_cast<std::size_t>(level - 1);
    return index < lines.size() ? lines[index].score : 0;
}

std::array<GameEventExtraRewardLineScreen::ElementData, 3> GameEventExtraRewardLineScreen::Window(
    std::span<const configs::GameEventScoreAward> lines, std::int32_t level, std::int32_t prevScore) {
    const std::int32_t count = static_cast<std::int32_t>(lines.size());
    // The window starts at the current line, or ends at the last one (before the first line for a
    // ladder shorter than three).
    const std::int32_t start = level < count - 3 ? level : count - 3;
    std::array<ElementData, 3> slots{};
    std::int32_t previous = prevScore;
    for (std::int32_t i = 0; i < 3; ++i) {
        const std::int32_t index = start + i;
        // This test must precede the lookup, as the index can be negative. Empty slots leave the
        // running threshold alone, so the first filled slot still receives prevScore.
        if (index < level || index >= count) {
            slots[static_cast<std::size_t>(i)] = ElementData{index, 0, nullptr};
            continue;
        }
        const configs::GameEventScoreAward& line = lines[static_cast<std::size_t>(index)];
        // The slot points into the ladder instead of copying the award, so it is valid only while
        // the scoring system's list stays in place.
        slots[static_cast<std::size_t>(i)] = ElementData{index, previous, &line};
        previous = line.score;
    }
    return slots;
}

void GameEventExtraRewardLineScreen::Refresh() {
    UIScreen<>::Refresh();
    if (data == nullptr) return;
    // 1. The time left of the event that owns the line.
    if (LText* label = timer.Get()) {
        GameEventSystem* system = GameEventSystem::Instance();
        const configs::GameEventData* owner = data->owner();
        // When the system, the owner or the behaviour is absent, the label keeps its earlier text.
        const auto behaviour = system != nullptr && owner != nullptr ? system->GetEventBehaviour(*owner) : nullptr;
        if (behaviour != nullptr) label->SetText(std::make_shared<LTimeLeft>(behaviour->timeEnd()));
    }
    // 2. Every line claimed: the completed state alone.
    level = data->level();
    const std::span<const configs::GameEventScoreAward> lines = data->allAwards();
    const std::int32_t count = static_cast<std::int32_t>(lines.size());
    // A level equal to the count means the last line is claimed. An empty ladder at level 0 also
    // ends here, so lines.back() further down has a line to read.
    const bool completed = level >= count;
    ShowPart(completedState, completed);
    ShowPart(mainState, !completed);
    if (completed) return;
    // 3. The tokens gathered toward the current line.
    if (ItemStackView* view = amount.Get()) view->SetData(ItemStack::Special(data.get(), data->currentScore() - GetPrevScore()));
    // 4. and 5. The window, and the last line's preview while it is outside it.
    listBuffer = Window(lines, level, GetPrevScore());
    elements.SetData(listBuffer);
    ShowPart(mainReward, level + 3 < count);
    // The preview's own stack view, when its layout has one, shows the last line's reward.
    if (engine::core::SceneObject* preview = mainReward.Get()) {
        if (ItemStackView* view = preview->FindInChildren<ItemStackView>(true)) view->SetRewardsOrIcon(lines.back().awards);
    }
}

void GameEventExtraRewardLineScreen::ClaimNextReward() { RunLogged(ClaimFlow()); }

// The slide plays only when the refresh has really moved the window. With five lines its start
// moves for the new levels 1 and 2 (5 - 3 >= 2), but at level 3 it stays at 2 and nothing slides.
korv::Task<void> GameEventExtraRewardLineScreen::ClaimFlow() {
    if (data == nullptr) co_return;
    // 1. The screen stack stays locked for the whole claim, also when it fails.
    const ScreenLockScope lock;
    // The screen can be destroyed during a wait, so it is fetched again through this reference
    // before any further step uses it.
    const engine::core::ObjectRef<GameEventExtraRewardLineScreen> self(this);
    // 2. The claim.
    auto request = std::make_shared<modules::GameEvents::ClaimReward>();
    request->component = data;
    const std::shared_ptr<Inventory::RewardsResponse> response = co_await *request;
    GameEventExtraRewardLineScreen* screen = self.Get();
    if (screen == nullptr) co_return;
    // 3. The claimed line's rewards fly from it, and it collapses.
    const std::int32_t claimed = screen->level;
    // Searches by the level stored at the last refresh, because the views still carry the levels
    // they got then, while the scoring system itself may already have advanced.
    if (GameEventExtraRewardLineElementView* line = screen->elements.Find([claimed](auto& view) { return view.level == claimed; })) {
        const engine::core::ObjectRef<GameEventExtraRewardLineElementView> lineRef(line);
        // A null response skips only the flying rewards; the collapse and the refresh still
        // happen.
        if (response != nullptr) RewardIcons::SpawnRewards(*response, line->Owner(), RewardSpawnAnimation::Drop);
        co_await line->collapse.Play();
        // Reset comes before Refresh, which may give this view another line, so the collapsed pose
        // is not carried over to it.
        if (GameEventExtraRewardLineElementView* alive = lineRef.Get()) alive->collapse.Reset();
        screen = self.Get();
        if (screen == nullptr) co_return;
    }
    // 4. The level has advanced.
    screen->Refresh();
    // 5. The window slides while lines remain beyond it.
    if (RewardLineCount(screen->data.get()) - 3 >= screen->level) (void)screen->moveElements.Play();
    // 6. The new current line lights up.
    const std::int32_t next = screen->level;
    // After the last line is claimed the level equals the number of lines. Refresh has then
    // returned before refilling the views, none of them carries that level, and no highlight
    // plays.
    if (GameEventExtraRewardLineElementView* line = screen->elements.Find([next](auto& view) { return view.level == next; })) {
        co_await line->highlight.Play();
    }
}

GUIPromise<AwardToolTip> GameEventExtraRewardLineScreen::ShowMainRewardTooltip() {
    std::vector<ItemStack> stacks;
    // Copies the last line's stacks, so the tooltip does not depend on the ladder afterwards.
    // Without data or lines it still opens, with an empty list.
    if (data != nullptr && !data->allAwards().empty()) stacks = data->allAwards().back().awards;
    return GlobalToolTip::ShowRaw<AwardToolTip>(
        AwardToolTip::Data{std::make_shared<korv::localization::Lkey<>>(GlobalKeys::Reward), std::move(stacks)},
        RewardLineRectOf(mainReward.Get()), nullptr, TooltipPosition::Top);
}

void GameEventExtraRewardLineScreen::ShowMainReward() { (void)ShowMainRewardTooltip(); }

void GameEventExtraRewardLineScreen::ShowHelp() {
    if (!help.empty()) (void)FullScreenHelpScreen::ShowFullScreenHelp(help);
}

// Uses the screen's members only up to the call that opens the tooltip. The later steps work on
// local values, so the wait can outlast the screen.
korv::Task<void> GameEventExtraRewardLineScreen::DoShowTooltips() {
    // The preview shows only while the last line is outside the window; no tooltip points at a
    // hidden preview.
    engine::core::SceneObject* preview = mainReward.Get();
    if (preview == nullptr || !preview->ActiveInHierarchy()) co_return;
    const GUIPromise<AwardToolTip> shown = ShowMainRewardTooltip();
    AwardToolTip* tooltip = co_await shown.ShowTask();
    if (tooltip == nullptr) co_return;
    const engine::core::ObjectRef<AwardToolTip> held(tooltip);
    co_await Await::GetAwaiter(kMainRewardTooltipSeconds);
    // The tooltip may have gone during the wait: the reference covers a destroyed one, opened()
    // one that exists but is already closed.
    if (AwardToolTip* still = held.Get(); still != nullptr && still->opened()) still->Close();
}

// ---- Registration ----

void RegisterRewardLineTypes(engine::content::ContentTypes& types) {
    types.Component<GameEventExtraRewardLineScreen>("GameEventExtraRewardLineScreen");
    types.Component<GameEventExtraRewardLineElementView>("GameEventExtraRewardLineElementView");
}

void RegisterRewardLineReflection(korv::TypeRegistrar& registrar) {
    // Only views with a KeyClass are declared here; the extra line's screen has none and is
    // therefore registered as a component only.
    registrar.Type<GameEventExtraRewardLineElementView>("GameEventExtraRewardLineElementView",
                                                        "tamrows::client::GameEventExtraRewardLineElementView")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&GameEventExtraRewardLineElementView::KeyClass));
    registrar.Type<GameEventFullPageRewardLine>("GameEventFullPageRewardLine", "tamrows::client::GameEventFullPageRewardLine")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&GameEventFullPageRewardLine::KeyClass));
}

}  // namespace tamrows::client
