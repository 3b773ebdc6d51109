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
// place. Rows are copies of the screen's row template made by its list builder. Main thread.
class LeaderboardElement : public BoundView<RatingScreen> {
public:
    // The award tooltip's title, with the place.
    static inline korv::localization::Lkey<std::int32_t> RewardForPlace = "Награда за [0] место";
    // The keys as the static key pass sees them ("GameEventLeaderboardElement.*").
    static korv::localization::StaticKeyClass KeyClass();

    engine::core::ObjectRef<LText> place;
    engine::core::ObjectRef<LText> score;
    engine::core::ObjectRef<engine::ui::SpriteImage> scoreIcon;
    engine::core::ObjectRef<engine::ui::SpriteImage> specialPlaceArtIcon;
    engine::core::ObjectRef<AvatarView> avatar;
    engine::core::ObjectRef<LText> level;
    engine::core::ObjectRef<LText> nickname;
    engine::core::ObjectRef<engine::core::SceneObject> rewardsBox;
    engine::core::ObjectRef<engine::ui::SpriteImage> giftIcon;
    ItemStackList giftList;
    // The row lists at most two awards and keeps the rest behind `rewardsBox`.
    bool largeRewardList = false;

    // What the last SetData gave.
    std::int32_t currentPlace = 0;
    std::int32_t tier = 0;
    bool isPlayer = false;
    modules::LeaderboardUserInfo userInfo;
    std::int32_t userScore = 0;

    // Shows the user at the place (from 1) with the awards of the tier's table.
    virtual void SetData(const configs::LeaderboardUser& user, std::int32_t place, std::int32_t tier);
    // Level, name (filtered; "Player" when empty) and avatar of userInfo.
    virtual void RenderUser();
    // The awards of the row's place in the current rating's table; none without one.
    std::vector<configs::ItemStack> GetRewards() const;
    // The award tooltip of the place over `rewardsBox` (over `giftIcon` without one) with
    // TooltipRewards.
    void ShowRewards();
    // The awards the tooltip lists: those the row does not list itself when it lists only two.
    std::vector<configs::ItemStack> TooltipRewards() const;
    // The row lists only its first two awards (more than three, and the large list set up).
    bool hasLargeRewardList() const { return largeRewardList && listedOnlyFirst_; }

    // The avatar shown for a payload without one (LeaderboardDefaultAvatarBody).
    static const std::shared_ptr<configs::AvatarBody>& DefaultAvatarBody() { return LeaderboardDefaultAvatarBody(); }

    void OnCreated() override;
    // A copy of a row takes the authored list fields with its own objects, and none of the list's
    // runtime state (the elements it made, its container), which named the original's objects.
    void OnAfterRead() override;

    BOOST_DESCRIBE_CLASS(LeaderboardElement, (),
                         (place, score, scoreIcon, specialPlaceArtIcon, avatar, level, nickname, rewardsBox, giftIcon, giftList,
                          largeRewardList),
                         (), ())

private:
    // The award of the row's place in the current rating's table; null without one.
    const std::vector<configs::ItemStack>* PlaceAward() const;
    // The special art of places 1 to 3.
    void RenderRowArt(std::int32_t place, const RatingScreen* screen);

    bool listedOnlyFirst_ = false;
    // The payload userInfo was read from, and the award list the gift list shows: a refetch that
    // gives the row the same bytes or the same place reads and lists nothing again.
    std::optional<std::vector<std::uint8_t>> readPayload_;
    bool payloadRead_ = false;
    const std::vector<configs::ItemStack>* listedAward_ = nullptr;
    bool awardListed_ = false;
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

    // How far the row moves up (positive) or down (negative) to stay inside a view of
    // `viewHeight`: `contentY` the list content's position, `rowY` the row's own in it (y up, 0
    // at the content's top edge), `rowHeight` its height.
    static float PinOffset(float contentY, float rowY, float rowHeight, float viewHeight, float topPadding, float bottomPadding);

    BOOST_DESCRIBE_CLASS(PlayerLeaderboardElement, (LeaderboardElement),
                         (placeChangingImage, placeDecreased, placeIncreased, topPadding, bottomPadding), (), ())

private:
    // The row's position as the list's layout gave it, and as this pass last wrote it.
    float laidOutY_ = 0;
    float pinnedY_ = std::numeric_limits<float>::quiet_NaN();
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
    // The regular rows made so far, the template first: a fill reuses them in order and hides
    // those it does not need, so a refetch copies no row again.
    std::vector<engine::core::ObjectRef<RegularLeaderboardElement>> regularRows_;
    std::vector<engine::core::ObjectRef<LeaderboardElement>> shownRows_;
};

}  // namespace tamrows::client
