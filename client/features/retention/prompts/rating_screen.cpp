/*
 * Shows the rating's leaderboard and the rows that fill it. Opening marks the last fetch as stale,
 * starts a new one without waiting for it, and meanwhile sets up the timer, the event button and
 * the first-time help. The answer goes through FillRows into a row pool, and the rows reach back
 * to the screen for sprites and the previous place. Scrolling and filling both request a layout
 * rebuild, whose vertical pass pins the player's row. The module is read through a helper that
 * gives null without a profile, so each reader has to handle that.
 */
#include "client/features/retention/prompts/rating_screen.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "client/gui/core/bundler_image_utils.h"
#include "client/gui/core/show_part.h"
#include "client/gui/text/ltime_left.h"
#include "client/kernel/engine_seams.h"
#include "client/features/tutorials/scenarios/tutorial_scenarios.h"
#include "client/widgets/tooltips/award_tooltips.h"
#include "client/world/game_scene.h"
#include "client/world/player_control.h"
#include "client/world/world_controller.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/inventory.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/events/ratings.h"
#include "shared/modules/social/roleplaying.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/profile/tutorials.h"
#include "shared/localization/lstring_values.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {

namespace {

const modules::Ratings* RatingScreenModule() {
    return korv::Profile::current() != nullptr ? &modules::Ratings::InstanceReadonly() : nullptr;
}

void RatingScreenScoreIcon(engine::ui::SpriteImage* image) {
    if (image == nullptr) return;
    const configs::RatingsGlobalConfig* ratings = configs::RatingsGlobalConfig::Instance();
    if (ratings == nullptr || !ratings->scoreIcon) return;
    BundlerImageUtils::SetSpriteAsync(*image, SpriteReference(ratings->scoreIcon->assetGuid));
}

}  // namespace

RatingScreen* LeaderboardElement::owner() { return FindBoard(owner_); }

void LeaderboardElement::ShowScoreIcon() { RatingScreenScoreIcon(scoreIcon.Get()); }

const engine::render::Sprite* LeaderboardElement::PrizeSprite() {
    RatingScreen* screen = owner();
    return screen != nullptr ? screen->prizePlaceSprite.get() : nullptr;
}

const std::vector<SpriteField>* LeaderboardElement::SpecialPlaceSprites() {
    RatingScreen* screen = owner();
    return screen != nullptr ? &screen->firstThreePlacesSpecialSprites : nullptr;
}

bool LeaderboardElement::ListAwards(const std::vector<configs::ItemStack>& rewards) {
    if (largeRewardList) return ListLeaderboardRowRewards(giftList, rewardsBox.Get(), rewards);
    // The simple setup lists all rewards in place and always shows the box.
    ShowPart(rewardsBox.Get(), true);
    giftList.SetData(rewards);
    return false;
}

const std::vector<configs::ItemStack>* LeaderboardElement::PlaceAward() const {
    const modules::Ratings* ratings = RatingScreenModule();
    if (ratings == nullptr || !ratings->rating || !ratings->rating->config) return nullptr;
    // The award depends on both the row's tier and its place, so both must be set before this is
    // asked.
    return ratings->rating->config->PlacementAward(tier, currentPlace);
}

void PlayerLeaderboardElement::RenderUser() {
    RenderLeaderboardPlayer(level.Get(), nickname.Get(), avatar.Get());
    RatingScreen* screen = owner();
    // previousPlace comes from the screen, which FillRows updates before it fills the rows.
    // Without a screen the previous place counts as 0.
    ShowLeaderboardPlaceChange(placeChangingImage.Get(), screen != nullptr ? screen->previousPlace : 0, currentPlace, placeDecreased.get(),
                               placeIncreased.get());
}

void PlayerLeaderboardElement::SetLayout(engine::ui::Axis axis) {
    // Pinning moves the row along the scrolling direction only, so the horizontal pass has nothing
    // to do.
    if (axis != engine::ui::Axis::Vertical) return;
    auto* rect = Owner().Get<engine::ui::UiRect>();
    RatingScreen* screen = owner();
    if (rect == nullptr || screen == nullptr) return;
    pin_.Apply(*rect, screen->scrollableArea.Get(), topPadding, bottomPadding);
}

std::function<double()>& RatingScreen::EngineTime() {
    // The function lives for the whole process and is returned by reference, so a replacement
    // stays in force for later screens until it is put back.
    static std::function<double()> time = [] { return static_cast<double>(Engine::Clock().time()); };
    return time;
}

