/*
 * Builds the scene objects, configs and server listings that the leaderboard tests run on, and
 * holds the shared steps for answering requests and reading rows. BuildRatingScreen joins the
 * scroll view and the two row templates into one screen, while the RatingStage functions make the
 * data shown in it. The numbers depend on one another: row height, view height, award entries and
 * minimum score are what the expected values in the tests are worked out from.
 */
#include "client/features/retention/prompts/tests/support/rating_stage.h"

#include <memory>
#include <utility>

#include "engine/ui/layout_group.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/social/roleplaying.h"

namespace tamrows::client::testing {

// ReadScreen hands the callback the screen and its scene object, and the callback fills in the
// references a scene would hold. Both row templates are created under the scroll content, the same
// object that layoutGroup points to.
RatingScreen& BuildRatingScreen(GuiWorld& gui, RatingStageArt& art) {
    return ReadScreen<RatingScreen>(gui.host().Table(), "Rating", [&](RatingScreen& s, engine::core::SceneObject& o) {
        s.leaderboardLockedRoot = &gui.Object("Locked", &o);
        s.minLeaderboardRequirements = &gui.Object("Requirement", s.leaderboardLockedRoot.Get()).Add<LText>();
        s.leaderboardRoot = &gui.Object("Board", &o);
        engine::ui::ScrollView& view = LeaderboardStageScroll(gui, *s.leaderboardRoot.Get());
        s.scrollableArea = &view;
        s.layoutGroup = view.content.Get();
        engine::core::SceneObject& contentObject = view.content->Owner();
        s.regularCard = &LeaderboardStageRow<RegularLeaderboardElement>(gui, art, contentObject, "Row");
        s.playerCard = &LeaderboardStageRow<PlayerLeaderboardElement>(gui, art, contentObject, "PlayerRow");
        s.prizePlaceSprite = BorrowedSprite(art.prize);
        // The order matters: the sprite at index 0 belongs to place 1, index 1 to place 2 and
        // index 2 to place 3.
        for (auto* sprite : {&art.first, &art.second, &art.third}) s.firstThreePlacesSpecialSprites.push_back(BorrowedSprite(*sprite));
    });
}

configs::LeaderboardUser RatingStageUser(std::string id, std::int32_t score, std::optional<std::string> nick, bool withAvatar) {
    modules::LeaderboardUserInfo info;
    info.nick = std::move(nick);
    info.level = 7;
    if (withAvatar) {
        info.avatar = std::make_shared<configs::AvatarBody>(configs::AvatarBody::Gender::Male, configs::AvatarBody::Modification::Asian);
    }
    configs::LeaderboardUser user;
    user.id = std::move(id);
    user.score = score;
    // Only the id and score travel as plain fields; nick, level and avatar are packed into bytes
    // here. Anything set on info after this call would be missing from the payload.
    user.payload = info.ToByteArray();
    return user;
}

// Places count from 1, so place n lands at index n - 1 with a score of 1000 - n. With size 12 and
// playerPlace 4 the ids run p1, p2, p3, client, p5 and so on, with scores from 999 down to 988. A
// playerPlace outside 1 to size gives a listing without the player.
configs::LeaderboardResponse RatingStageGroup(std::int32_t size, std::int32_t playerPlace, std::int32_t prevPlace) {
    configs::LeaderboardResponse response;
    for (std::int32_t place = 1; place <= size; ++place) {
        if (place == playerPlace) {
            response.result.push_back(RatingStageUser("client", 1000 - place, std::nullopt));
        } else {
            response.result.push_back(RatingStageUser("p" + std::to_string(place), 1000 - place, "Nick " + std::to_string(place)));
        }
    }
    response.prevPlace = prevPlace;
    return response;
}

std::shared_ptr<configs::StandardEventRating> RatingStageRating() {
    using configs::ItemStack;
    auto rating = std::make_shared<configs::StandardEventRating>();
    auto config = std::make_shared<configs::RatingsConfig>();
    configs::RatingsTierConfig tier;
    // Each entry holds from its place until the next entry starts, so place 3 gets the single
    // stack of entry 2. Four stacks for place 1 are more than a row's list shows, which brings the
    // overflow box into play.
    tier.placementAwards = {{1, {ItemStack::Money(1), ItemStack::Money(2), ItemStack::Money(3), ItemStack::Money(4)}},
                            {2, {ItemStack::Money(5)}},
                            {4, {ItemStack::Money(6), ItemStack::Money(7)}}};
    config->tiers = {tier};
    rating->config = config;
    // Lies between the two scores the tests use, 40 for the locked view and 150 for the fixture's
    // default.
    rating->minScoreForLeaderboard = 100;
    return rating;
}

engine::ui::ScrollView& LeaderboardStageScroll(GuiWorld& gui, engine::core::SceneObject& parent) {
    engine::core::SceneObject& viewObject = gui.Object("View", &parent);
    auto& viewRect = viewObject.Add<engine::ui::UiRect>();
    viewRect.sizeDelta = {400, 500};
    engine::core::SceneObject& contentObject = gui.Object("Content", &viewObject);
    auto& content = contentObject.Add<engine::ui::UiRect>();
    // Anchored along the view's top edge with a top pivot, the content sits at y = 0 when
    // unscrolled, and y grows as the list moves up. PinnedTop's sum relies on this.
    content.anchorMin = {0, 1};
    content.anchorMax = {1, 1};
    content.pivot = {0.5f, 1};
    content.sizeDelta = {0, 1200};
    auto& column = contentObject.Add<engine::ui::ColumnGroup>();
    column.controlChildSize = {false, false};
    column.expandChildren = {false, false};
    auto& view = viewObject.Add<engine::ui::ScrollView>();
    view.content = &content;
    // The view's own rect serves as the viewport, so the visible height is its 500.
    view.viewport = &viewRect;
    view.horizontal = false;
    return view;
}

ItemStackView* LeaderboardStageGiftTemplate(GuiWorld& gui, engine::core::SceneObject& parent) {
    engine::core::SceneObject& container = gui.Object("Gifts", &parent);
    engine::core::SceneObject& item = gui.Object("Item", &container);
    auto& view = item.Add<ItemStackView>();
    view.icon = &gui.Object("Icon", &item).Add<engine::ui::SpriteImage>();
    view.count = &gui.Object("Count", &item).Add<LText>();
    return &view;
}

// Default names are recognised by their key, not their wording, so the result doesn't depend on
// the current locale. A null text or any other kind of string falls through to Caption.
std::string LeaderboardStageTest::Text(const engine::core::ObjectRef<LText>& label) {
    const korv::localization::LStringPtr& text = label->text();
    const auto* key = text != nullptr ? dynamic_cast<const korv::localization::Lkey<>*>(text.get()) : nullptr;
    if (key != nullptr && key->SameKey(modules::Roleplaying::DefaultNameInLeaderboardsOther)) return "Player";
    if (key != nullptr && key->SameKey(modules::Roleplaying::DefaultNameInLeaderboards)) return "You";
    return Caption(*label.Get());
}

void LeaderboardStageTest::Answer(const configs::LeaderboardResponse& response) {
    korv::SharedMessage answer;
    // The listing is serialized as a server's answer would be, so the screen's own decoding is
    // exercised too, unlike in tests that call FillRows.
    answer.Data = korv::Serialization::Serialize(response);
    sender->Answer(answer);
    world.Frames(2);
}

float LeaderboardStageTest::PinnedTop(engine::ui::UiRect& content, const engine::core::SceneObject& row, float contentY) {
    content.anchoredPosition.y = contentY;
    // The rebuild must come between moving the content and reading the row, because the pinned row
    // is repositioned during layout. With contentY at 1000 and the row held at the top edge, its
    // own y comes out as -1000 and the sum as 0.
    engine::ui::Layout::ForceRebuild(content);
    return content.anchoredPosition.y + row.Get<engine::ui::UiRect>()->anchoredPosition.y;
}

}  // namespace tamrows::client::testing
