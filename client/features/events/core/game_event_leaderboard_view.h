#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/features/events/core/common_game_event_widget.h"
#include "client/features/events/core/game_event_widgets.h"
#include "client/features/retention/prompts/leaderboard_rows.h"
#include "client/features/tutorials/scenarios/events/event_screen_contracts.h"
#include "client/gui/components/multi_list_builder.h"
#include "client/gui/components/sprite_field.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/avatar_view.h"
#include "client/widgets/item_stack_list.h"
#include "engine/content/content_types.h"
#include "engine/core/object_ref.h"
#include "engine/core/subscription.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/events/event_leaderboards.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

class GameEventLeaderboardView;

// One place row of an event leaderboard: place, score, level, name, avatar and the awards of the
// place in the player's tier of the view's scoring system. Rows are the view's row templates and
// copies of them. Main thread.
class GameEventLeaderboardElement : public LeaderboardRow, public IGameEventLeaderboardElement {
public:
    // The enclosing leaderboard view (found once and kept).
    GameEventLeaderboardView* owner();
    // The row has its own award list (set when it has an element template), which lists only two
    // of more than three awards; a row without one lists no awards and shows its box.
    bool hasLargeRewardList() const { return giftList.GetBlueprint() != nullptr; }

    // IGameEventLeaderboardElement: the award list's container.
    engine::core::SceneObject* giftsObject() const override;

    BOOST_DESCRIBE_CLASS(GameEventLeaderboardElement, (LeaderboardRow), (), (), ())

protected:
    // The placement awards of the view's scoring system for the row's tier and place.
    const std::vector<configs::ItemStack>* PlaceAward() const override;
    bool ListAwards(const std::vector<configs::ItemStack>& rewards) override;
    void ShowScoreIcon() override;
    const engine::render::Sprite* PrizeSprite() override;
    const std::vector<SpriteField>* SpecialPlaceSprites() override;

private:
    engine::core::ObjectRef<GameEventLeaderboardView> owner_;
    // The scoring system whose score icon the row shows: a refill loads no icon again.
    const configs::GameEventScoringSystemWithLeaderboards* shownIconOf_ = nullptr;
};

// The player's own row: the player's level, nick ("You" when empty) and avatar, the mark of a
// place that moved since the previous listing, and kept inside the scroll view: the vertical
// layout pass pins it to the view's top or bottom edge when it would scroll out (the horizontal
// pass does nothing). Main thread.
class GameEventLeaderboardElementPlayer final : public GameEventLeaderboardElement, public engine::ui::LayoutController {
public:
    engine::core::ObjectRef<engine::ui::SpriteImage> placeChangingImage;
    SpriteField placeDecreased;
    SpriteField placeIncreased;

    void RenderUser() override;
    void SetLayout(engine::ui::Axis axis) override;

    BOOST_DESCRIBE_CLASS(GameEventLeaderboardElementPlayer, (GameEventLeaderboardElement),
                         (placeChangingImage, placeDecreased, placeIncreased), (), ())

private:
    LeaderboardRowPin pin_;
};

// The leaderboard tab of an event screen: the player's group of the event's leaderboard scoring
// system, one row per player in the service's order, the player's own row kept in view; before the
// player has a leaderboard, the score against the required minimum. It lists again at most once
// per leaderboardRefreshTimeout while the score holds, and at once after a score change, a change
// of event or when it becomes active. Main thread.
class GameEventLeaderboardView : public CommonGameEventWidget, public IGameEventLeaderboardView {
public:
    engine::core::ObjectRef<engine::core::SceneObject> tabLockIcon;
    engine::core::ObjectRef<engine::core::SceneObject> leaderboardLockedRoot;
    engine::core::ObjectRef<LText> minLeaderboardRequirements;
    engine::core::ObjectRef<engine::ui::SpriteImage> requirementsIcon;
    engine::core::ObjectRef<engine::core::SceneObject> leaderboardRoot;
    float leaderboardRefreshTimeout = 60;
    engine::core::ObjectRef<GameEventLeaderboardElement> regularEntryCard;
    engine::core::ObjectRef<GameEventLeaderboardElementPlayer> playerEntryCard;
    // Copies the regular row template under its parent (runtime only: it has no container, so
    // the template itself never becomes a row).
    MultiListBuilderHelper listBuilder;
    engine::core::ObjectRef<engine::ui::UiRect> layoutGroup;
    engine::core::ObjectRef<engine::ui::ScrollView> scrollableArea;
    std::vector<SpriteField> firstThreePlacesSpecialSprites;
    SpriteField prizePlaceSprite;
    engine::core::ObjectRef<GameEventScoreWidget> scoreWidget;

    // The event's leaderboard scoring system, or null.
    std::shared_ptr<configs::GameEventScoringSystemWithLeaderboards> system;
    // Engine time of the last listing: minus infinity at creation and whenever `system` changes.
    float leaderboardRefreshTimer = -std::numeric_limits<float>::infinity();
    // The player's score at the last listing, and the previous place the listing answered.
    std::int32_t lastUpdatePlayerScore = 0;
    std::int32_t previousPlace = 0;

    // The event's leaderboard scoring system becomes `system`; the tab shows only when there is
    // one; priority Normal. A new system is given to scoreWidget and listed at once while the view
    // is active.
    void OnOpen(std::shared_ptr<GameEventBehaviour> gameEvent, OpenPriority& openPriority) override;
    // The tab's lock mark shows while the system has no leaderboard yet.
    void RefreshInactive() override;
    // Lists the group unless the last listing is fresh (fire and forget; a failure is logged).
    void UpdateLeaderboardIfStale();
    // The listing itself: hides the rating widget's place change, then (unless fresh) the locked
    // view with the score against the minimum, or the group's rows. A failed listing ends it with
    // the timer and score already stored.
    korv::Task<void> UpdateLeaderboard();
    // Fills the rows from a listing in its order, places from 1; the player's entry takes the
    // player's row. Rows made earlier are reused, spare ones hidden.
    void FillRows(const configs::LeaderboardResponse& response);
    // The scroll view moved: the player's row lays itself out again.
    void UpdatePlayerCard(engine::math::Vector2 position);
    // The rows of the last fill in place order (the player's among them).
    std::vector<GameEventLeaderboardElement*> Rows() const;

    // IGameEventLeaderboardView.
    std::vector<IGameEventLeaderboardElement*> rows() const override;
    engine::core::SceneObject* playerRow() const override;
    engine::core::SceneObject* playerAvatar() const override;
    bool HasLeaderboard() const override { return system != nullptr && system->HasLeaderboard(); }

    void OnCreated() override;
    // Becoming active: the base hook, then UpdateLeaderboardIfStale.
    void OnEnabled() override;

    BOOST_DESCRIBE_CLASS(GameEventLeaderboardView, (),
                         (tabLockIcon, leaderboardLockedRoot, minLeaderboardRequirements, requirementsIcon, leaderboardRoot,
                          leaderboardRefreshTimeout, regularEntryCard, playerEntryCard, layoutGroup, scrollableArea,
                          firstThreePlacesSpecialSprites, prizePlaceSprite, scoreWidget),
                         (), ())

private:
    engine::core::Subscription scrolled_;
    // The rows made so far: a listing reuses them and copies a template only for more rows.
    LeaderboardRowPool rows_;
};

// Registers the leaderboard view and its rows as components ("GameEventLeaderboardView",
// "GameEventLeaderboardElement" and "GameEventLeaderboardElementPlayer", each row with its
// "ShowRewards"). Start-up, with the library's other types.
void RegisterGameEventLeaderboardTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
