/*
 * Drives the small widgets of a game event screen: a close button, a currency counter, a score
 * icon, a leaderboard place and a reward row with a progress bar. OnOpen receives the event's
 * behaviour and takes from its data the system the widget shows; the close and rating widgets hide
 * themselves when the event offers nothing for them. Refresh draws from the stored system pointer,
 * so a null pointer leaves the view as it was. Closing and the place query run as tasks that hold
 * the widget through an ObjectRef and resolve it again after their wait.
 */
#include "client/features/events/core/game_event_widgets.h"

#include <utility>

#include "client/features/events/core/game_event_behaviour.h"
#include "client/features/events/core/game_event_screen.h"
#include "client/features/events/core/leaderboard_client_utility.h"
#include "client/features/events/core/game_event_system.h"
#include "client/gui/core/ui_screen.h"
#include "client/widgets/tooltips/award_tooltips.h"
#include "client/widgets/tooltips/text_tooltip.h"
#include "engine/content/content_types.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/live/events/event_leaderboards.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/localization/lkey.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

namespace {

void WidgetSetActive(const engine::core::ObjectRef<engine::core::SceneObject>& object, bool active) {
    if (engine::core::SceneObject* shown = object.Get()) shown->SetActive(active);
}

// The component form switches the whole scene object that owns the component, so whatever else
// sits on that object goes with it. An empty reference is skipped, which lets a layout leave the
// part out.
template <class TComponent>
void WidgetSetActive(const engine::core::ObjectRef<TComponent>& component, bool active) {
    if (TComponent* shown = component.Get()) shown->Owner().SetActive(active);
}

korv::localization::LStringPtr WidgetKeyText(const korv::localization::Lkey<>& key) {
    return std::make_shared<korv::localization::Lkey<>>(key);
}

}  // namespace

// ---- GameEventCloseWidget ----

void GameEventCloseWidget::OnCreated() {
    CommonGameEventWidget::OnCreated();
    click_.Listen(&Owner(), [this] { UserCloseEvent(); });
}

void GameEventCloseWidget::OnOpen(std::shared_ptr<GameEventBehaviour> gameEvent, OpenPriority& openPriority) {
    // Asked before the behaviour is moved into the base call, which leaves gameEvent empty.
    const bool canClose = gameEvent != nullptr && gameEvent->CanUserClose();
    CommonGameEventWidget::OnOpen(std::move(gameEvent), openPriority);
    Owner().SetActive(canClose);
    // An event the player can't close leaves the priority as the base call left it.
    if (canClose) openPriority = OpenPriority::Normal;
}

void GameEventCloseWidget::UserCloseEvent() {
    // The answer is asked for again at the click, because it may have changed since the widget
    // opened.
    if (behaviour == nullptr || !behaviour->CanUserClose()) return;
    AwaitableExtensions::Eat(DoUserClose(engine::core::ObjectRef<GameEventCloseWidget>(this)));
}

korv::Task<void> GameEventCloseWidget::DoUserClose(engine::core::ObjectRef<GameEventCloseWidget> self) {
    // The local pointer keeps the behaviour alive during the wait, even if the widget is destroyed
    // or reopened for another event.
    const std::shared_ptr<GameEventBehaviour> gameEvent = self->behaviour;
    const bool closed = co_await gameEvent->UserClose();
    // The widget may be gone once the wait ends, so the reference is resolved anew. The screen
    // closes only when UserClose yields true; a refusal leaves it open.
    GameEventCloseWidget* widget = self.Get();
    if (!closed || widget == nullptr) co_return;
    if (auto* screen = widget->FindInParents<UIScreen<void>>(true)) screen->Close();
}

// ---- GameEventCurrencyWidget ----

void GameEventCurrencyWidget::OnCreated() {
    CommonGameEventWidget::OnCreated();
    click_.Listen(&Owner(), [this] { OnGameEventCurrencyClick(); });
}

