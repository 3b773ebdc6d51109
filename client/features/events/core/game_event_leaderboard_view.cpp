/*
 * Lists the player's group on an event's leaderboard and keeps the player's own row in view.
 * OnOpen takes the scoring system from the event; opening on a new system or enabling the view
 * runs UpdateLeaderboard, which requests the group and passes the answer to FillRows. Rows reach
 * back to the view through owner() for the system, the sprites and the previous place, so the
 * view's state must be set before they are filled. The refresh timer and the last listed score
 * decide together whether a call lists again.
 */
#include "client/features/events/core/game_event_leaderboard_view.h"

#include <utility>

#include "client/features/events/core/game_event_behaviour.h"
#include "client/features/events/core/game_event_screen.h"
#include "client/features/events/core/game_event_widgets.h"
#include "client/features/retention/prompts/leaderboard_row_user.h"
#include "client/gui/core/bundler_image_utils.h"
#include "client/gui/core/show_part.h"
#include "client/kernel/engine_seams.h"
#include "client/widgets/tooltips/award_tooltips.h"
#include "shared/economy/global_keys.h"
#include "shared/localization/lstring_values.h"
#include "shared/modules/events/game_events.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {

namespace {

// Shows the scoring system's score icon on the image, when both are there.
void LeaderboardViewScoreIcon(engine::ui::SpriteImage* image, const configs::GameEventScoringSystemWithLeaderboards* system) {
    if (image == nullptr || system == nullptr || !system->scoreIcon) return;
    BundlerImageUtils::SetSpriteAsync(*image, SpriteReference(system->scoreIcon->assetGuid));
}

}  // namespace

// Rows -----------------------------------------------------------------------------------------

GameEventLeaderboardView* GameEventLeaderboardElement::owner() { return FindBoard(owner_); }

void GameEventLeaderboardElement::ShowScoreIcon() {
    GameEventLeaderboardView* view = owner();
    const configs::GameEventScoringSystemWithLeaderboards* system = view != nullptr ? view->system.get() : nullptr;
    // The pointer is only compared, never dereferenced, so a refill for the same system stops
    // here.
    if (system == shownIconOf_) return;
    LeaderboardViewScoreIcon(scoreIcon.Get(), system);
    // A null system is remembered too; the helper leaves the image alone in that case, so the
    // earlier icon stays on it.
    shownIconOf_ = system;
}

const engine::render::Sprite* GameEventLeaderboardElement::PrizeSprite() {
    GameEventLeaderboardView* view = owner();
    return view != nullptr ? view->prizePlaceSprite.get() : nullptr;
}

// The result points into the view's own vector, so it must not be kept beyond the view's life;
// null when no view encloses the row.
const std::vector<SpriteField>* GameEventLeaderboardElement::SpecialPlaceSprites() {
    GameEventLeaderboardView* view = owner();
    return view != nullptr ? &view->firstThreePlacesSpecialSprites : nullptr;
}

// Returns what the list helper reports, or false for a row without its own list, whose box is
// shown unfilled.
bool GameEventLeaderboardElement::ListAwards(const std::vector<configs::ItemStack>& rewards) {
    if (hasLargeRewardList()) return ListLeaderboardRowRewards(giftList, rewardsBox.Get(), rewards);
    ShowPart(rewardsBox.Get(), true);
    return false;
}

const std::vector<configs::ItemStack>* GameEventLeaderboardElement::PlaceAward() const {
    // The cast is needed because owner() is not const: it passes owner_ to FindBoard, which keeps
    // the found view there. A const call may therefore still write that field.
    GameEventLeaderboardView* view = const_cast<GameEventLeaderboardElement*>(this)->owner();
    if (view == nullptr || view->system == nullptr || view->system->config == nullptr) return nullptr;
    return view->system->config->PlacementAward(tier, currentPlace);
}

engine::core::SceneObject* GameEventLeaderboardElement::giftsObject() const {
    return const_cast<ItemStackList&>(giftList).container();
}

void GameEventLeaderboardElementPlayer::RenderUser() {
    RenderLeaderboardPlayer(level.Get(), nickname.Get(), avatar.Get());
    GameEventLeaderboardView* view = owner();
    // The previous place belongs to the view, not the row; without a view 0 is passed.
    ShowLeaderboardPlaceChange(placeChangingImage.Get(), view != nullptr ? view->previousPlace : 0, currentPlace, placeDecreased.get(),
                               placeIncreased.get());
}

