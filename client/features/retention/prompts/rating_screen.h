#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/features/retention/prompts/leaderboard_row_user.h"
#include "client/features/retention/prompts/leaderboard_rows.h"
#include "client/gui/components/sprite_field.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_blueprint.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/avatar_view.h"
#include "client/widgets/item_stack_list.h"
#include "client/widgets/popups/full_screen_help_screen.h"
#include "engine/core/object_ref.h"
#include "engine/core/subscription.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/events/event_leaderboards.h"
#include "shared/configs/live/expeditions/scene_nodes.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"
#include "shared/modules/events/leaderboard_user_info.h"

namespace tamrows::client {

class RatingScreen;

// One row of the rating's leaderboard: place, score, level, name, avatar and the award of the
// place in the current rating's table. Rows are copies of the screen's row template made by the
// screen's row pool. Main thread.
class LeaderboardElement : public LeaderboardRow {
public:
    // The row lists at most two awards and keeps the rest behind `rewardsBox`.
    bool largeRewardList = false;

    // The enclosing rating screen (found once and kept).
    RatingScreen* owner();
    // The row lists only its first two awards (more than three, and the large list set up).
    bool hasLargeRewardList() const { return largeRewardList && listsOnlyFirst(); }

    // The avatar shown for a payload without one (LeaderboardDefaultAvatarBody).
    static const std::shared_ptr<configs::AvatarBody>& DefaultAvatarBody() { return LeaderboardDefaultAvatarBody(); }

    BOOST_DESCRIBE_CLASS(LeaderboardElement, (LeaderboardRow), (largeRewardList), (), ())

protected:
    const std::vector<configs::ItemStack>* PlaceAward() const override;
    bool ListAwards(const std::vector<configs::ItemStack>& rewards) override;
    void ShowScoreIcon() override;
    const engine::render::Sprite* PrizeSprite() override;
    const std::vector<SpriteField>* SpecialPlaceSprites() override;

private:
    engine::core::ObjectRef<RatingScreen> owner_;
};

// The concrete row of other players.
class RegularLeaderboardElement final : public LeaderboardElement {
public:
    RegularLeaderboardElement() = default;
    BOOST_DESCRIBE_CLASS(RegularLeaderboardElement, (LeaderboardElement), (), (), ())
};

// The player's own row: the player's level, nick ("You" when empty) and avatar, an arrow when the
// place moved since the previous fetch, and kept inside the scroll view: a vertical layout pass
// pins it to the view's top or bottom edge when it would scroll out. Main thread.
class PlayerLeaderboardElement final : public LeaderboardElement, public engine::ui::LayoutController {
public:
    engine::core::ObjectRef<engine::ui::SpriteImage> placeChangingImage;
    SpriteField placeDecreased;
    SpriteField placeIncreased;
    float topPadding = 0;
    float bottomPadding = 0;

    PlayerLeaderboardElement() = default;

    void RenderUser() override;
    // The vertical pass pins the row (see the class comment); the horizontal pass does nothing.
    void SetLayout(engine::ui::Axis axis) override;

    BOOST_DESCRIBE_CLASS(PlayerLeaderboardElement, (LeaderboardElement),
                         (placeChangingImage, placeDecreased, placeIncreased, topPadding, bottomPadding), (), ())

private:
    LeaderboardRowPin pin_;
};

// The player's leaderboard group of the current rating: a row per player, the player's own row
// kept in view, the time left, the awards per place and a jump to the event that feeds the
// rating. Without a group yet, the score against the rating's minimum. Every opening fetches the
// group. Main thread.
class RatingScreen : public UIScreen<> {
public:
    // The scene access of the running event that feeds the rating; none by default. The live
    // events fill it.
    static inline std::function<std::shared_ptr<configs::ENodeSceneAccess>()> feedingEventAccess = [] {
        return std::shared_ptr<configs::ENodeSceneAccess>();
    };

    engine::core::ObjectRef<engine::core::SceneObject> leaderboardLockedRoot;
    engine::core::ObjectRef<LText> minLeaderboardRequirements;
    engine::core::ObjectRef<engine::ui::SpriteImage> requirementsIcon;
    engine::core::ObjectRef<engine::core::SceneObject> leaderboardRoot;
    float leaderboardRefreshTimeout = 60;
    engine::core::ObjectRef<RegularLeaderboardElement> regularCard;
    engine::core::ObjectRef<PlayerLeaderboardElement> playerCard;
    engine::core::ObjectRef<engine::ui::UiRect> layoutGroup;
    engine::core::ObjectRef<engine::ui::ScrollView> scrollableArea;
    std::vector<SpriteField> firstThreePlacesSpecialSprites;
    SpriteField prizePlaceSprite;
    engine::core::ObjectRef<LText> timer;
    engine::core::ObjectRef<engine::core::SceneObject> goToEventButton;
    FullScreenHelpPage help;

    // Engine time of the last fetch (−infinity before the first and at every opening), and the
    // score it was made at.
    double leaderboardRefreshTimer = -std::numeric_limits<double>::infinity();
    std::int32_t lastUpdatePlayerScore = 0;
    std::shared_ptr<configs::ENodeSceneAccess> eventAccess;
    std::int32_t previousPlace = 0;
    // The rows of the last fill in place order (the player's among them).
    std::vector<LeaderboardElement*> Rows() const;

    // Opens the screen in the current rating's skin (the default scene without a rating).
    static GUIPromise<RatingScreen> Show();

    // Fetches the group unless the last fetch is fresh (younger than the timeout, same score);
    // the locked view without a group. A failed fetch keeps the rows.
    korv::Task<void> UpdateLeaderboardIfStale();
    // Fills the rows from a fetched group, in its order, places from 1.
    void FillRows(const configs::LeaderboardResponse& response);
    void OnHelpClick();
    // Moves the player to the feeding event's scene, then closes.
    korv::Task<void> MoveToEvent();
    // The go-to-event button: MoveToEvent, not awaited.
    void OnGoToEventClick();
    // The scroll view moved: the player's row lays itself out again.
    void UpdatePlayerCard(engine::math::Vector2 position);

    // The engine time the freshness check reads (seconds); tests replace it.
    static std::function<double()>& EngineTime();

    void OnCreated() override;
    korv::Task<void> OnOpen() override;
    void Refresh() override;

    BOOST_DESCRIBE_CLASS(RatingScreen, (),
                         (leaderboardLockedRoot, minLeaderboardRequirements, requirementsIcon, leaderboardRoot,
                          leaderboardRefreshTimeout, regularCard, playerCard, layoutGroup, scrollableArea,
                          firstThreePlacesSpecialSprites, prizePlaceSprite, timer, goToEventButton, help),
                         (), ())

private:
    engine::core::Subscription scrolled_;
    // The rows made so far: a fill reuses them in order and hides those it does not need, so a
    // refetch copies no row again.
    LeaderboardRowPool rows_;
};

}  // namespace tamrows::client