void GameEventCurrencyWidget::OnOpen(std::shared_ptr<GameEventBehaviour> gameEvent, OpenPriority& openPriority) {
    // Null without an event, without data or when the event has no currency of this type; Refresh
    // and the click then do nothing.
    currencySystem = gameEvent != nullptr && gameEvent->data != nullptr ? gameEvent->data->GetCurrencySystem(type) : nullptr;
    CommonGameEventWidget::OnOpen(std::move(gameEvent), openPriority);
}

void GameEventCurrencyWidget::Refresh() {
    ItemStackView* view = currency.Get();
    if (view == nullptr || currencySystem == nullptr) return;
    view->SetData(configs::ItemStack::Special(currencySystem.get(), currencySystem->resourceCount()));
}

void GameEventCurrencyWidget::OnGameEventCurrencyClick() {
    if (currencySystem == nullptr) return;
    (void)TextTooltip::Show(WidgetKeyText(currencySystem->currencyDescription), Get<engine::ui::UiRect>(), nullptr,
                            WidgetKeyText(currencySystem->currencyName), tooltipPosition);
}

// ---- GameEventScoreWidget ----

void GameEventScoreWidget::OnCreated() {
    CommonGameEventWidget::OnCreated();
    click_.Listen(&Owner(), [this] { OnGameEventCurrencyClick(); });
}

void GameEventScoreWidget::OnOpen(std::shared_ptr<GameEventBehaviour> gameEvent, OpenPriority& openPriority) {
    const configs::GameEventData* data = gameEvent != nullptr ? gameEvent->data.get() : nullptr;
    // A system preset in the layout is kept only when it is this event's.
    if (scoringSystem == nullptr || data == nullptr || scoringSystem->owner() != data) {
        // Without event data the pointer becomes null, so a system left from an earlier opening
        // can't be shown for the wrong event.
        scoringSystem = data != nullptr ? data->GetScoringSystem<configs::GameEventScoringSystem>(systemType) : nullptr;
    }
    CommonGameEventWidget::OnOpen(std::move(gameEvent), openPriority);
}

void GameEventScoreWidget::Refresh() {
    ItemStackView* view = score.Get();
    if (view == nullptr || scoringSystem == nullptr) return;
    // The amount is a fixed 1: the view stands for the kind of score, not for the player's total.
    view->SetData(configs::ItemStack::Special(scoringSystem.get(), 1));
}

// Redraws at once. Passing null keeps the old picture, since Refresh returns early, but turns the
// click off.
void GameEventScoreWidget::SetSystem(std::shared_ptr<configs::GameEventScoringSystem> system) {
    scoringSystem = std::move(system);
    Refresh();
}

void GameEventScoreWidget::OnGameEventCurrencyClick() {
    if (scoringSystem == nullptr) return;
    ItemStackView* view = score.Get();
    // The tooltip points at the score view when the layout has one, else at the widget itself.
    engine::ui::UiRect* target = view != nullptr ? view->Get<engine::ui::UiRect>() : Get<engine::ui::UiRect>();
    (void)TextTooltip::Show(WidgetKeyText(configs::GameEventScoringSystem::Description), target, nullptr,
                            WidgetKeyText(configs::GameEventScoringSystem::Name), TooltipPosition::Top);
}

engine::core::SceneObject* GameEventScoreWidget::scoreObject() const {
    ItemStackView* view = score.Get();
    return view != nullptr ? &view->Owner() : nullptr;
}

// ---- GameEventRatingWidget ----

void GameEventRatingWidget::OnOpen(std::shared_ptr<GameEventBehaviour> gameEvent, OpenPriority& openPriority) {
    // The pointer is copied here, not moved, because the checks and the query below still need it.
    CommonGameEventWidget::OnOpen(gameEvent, openPriority);
    // Hidden until the query brings a place; RefreshState shows it again. An event without
    // leaderboards stays hidden.
    Owner().SetActive(false);
    if (gameEvent == nullptr || gameEvent->data == nullptr) return;
    if (gameEvent->data->GetComponent<configs::GameEventScoringSystemWithLeaderboards>() == nullptr) return;
    AwaitableExtensions::Eat(QueryPlace(engine::core::ObjectRef<GameEventRatingWidget>(this), std::move(gameEvent)));
}