// Pins the row during the vertical layout pass. UpdatePlayerCard marks the content for rebuild on
// scrolling, which is what brings control back here as the list moves.
void GameEventLeaderboardElementPlayer::SetLayout(engine::ui::Axis axis) {
    if (axis != engine::ui::Axis::Vertical) return;
    auto* rect = Owner().Get<engine::ui::UiRect>();
    GameEventLeaderboardView* view = owner();
    if (rect == nullptr || view == nullptr) return;
    pin_.Apply(*rect, view->scrollableArea.Get(), 0, 0);
}

// View -----------------------------------------------------------------------------------------

void GameEventLeaderboardView::OnCreated() {
    CommonGameEventWidget::OnCreated();
    // The builder has no container, so it always copies: the template itself shows no row, as a
    // copy of a filled row would carry the award views its list made.
    if (GameEventLeaderboardElement* card = regularEntryCard.Get()) card->Owner().SetActive(false);
    if (GameEventLeaderboardElementPlayer* card = playerEntryCard.Get()) card->Owner().SetActive(false);
    if (engine::ui::ScrollView* view = scrollableArea.Get()) {
        // The callback captures a bare this, so the subscription is held in a member and does not
        // outlive the view.
        scrolled_ = view->positionChanged.Subscribe([this](engine::math::Vector2 position) { UpdatePlayerCard(position); });
    }
}

void GameEventLeaderboardView::OnOpen(std::shared_ptr<GameEventBehaviour> gameEvent, OpenPriority& openPriority) {
    // Read before the base call below, which moves gameEvent away.
    std::shared_ptr<configs::GameEventScoringSystemWithLeaderboards> candidate =
        gameEvent != nullptr && gameEvent->data != nullptr ? gameEvent->data->GetComponent<configs::GameEventScoringSystemWithLeaderboards>()
                                                           : nullptr;
    // Set ahead of the early return, so the tab's visibility is applied at each opening, also for
    // an unchanged system.
    SetTabVisible(candidate != nullptr);
    openPriority = OpenPriority::Normal;
    CommonGameEventWidget::OnOpen(std::move(gameEvent), openPriority);

    // Reopening with the same system object keeps the rows, the timer and the last score.
    if (candidate == system) return;
    system = std::move(candidate);
    if (GameEventScoreWidget* widget = scoreWidget.Get()) widget->SetSystem(system);
    // The elapsed time against minus infinity is infinite, so no finite timeout can make the next
    // listing look fresh, even if the new system has the same score. If the view is inactive now,
    // the listing is left to OnEnabled.
    leaderboardRefreshTimer = -std::numeric_limits<float>::infinity();
    if (ActiveAndEnabled()) UpdateLeaderboardIfStale();
}

void GameEventLeaderboardView::RefreshInactive() {
    // Without a system the mark is hidden, as OnOpen hides the whole tab then.
    if (engine::core::SceneObject* mark = tabLockIcon.Get()) mark->SetActive(system != nullptr && !system->HasLeaderboard());
}

void GameEventLeaderboardView::OnEnabled() {
    CommonGameEventWidget::OnEnabled();
    UpdateLeaderboardIfStale();
}

void GameEventLeaderboardView::UpdateLeaderboardIfStale() { AwaitableExtensions::Eat(UpdateLeaderboard()); }

korv::Task<void> GameEventLeaderboardView::UpdateLeaderboard() {
    if (system == nullptr) co_return;
    ICommonGameEventScreen* common = GetScreen();
    if (auto* screen = common != nullptr ? dynamic_cast<GameEventScreen<void>*>(common->screen()) : nullptr) {
        // Done before the freshness check, so the place changes are hidden even when no new
        // listing follows.
        if (GameEventRatingWidget* rating = screen->GetWidget<GameEventRatingWidget>()) rating->HidePlaceChanges();
    }
    const float now = Engine::Clock().time();
    const std::int32_t score = system->currentScore();
    // Both conditions must hold to skip. With a timeout of 60 and a listing at time 100, a call at
    // 130 with the same score stops here, while one at 160 lists again; a changed score lists at
    // either time.
    if (now - leaderboardRefreshTimer < leaderboardRefreshTimeout && score == lastUpdatePlayerScore) co_return;

    if (engine::ui::ScrollView* view = scrollableArea.Get()) view->SetNormalizedPosition(engine::ui::Axis::Vertical, 1);
    const bool hasLeaderboard = system->HasLeaderboard();
    ShowPart(leaderboardRoot.Get(), hasLeaderboard);
    ShowPart(leaderboardLockedRoot.Get(), !hasLeaderboard);
    if (!hasLeaderboard) {
        if (LText* label = minLeaderboardRequirements.Get()) {
            label->SetText(GlobalKeys::Relative(static_cast<float>(score), static_cast<float>(system->minScoreForLeaderboard)));
        }
        LeaderboardViewScoreIcon(requirementsIcon.Get(), system.get());
        // Leaves without storing the timer or score, so the locked state is evaluated anew unless
        // an earlier listing still counts as fresh, and no request is sent.
        co_return;
    }

    // Stored before the wait, so a second call while the request is under way counts as fresh and
    // sends no duplicate. After a failure the next attempt likewise waits for the timeout, a new
    // score or a new system.
    leaderboardRefreshTimer = now;
    lastUpdatePlayerScore = score;
    const engine::core::ObjectRef<GameEventLeaderboardView> self(this);
    // Holding the system here keeps it alive during the wait, so its address cannot be reused by
    // another system and the comparison after the answer is reliable.
    const std::shared_ptr<configs::GameEventScoringSystemWithLeaderboards> listed = system;
    auto request = std::make_shared<modules::GameEvents::GetLeaderboards>();
    request->leaderboard = listed;
    const std::shared_ptr<configs::LeaderboardResponse> response = co_await *request;
    // An answer for a view destroyed meanwhile, or one that moved to another event, fills nothing.
    GameEventLeaderboardView* view = self.Get();
    if (view == nullptr || view->system != listed || !response) co_return;
    view->FillRows(*response);
}

