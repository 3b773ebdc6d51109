#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "client/features/retention/prompts/rating_screen.h"
#include "client/gui/core/tests/support/gui_world.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "client/widgets/tests/support/read_component.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_view.h"
#include "engine/render/sprite.h"
#include "shared/configs/live/events/event_leaderboards.h"
#include "shared/configs/live/events/ratings.h"

namespace tamrows::client::testing {

// The art a rating stage draws with; its sprites must outlive the screen.
struct RatingStageArt {
    engine::render::Sprite ownGift, prize, first, second, third, up, down;
};

// A leaderboard's 400 x 500 vertical scroll view under `parent`, over a column content (pivot at
// its top, 1200 high) that the rows go in.
engine::ui::ScrollView& LeaderboardStageScroll(GuiWorld& gui, engine::core::SceneObject& parent);
// The one-stack element template of a row's gift list, under `parent`.
ItemStackView* LeaderboardStageGiftTemplate(GuiWorld& gui, engine::core::SceneObject& parent);

// A leaderboard row T (a LeaderboardRow) as its scene holds it, under `parent`: 400 x 100 with its
// pivot at the top, place, score, level and nick texts, the gift (the art's own gift) and place
// art, a two-stack gift list with its box, and on a player's row (a layout controller) the place
// mark with the art's arrows. A rating row sets up its large list.
template <class T>
T& LeaderboardStageRow(GuiWorld& gui, RatingStageArt& art, engine::core::SceneObject& parent, std::string name) {
    engine::core::SceneObject& row = gui.Object(std::move(name), &parent);
    auto& rect = row.Add<engine::ui::UiRect>();
    rect.pivot = {0.5f, 1};
    rect.sizeDelta = {400, 100};
    auto label = [&](const char* part) -> LText& { return gui.Object(part, &row).Add<LText>(); };
    LText& place = label("Place");
    LText& score = label("Score");
    LText& level = label("Level");
    LText& nick = label("Nick");
    auto& gift = gui.Object("Gift", &row).Add<engine::ui::SpriteImage>();
    gift.sprite = &art.ownGift;
    auto& placeArt = gui.Object("Art", &row).Add<engine::ui::SpriteImage>();
    engine::core::SceneObject& box = gui.Object("Box", &row);
    box.Add<engine::ui::UiRect>();
    ItemStackView* giftTemplate = LeaderboardStageGiftTemplate(gui, row);
    constexpr bool player = std::is_base_of_v<engine::ui::LayoutController, T>;
    engine::ui::SpriteImage* arrow = nullptr;
    if constexpr (player) arrow = &gui.Object("Arrow", &row).Add<engine::ui::SpriteImage>();
    T& card = AddRead<T>(row);
    card.place = &place;
    card.score = &score;
    card.level = &level;
    card.nickname = &nick;
    card.giftIcon = &gift;
    card.specialPlaceArtIcon = &placeArt;
    card.rewardsBox = &box;
    // A list made anew: the card's created hook ran when it was added, before it had its template.
    card.giftList = ItemStackList(giftTemplate);
    if constexpr (requires { card.largeRewardList; }) card.largeRewardList = true;
    card.OnCreated();
    if constexpr (player) {
        card.placeChangingImage = arrow;
        card.placeDecreased = BorrowedSprite(art.down);
        card.placeIncreased = BorrowedSprite(art.up);
    }
    return card;
}

// Builds the rating screen as its scene holds it, in a table scene of its own registered as the
// screen's loaded scene: the locked view with its requirement text, and the board: a 400 × 500
// scroll view over a column content (pivot at its top) holding the two row templates, 100 high
// with their pivot at the top, each with place, score, level and nick texts, the gift and place
// art, a two-stack gift list (large reward list) with its box, and on the player's the arrow.
RatingScreen& BuildRatingScreen(GuiWorld& gui, RatingStageArt& art);

// One player of a leaderboard group: the packed record of the nick, level 7 and (unless
// `withAvatar` is false) an avatar.
configs::LeaderboardUser RatingStageUser(std::string id, std::int32_t score, std::optional<std::string> nick, bool withAvatar = true);
// `size` players with scores falling from 1000, the player ("client", no nick) at `playerPlace`,
// the others named "Nick <place>".
configs::LeaderboardResponse RatingStageGroup(std::int32_t size, std::int32_t playerPlace, std::int32_t prevPlace = 0);
// A rating of one tier whose awards are four stacks for place 1, one for places 2 and 3 and two
// for places 4 on; the minimum 100 points.
std::shared_ptr<configs::StandardEventRating> RatingStageRating();

// The popup test world with what leaderboard tests read: texts (the default names by their
// English texts), answers to the pending request, and where a pinned row stands.
class LeaderboardStageTest : public PopupTest {
protected:
    // The label's text; the default names as "Player" and "You".
    static std::string Text(const engine::core::ObjectRef<LText>& label);
    // Answers the oldest pending request with the listing and runs two frames.
    void Answer(const configs::LeaderboardResponse& response);
    // Moves the list's content to `contentY`, lays it out and answers the row's top in the view
    // (the content's position plus the row's: 0 at the view's top edge).
    static float PinnedTop(engine::ui::UiRect& content, const engine::core::SceneObject& row, float contentY);
};

}  // namespace tamrows::client::testing