korv::Task<void> GameEventRatingWidget::QueryPlace(engine::core::ObjectRef<GameEventRatingWidget> self,
                                                   std::shared_ptr<GameEventBehaviour> gameEvent) {
    const auto leaderboards = gameEvent->data->GetComponent<configs::GameEventScoringSystemWithLeaderboards>();
    const std::int32_t place = co_await LeaderboardClientUtility::GetCurrentPlace(leaderboards);
    // Nothing is drawn if the widget was destroyed during the query. The last viewed place is read
    // after the wait, just before the two are compared.
    if (GameEventRatingWidget* widget = self.Get()) widget->RefreshState(place, leaderboards->lastViewedPlace());
}

void GameEventRatingWidget::HidePlaceChanges() { WidgetSetActive(placeDifference, false); }

void GameEventRatingWidget::RefreshState(std::int32_t place, std::int32_t oldPlace) {
    // Place 0 means there is no place to show, so the widget stays hidden as OnOpen left it.
    if (place == 0) return;
    Owner().SetActive(true);
    // The number of icons sets the limit. With three icons, place 3 takes the icon at index 2,
    // while place 4 shows its number as text; with no icons, place 1 is text too.
    const bool topPlace = place <= static_cast<std::int32_t>(firstPlaceIcons.size());
    WidgetSetActive(firstPlaceImage, topPlace);
    WidgetSetActive(nonFirstPlaceContainer, !topPlace);
    if (topPlace) {
        if (engine::ui::SpriteImage* image = firstPlaceImage.Get()) {
            BundlerImageUtils::SetImageSpriteAsync(*image, firstPlaceIcons[static_cast<std::size_t>(place - 1)], false, false);
        }
    } else if (LText* number = nonFirstPlace.Get()) {
        number->SetText(korv::localization::LString::FromText(std::to_string(place)));
    }
    // An old place of 0 counts as nothing to compare with, so no mark appears. Going from 5 to 3
    // shows placeDecreased, from 3 to 5 placeIncreased, and from 3 to 3 nothing.
    const bool changed = oldPlace != 0 && oldPlace != place;
    WidgetSetActive(placeDifference, changed);
    if (changed) {
        if (engine::ui::SpriteImage* image = placeDifference.Get()) {
            // A greater number is a worse place: the place increased in number.
            BundlerImageUtils::SetImageSpriteAsync(*image, oldPlace < place ? placeIncreased : placeDecreased, false, false);
        }
    }
}

// ---- GameEventProgressRewardView ----

void GameEventProgressRewardView::OnCreated() { click_.Listen(&Owner(), [this] { OnClick(); }); }

void GameEventProgressRewardView::SetData(const Data& data) {
    // Kept for Help, which shows the same rewards in its tooltip at a later click.
    rewards = data.rewards;
    if (ItemStackView* icon = mainIcon.Get()) icon->SetData(rewards);
    // The check mark and the help mark exclude each other: an acquired reward shows the first, an
    // open one the second.
    WidgetSetActive(check, data.acquired);
    WidgetSetActive(help, !data.acquired);
    bar.SetProgress(static_cast<float>(data.current), static_cast<float>(data.required));
}

void GameEventProgressRewardView::Help() {
    AwardToolTip::Show({rewards}, nullptr, Get<engine::ui::UiRect>(), TooltipPosition::Left);
}

// ---- Registration ----

void RegisterGameEventWidgetTypes(engine::content::ContentTypes& types) {
    types.Component<GameEventTabSelection>("GameEventTabSelection");
    types.Component<GameEventCloseWidget>("GameEventCloseWidget");
    types.Component<GameEventCurrencyWidget>("GameEventCurrencyWidget");
    types.Component<GameEventScoreWidget>("GameEventScoreWidget");
    types.Component<GameEventRatingWidget>("GameEventRatingWidget");
    types.Component<GameEventProgressRewardView>("GameEventProgressRewardView");
}

}  // namespace tamrows::client