void GameEventLeaderboardView::FillRows(const configs::LeaderboardResponse& response) {
    // Must come before the fill, because the player's row reads it through owner() when it renders
    // its place change.
    previousPlace = response.prevPlace;
    GameEventLeaderboardElement* regular = regularEntryCard.Get();
    // The tier falls back to 0 without a system, since this method can be called directly.
    rows_.Fill(response, system != nullptr ? system->tier() : 0, playerEntryCard.Get(),
               [this, regular]() -> LeaderboardRow* { return listBuilder.AddOrCopyElement(regular); });
    if (engine::ui::UiRect* content = layoutGroup.Get()) engine::ui::Layout::MarkForRebuild(*content);
}

// The position itself is not needed: the rebuild runs the layout pass again, and the player's row
// pins itself there.
void GameEventLeaderboardView::UpdatePlayerCard(engine::math::Vector2 /*position*/) {
    if (engine::ui::UiRect* content = layoutGroup.Get()) engine::ui::Layout::MarkForRebuild(*content);
}

std::vector<GameEventLeaderboardElement*> GameEventLeaderboardView::Rows() const {
    std::vector<GameEventLeaderboardElement*> found;
    found.reserve(rows_.shown().size());
    // The cast relies on the pool holding only rows from the two templates, both of this type. A
    // row destroyed since the fill gives a null entry, which is kept so that indexes still follow
    // the listing order.
    for (const auto& row : rows_.shown()) found.push_back(static_cast<GameEventLeaderboardElement*>(row.Get()));
    return found;
}

std::vector<IGameEventLeaderboardElement*> GameEventLeaderboardView::rows() const {
    std::vector<IGameEventLeaderboardElement*> found;
    for (GameEventLeaderboardElement* row : Rows()) {
        // Null entries are dropped here, so an index in this list can differ from one in Rows().
        if (row != nullptr) found.push_back(row);
    }
    return found;
}

engine::core::SceneObject* GameEventLeaderboardView::playerRow() const {
    GameEventLeaderboardElementPlayer* card = playerEntryCard.Get();
    return card != nullptr ? &card->Owner() : nullptr;
}

// Null when the card, its avatar reference or the avatar itself is absent, so callers must check.
engine::core::SceneObject* GameEventLeaderboardView::playerAvatar() const {
    GameEventLeaderboardElementPlayer* card = playerEntryCard.Get();
    AvatarView* view = card != nullptr ? card->avatar.Get() : nullptr;
    return view != nullptr ? &view->Owner() : nullptr;
}

void RegisterGameEventLeaderboardTypes(engine::content::ContentTypes& types) {
    types.Component<GameEventLeaderboardView>("GameEventLeaderboardView");
    types.Component<GameEventLeaderboardElement>("GameEventLeaderboardElement");
    types.Invokable<GameEventLeaderboardElement, void>("ShowRewards", &GameEventLeaderboardElement::ShowRewards);
    types.Component<GameEventLeaderboardElementPlayer>("GameEventLeaderboardElementPlayer");
    // Registered separately for the player's row, which is a component type of its own, under the
    // same name as for the regular row.
    types.Invokable<GameEventLeaderboardElementPlayer, void>("ShowRewards", &GameEventLeaderboardElementPlayer::ShowRewards);
}

}  // namespace tamrows::client