GUIPromise<RatingScreen> RatingScreen::Show() {
    const modules::Ratings* ratings = RatingScreenModule();
    if (ratings != nullptr && ratings->rating && ratings->rating->skin.IsSet()) {
        return ShowRaw<RatingScreen>({}, std::make_shared<const AssetReference<>>(ratings->rating->skin));
    }
    return ShowRaw<RatingScreen>();
}

void RatingScreen::OnCreated() {
    UIScreen<>::OnCreated();
    // Both cards stay hidden until a fill, so no placeholder content appears while the group is
    // being fetched.
    if (RegularLeaderboardElement* card = regularCard.Get()) card->Owner().SetActive(false);
    if (PlayerLeaderboardElement* card = playerCard.Get()) card->Owner().SetActive(false);
    if (engine::ui::ScrollView* view = scrollableArea.Get()) {
        // The handler captures this; the subscription is kept in a member so that it does not
        // outlive the screen.
        scrolled_ = view->positionChanged.Subscribe([this](engine::math::Vector2 position) { UpdatePlayerCard(position); });
    }
}

void RatingScreen::UpdatePlayerCard(engine::math::Vector2 /*position*/) {
    // The position itself is not needed: the rebuild leads to PlayerLeaderboardElement::SetLayout,
    // which works out the pin again.
    if (engine::ui::UiRect* content = layoutGroup.Get()) engine::ui::Layout::MarkForRebuild(*content);
}

korv::Task<void> RatingScreen::OnOpen() {
    // Subtracting minus infinity gives plus infinity, which is never below the timeout, so the
    // check in UpdateLeaderboardIfStale lets the fetch through. This must come before that call.
    leaderboardRefreshTimer = -std::numeric_limits<double>::infinity();
    if (Owner().ActiveInHierarchy()) AwaitableExtensions::Eat(UpdateLeaderboardIfStale());

    const modules::Ratings* ratings = RatingScreenModule();
    if (LText* label = timer.Get()) label->SetText(std::make_shared<LTimeLeft>(ratings != nullptr ? ratings->endTime : korv::Timestamp::Null));
    // Works together with Refresh, which closes the screen once endTime has been reached. A null
    // end time schedules nothing.
    if (ratings != nullptr && !ratings->endTime.IsNull()) refreshTimer().Schedule(ratings->endTime);

    // Cleared at each opening, so the button never leads to an event that stopped qualifying.
    eventAccess = feedingEventAccess ? feedingEventAccess() : nullptr;
    bool showGoTo = false;
    if (WorldController* world = WorldController::Instance()) {
        GameScene* scene = world->currentScene();
        // The button appears only when the event's scene differs from the one the player is in.
        // Without a world, a current scene or an event scene it stays hidden.
        showGoTo = scene != nullptr && eventAccess && eventAccess->scene && scene->attachedSceneData.Get() != eventAccess->scene;
    }
    ShowPart(goToEventButton.Get(), showGoTo);

    if (korv::Profile::current() != nullptr) {
        const std::shared_ptr<TutorialScenarios> scenarios = TutorialScenarios::Instance();
        const auto type = SpecialTutorialType::GameFeelLeaderboard;
        // The limits list may be shorter than the enum value; then the tutorial is skipped before
        // CanShowTutorial is asked.
        if (scenarios && static_cast<std::size_t>(type) < scenarios->shownLimits.size() && scenarios->CanShowTutorial(type)) {
            auto encounter = std::make_shared<Tutorials::EncounterTutorial>();
            encounter->tutorialType = type;
            // The encounter is reported before the help page opens.
            korv::RequestClientExtensions::Run(*encounter);
            OnHelpClick();
        }
    }
    return UIScreen<>::OnOpen();
}

void RatingScreen::Refresh() {
    UIScreen<>::Refresh();
    const modules::Ratings* ratings = RatingScreenModule();
    // A null end time means there is no end to wait for, so the screen stays open. The opened()
    // test keeps a refresh from closing a screen that is not open.
    if (ratings != nullptr && !ratings->endTime.IsNull() && ratings->endTime <= korv::Timestamp::Now() && opened()) Close();
}

