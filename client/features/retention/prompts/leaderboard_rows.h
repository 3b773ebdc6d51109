#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/gui/components/sprite_field.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/avatar_view.h"
#include "client/widgets/item_stack_list.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/events/event_leaderboards.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"
#include "shared/modules/events/leaderboard_user_info.h"

namespace tamrows::client {

// What every leaderboard row draws alike: the rating's rows and the event leaderboards' rows.
// Main thread.

// Lists a row's place awards in `list`: more than three stacks list the first two and show
// `rewardsBox` as the last of its siblings (its tooltip holds the rest); three or fewer list them
// all and hide the box. Answers whether only the first two are listed.
bool ListLeaderboardRowRewards(ItemStackList& list, engine::core::SceneObject* rewardsBox, const std::vector<configs::ItemStack>& rewards);
// The awards a row's tooltip lists: all of them, or all but the first two when the row lists only
// those.
std::vector<configs::ItemStack> LeaderboardTooltipRewards(std::vector<configs::ItemStack> rewards, bool listedOnlyFirst);
// The gift picture of places 1 to 3 is the prize sprite (when there is one), the row's own one
// otherwise; the special art of places 1 to 3 is the place's entry of `specialSprites`, hidden
// when there is none, and hidden for the other places.
void ShowLeaderboardRowArt(engine::ui::SpriteImage* giftIcon, engine::ui::SpriteImage* specialArt, std::int32_t place,
                           const engine::render::Sprite* prize, const std::vector<SpriteField>& specialSprites);
// The player's own row: the player's level, nick ("You" when empty) and avatar.
void RenderLeaderboardPlayer(LText* level, LText* nickname, AvatarView* avatar);
// The mark of a moved place: shown only when `previous` is above 0 and differs from `current`,
// `decreased` when the place number grew (previous below current), `increased` when it shrank.
void ShowLeaderboardPlaceChange(engine::ui::SpriteImage* mark, std::int32_t previous, std::int32_t current,
                                const engine::render::Sprite* decreased, const engine::render::Sprite* increased);

// Keeps the player's row inside its scroll view: the vertical layout pass moves the row to the
// view's top or bottom edge when it would scroll out, and leaves it where the list put it
// otherwise.
class LeaderboardRowPin {
public:
    // How far the row moves up (positive) or down (negative) to stay inside a view of
    // `viewHeight`: `contentY` the list content's position, `rowY` the row's own in it (y up, 0
    // at the content's top edge), `rowHeight` its height.
    static float Offset(float contentY, float rowY, float rowHeight, float viewHeight, float topPadding, float bottomPadding);
    // Pins `row` inside `view` (its viewport, else its own rect); nothing without a content.
    void Apply(engine::ui::UiRect& row, engine::ui::ScrollView* view, float topPadding, float bottomPadding);

private:
    // The row's position as the list's layout gave it, and as this pin last wrote it.
    float laidOutY_ = 0;
    float pinnedY_ = std::numeric_limits<float>::quiet_NaN();
};

// One place row of a leaderboard, the rating's or an event's: place, score, level, name, avatar
// and the award of the place. The board the row sits in gives the award table, the score icon and
// the art of places 1 to 3 through the hooks below. A refill that gives the row the same payload
// bytes or the same award reads and lists nothing again. Main thread.
class LeaderboardRow : public engine::core::Component {
public:
    // The award tooltip's title, with the place (key class "GameEventLeaderboardElement").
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

    // What the last SetData gave.
    std::int32_t currentPlace = 0;
    std::int32_t tier = 0;
    bool isPlayer = false;
    modules::LeaderboardUserInfo userInfo;
    std::int32_t userScore = 0;

    // Shows the user at the place (from 1) with the awards of the tier: the score and its icon,
    // the user's record (an unreadable payload is an empty record: the default avatar and name),
    // the place, the awards, the gift and place art of places 1 to 3, then RenderUser.
    virtual void SetData(const configs::LeaderboardUser& user, std::int32_t place, std::int32_t tier);
    // Level, name (through the obscene-words filter; "Player" when empty) and avatar of userInfo.
    virtual void RenderUser();
    // The awards of the row's place; none without a table or bracket.
    std::vector<configs::ItemStack> GetRewards() const;
    // The awards the tooltip lists: those the row does not list itself when it lists only two.
    std::vector<configs::ItemStack> TooltipRewards() const { return LeaderboardTooltipRewards(GetRewards(), listedOnlyFirst_); }
    // The award tooltip titled RewardForPlace with TooltipRewards, over `rewardsBox` (over
    // `giftIcon` without one), above it. Bound to the row's reward button.
    void ShowRewards();
    // The row lists only the first two of its awards.
    bool listsOnlyFirst() const { return listedOnlyFirst_; }

    void OnCreated() override;
    // A copy of a row takes the authored list fields with its own objects, and none of the list's
    // runtime state (the elements it made, its container), which named the original's objects.
    void OnAfterRead() override;

    BOOST_DESCRIBE_CLASS(LeaderboardRow, (),
                         (place, score, scoreIcon, specialPlaceArtIcon, avatar, level, nickname, rewardsBox, giftIcon, giftList), (), ())

protected:
    // The nearest parent component T, found once and kept in `cache` (the board's owner lookup).
    template <class T>
    T* FindBoard(engine::core::ObjectRef<T>& cache) {
        if (T* cached = cache.Get()) return cached;
        T* found = ActiveAndEnabled() ? FindInParents<T>(false) : FindInParents<T>(true);
        cache = found;
        return found;
    }
    // The award table entry of the row's tier and place; null without one.
    virtual const std::vector<configs::ItemStack>* PlaceAward() const = 0;
    // Lists the awards of the place; answers whether only the first two are listed.
    virtual bool ListAwards(const std::vector<configs::ItemStack>& rewards) = 0;
    // Shows the board's score icon on `scoreIcon`.
    virtual void ShowScoreIcon() = 0;
    // The board's prize gift sprite of places 1 to 3 and their special art (null: none).
    virtual const engine::render::Sprite* PrizeSprite() = 0;
    virtual const std::vector<SpriteField>* SpecialPlaceSprites() = 0;

private:
    bool listedOnlyFirst_ = false;
    std::optional<std::vector<std::uint8_t>> readPayload_;
    bool payloadRead_ = false;
    const std::vector<configs::ItemStack>* listedAward_ = nullptr;
    bool awardListed_ = false;
};

// The rows a board shows for a listing, made once and reused by later listings. Main thread.
class LeaderboardRowPool {
public:
    // Shows the listing's users in its order, places from 1, with the tier's awards: the first
    // entry of the current profile's player takes `playerRow` (when there is one), the others the
    // regular rows made so far in order, then new ones from `makeRegular` (null: that user gets
    // no row, its place is kept). Rows stand in place order among their siblings; spare regular
    // rows and an unused player row are hidden.
    void Fill(const configs::LeaderboardResponse& response, std::int32_t tier, LeaderboardRow* playerRow,
              const std::function<LeaderboardRow*()>& makeRegular);
    // The rows of the last fill in place order.
    const std::vector<engine::core::ObjectRef<LeaderboardRow>>& shown() const { return shown_; }

private:
    std::vector<engine::core::ObjectRef<LeaderboardRow>> regular_;
    std::vector<engine::core::ObjectRef<LeaderboardRow>> shown_;
};

}  // namespace tamrows::client