korv::Task<void> RatingScreen::UpdateLeaderboardIfStale() {
    const modules::Ratings* ratings = RatingScreenModule();
    if (ratings == nullptr) co_return;
    const double now = EngineTime()();
    // With a timeout of 60, a fetch at 100 and score 40, a call at 130 returns here if the score
    // is still 40. A score of 45 at 130 fetches again, and so does any call from 160 on, since 60
    // is not below 60.
    if (now - leaderboardRefreshTimer < leaderboardRefreshTimeout && ratings->score == lastUpdatePlayerScore) co_return;

    if (engine::ui::ScrollView* view = scrollableArea.Get()) view->SetNormalizedPosition(engine::ui::Axis::Vertical, 1);
    const bool hasGroup = modules::Ratings::HasLeaderboard();
    ShowPart(leaderboardRoot.Get(), hasGroup);
    ShowPart(leaderboardLockedRoot.Get(), !hasGroup);
    // This branch leaves the fetch time untouched, so the next call looks for a group again
    // instead of waiting out the timeout. Without a rating the minimum is shown as 0.
    if (!hasGroup) {
        const std::int32_t minimum = ratings->rating ? ratings->rating->minScoreForLeaderboard : 0;
        if (LText* label = minLeaderboardRequirements.Get()) {
            label->SetText(GlobalKeys::Relative(static_cast<float>(ratings->score), static_cast<float>(minimum)));
        }
        RatingScreenScoreIcon(requirementsIcon.Get());
        co_return;
    }

    // Stamped before the await, so a second call made while the request is pending finds it fresh
    // and sends no duplicate.
    leaderboardRefreshTimer = now;
    lastUpdatePlayerScore = ratings->score;
    // The screen can be destroyed during the await, so after it members are reached only through
    // this handle, never through this.
    const engine::core::ObjectRef<RatingScreen> self(this);
    auto request = std::make_shared<modules::Ratings::GetLeaderboards>();
    const std::shared_ptr<configs::LeaderboardResponse> response = co_await *request;
    // An answer arriving after the screen was destroyed or closed fills nothing: the next opening
    // fetches again.
    RatingScreen* screen = self.Get();
    if (screen == nullptr || screen->IsCompleted() || !response) co_return;
    screen->FillRows(*response);
}

std::vector<LeaderboardElement*> RatingScreen::Rows() const {
    std::vector<LeaderboardElement*> rows;
    rows.reserve(rows_.shown().size());
    // The cast holds because the pool's rows are either the player card or copies from the factory
    // in FillRows, and both derive from LeaderboardElement.
    for (const auto& row : rows_.shown()) rows.push_back(static_cast<LeaderboardElement*>(row.Get()));
    return rows;
}

void RatingScreen::FillRows(const configs::LeaderboardResponse& response) {
    // Must precede Fill: the player's row compares this value with its new place when it renders.
    previousPlace = response.prevPlace;
    const modules::Ratings* ratings = RatingScreenModule();
    // The template shows no row: a copy of a filled row would carry the award views its list made.
    RegularLeaderboardElement* templ = regularCard.Get();
    // The pool calls the factory for rows it still lacks. Each copy goes under the template's own
    // parent so it lands in the same list; without a template or parent the factory returns null.
    rows_.Fill(response, ratings != nullptr ? ratings->tier : 0, playerCard.Get(), [templ]() -> LeaderboardRow* {
        if (templ == nullptr || templ->Owner().Parent() == nullptr) return nullptr;
        engine::core::SceneObject& copy = templ->Owner().Table().Instantiate(templ->Owner(), templ->Owner().Parent());
        return copy.Get<RegularLeaderboardElement>();
    });
    if (engine::ui::UiRect* content = layoutGroup.Get()) engine::ui::Layout::MarkForRebuild(*content);
}

void RatingScreen::OnHelpClick() { help.Show(); }

void RatingScreen::OnGoToEventClick() { AwaitableExtensions::Eat(MoveToEvent()); }

korv::Task<void> RatingScreen::MoveToEvent() {
    // Moving to another scene may destroy this screen, hence the handle for the Close at the end.
    const engine::core::ObjectRef<RatingScreen> self(this);
    if (eventAccess) {
        // A failed move is logged and swallowed, so the screen closes whether or not the player
        // arrived.
        try {
            (void)co_await PlayerControl::MoveToScene(eventAccess, true, false);
        } catch (const std::exception& error) {
            korv::Logger::Current().LogWarning(std::string("[RatingScreen] The move to the event failed: ") + error.what());
        }
    }
    if (RatingScreen* screen = self.Get()) screen->Close();
}

}  // namespace tamrows::client
