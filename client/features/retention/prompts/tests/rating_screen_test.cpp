#include "client/features/retention/prompts/rating_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/features/retention/prompts/rating_hud_icon.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "engine/render/sprite.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/localization/locale.h"
#include "shared/modules/events/ratings.h"
#include "shared/modules/social/roleplaying.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;
using configs::LeaderboardUser;

// A rating of one tier whose awards are four stacks for place 1, one for places 2 and 3, and two
// for places 4 on; the player has 150 points and a group.
class RatingScreenTest : public PopupTest {
protected:
    RatingScreenTest() {
        profile.Add(ratings);
        profile.Add(roleplaying);
        auto config = std::make_shared<configs::RatingsConfig>();
        configs::RatingsTierConfig tier;
        tier.placementAwards = {{1, {ItemStack::Money(1), ItemStack::Money(2), ItemStack::Money(3), ItemStack::Money(4)}},
                                {2, {ItemStack::Money(5)}},
                                {4, {ItemStack::Money(6), ItemStack::Money(7)}}};
        config->tiers = {tier};
        rating->config = config;
        rating->minScoreForLeaderboard = 100;
        ratings.rating = rating;
        ratings.score = 150;
        ratings.leaderboardId = "ratings.1.1";
        RatingScreen::EngineTime() = [this] { return engineTime; };
        locale->blacklist = {"bad"};
        korv::localization::Locale::SetLocale(locale);

        screen = &Screen<RatingScreen>("Rating", [this](RatingScreen& s, engine::core::SceneObject& o) {
            s.leaderboardLockedRoot = &world.gui.Object("Locked", &o);
            s.minLeaderboardRequirements = &world.gui.Object("Requirement", s.leaderboardLockedRoot.Get()).Add<LText>();
            s.leaderboardRoot = &world.gui.Object("Board", &o);
            engine::core::SceneObject& viewObject = world.gui.Object("View", s.leaderboardRoot.Get());
            auto& viewRect = viewObject.Add<engine::ui::UiRect>();
            viewRect.sizeDelta = {400, 500};
            engine::core::SceneObject& contentObject = world.gui.Object("Content", &viewObject);
            auto& content = contentObject.Add<engine::ui::UiRect>();
            content.anchorMin = {0, 1};
            content.anchorMax = {1, 1};
            content.pivot = {0.5f, 1};
            content.sizeDelta = {0, 1200};
            auto& column = contentObject.Add<engine::ui::ColumnGroup>();
            column.controlChildSize = {false, false};
            column.expandChildren = {false, false};
            auto& view = viewObject.Add<engine::ui::ScrollView>();
            view.content = &content;
            view.viewport = &viewRect;
            view.horizontal = false;
            s.scrollableArea = &view;
            s.layoutGroup = &content;
            s.regularCard = &Card<RegularLeaderboardElement>(contentObject, "Row");
            s.playerCard = &Card<PlayerLeaderboardElement>(contentObject, "PlayerRow");
            s.prizePlaceSprite = BorrowedSprite(prize);
            for (auto* art : {&first, &second, &third}) s.firstThreePlacesSpecialSprites.push_back(BorrowedSprite(*art));
        });
    }
    ~RatingScreenTest() override {
        RatingScreen::EngineTime() = [] { return 0.0; };
        korv::localization::Locale::SetLocale(previousLocale_);
    }

    // A row template as the screen's scene holds it: the texts, the pictures, a two-stack gift
    // list with a box for the rest, and (player's row) the arrow; 100 high, pivot at its top.
    template <class T>
    T& Card(engine::core::SceneObject& parent, std::string name) {
        engine::core::SceneObject& row = world.gui.Object(std::move(name), &parent);
        auto& rect = row.Add<engine::ui::UiRect>();
        rect.pivot = {0.5f, 1};
        rect.sizeDelta = {400, 100};
        engine::core::SceneObject& place = world.gui.Object("Place", &row);
        engine::core::SceneObject& score = world.gui.Object("Score", &row);
        engine::core::SceneObject& level = world.gui.Object("Level", &row);
        engine::core::SceneObject& nick = world.gui.Object("Nick", &row);
        engine::core::SceneObject& gift = world.gui.Object("Gift", &row);
        engine::core::SceneObject& art = world.gui.Object("Art", &row);
        engine::core::SceneObject& box = world.gui.Object("Box", &row);
        box.Add<engine::ui::UiRect>();
        engine::core::SceneObject* arrow = nullptr;
        if constexpr (std::is_same_v<T, PlayerLeaderboardElement>) arrow = &world.gui.Object("Arrow", &row);
        ItemStackView* giftTemplate = ListTemplate(row, "Gifts");
        place.Add<LText>();
        score.Add<LText>();
        level.Add<LText>();
        nick.Add<LText>();
        gift.Add<engine::ui::SpriteImage>().sprite = &ownGift;
        art.Add<engine::ui::SpriteImage>();
        if (arrow != nullptr) arrow->Add<engine::ui::SpriteImage>();
        row.SetActive(true);
        T& card = AddRead<T>(row);
        card.place = place.Get<LText>();
        card.score = score.Get<LText>();
        card.level = level.Get<LText>();
        card.nickname = nick.Get<LText>();
        card.giftIcon = gift.Get<engine::ui::SpriteImage>();
        card.specialPlaceArtIcon = art.Get<engine::ui::SpriteImage>();
        card.rewardsBox = &box;
        card.giftList.view = giftTemplate;
        card.largeRewardList = true;
        card.OnCreated();
        if constexpr (std::is_same_v<T, PlayerLeaderboardElement>) {
            card.placeChangingImage = arrow->Get<engine::ui::SpriteImage>();
            card.placeDecreased = BorrowedSprite(down);
            card.placeIncreased = BorrowedSprite(up);
        }
        return card;
    }

    static LeaderboardUser User(std::string id, std::int32_t score, std::optional<std::string> nick, bool withAvatar = true) {
        modules::LeaderboardUserInfo info;
        info.nick = std::move(nick);
        info.level = 7;
        if (withAvatar) info.avatar = std::make_shared<configs::AvatarBody>(configs::AvatarBody::Gender::Male, configs::AvatarBody::Modification::Asian);
        LeaderboardUser user;
        user.id = std::move(id);
        user.score = score;
        user.payload = info.ToByteArray();
        return user;
    }
    // Twelve players, the player ("client", no nick) at `playerPlace`.
    static configs::LeaderboardResponse Group(std::int32_t playerPlace, std::int32_t prevPlace = 0) {
        configs::LeaderboardResponse response;
        for (std::int32_t place = 1; place <= 12; ++place) {
            if (place == playerPlace) {
                response.result.push_back(User("client", 1000 - place, std::nullopt));
            } else {
                response.result.push_back(User("p" + std::to_string(place), 1000 - place, "Nick " + std::to_string(place)));
            }
        }
        response.prevPlace = prevPlace;
        return response;
    }
    std::size_t Fetches() const {
        std::size_t count = 0;
        for (const auto& request : sender->sent) count += dynamic_cast<modules::Ratings::GetLeaderboards*>(request.get()) != nullptr;
        return count;
    }
    void Answer(const configs::LeaderboardResponse& response) {
        korv::SharedMessage answer;
        answer.Data = korv::Serialization::Serialize(response);
        sender->Answer(answer);
        world.Frames(2);
    }
    void Open() {
        (void)RatingScreen::Show();
        world.Frames(3);
    }
    std::vector<LeaderboardElement*> Rows() const { return screen->listBuilder.GetElements<LeaderboardElement>(); }
    // The label's text; the default names by their English texts.
    static std::string Text(const engine::core::ObjectRef<LText>& label) {
        const korv::localization::LStringPtr& text = label->text();
        const auto* key = text != nullptr ? dynamic_cast<const korv::localization::Lkey<>*>(text.get()) : nullptr;
        if (key != nullptr && key->SameKey(modules::Roleplaying::DefaultNameInLeaderboardsOther)) return "Player";
        if (key != nullptr && key->SameKey(modules::Roleplaying::DefaultNameInLeaderboards)) return "You";
        return Caption(*label.Get());
    }

    modules::Ratings ratings;
    modules::Roleplaying roleplaying;
    std::shared_ptr<configs::StandardEventRating> rating = std::make_shared<configs::StandardEventRating>();
    std::shared_ptr<korv::localization::Locale> locale = std::make_shared<korv::localization::Locale>("Test");
    double engineTime = 100;
    engine::render::Sprite ownGift, prize, first, second, third, up, down;
    RatingScreen* screen = nullptr;

private:
    std::shared_ptr<korv::localization::Locale> previousLocale_ = korv::localization::Locale::current();
};

TEST_F(RatingScreenTest, WithoutAGroupTheLockedViewShowsTheScoreAgainstTheMinimumAndNothingIsFetched) {
    ratings.leaderboardId.reset();
    ratings.score = 40;
    Open();
    EXPECT_EQ(Fetches(), 0u);
    EXPECT_TRUE(screen->leaderboardLockedRoot->ActiveSelf());
    EXPECT_FALSE(screen->leaderboardRoot->ActiveSelf());
    EXPECT_EQ(Text(screen->minLeaderboardRequirements), "Relative 40 100");
}

TEST_F(RatingScreenTest, EveryOpeningFetchesWhileAFreshGroupIsKeptAndAFailedFetchKeepsTheRows) {
    Open();
    ASSERT_EQ(Fetches(), 1u);
    Answer(Group(4));
    ASSERT_EQ(Rows().size(), 12u);

    // Within the timeout and at the same score the group is fresh; a score change is not.
    engineTime += 10;
    (void)screen->UpdateLeaderboardIfStale();
    world.Frames();
    EXPECT_EQ(Fetches(), 1u);
    ratings.score = 160;
    (void)screen->UpdateLeaderboardIfStale();
    world.Frames();
    EXPECT_EQ(Fetches(), 2u);
    Refuse("no such group");
    world.Frames(2);
    ASSERT_EQ(Rows().size(), 12u);
    EXPECT_EQ(Text(Rows()[0]->nickname), "Nick 1");

    // Reopening ten seconds later fetches again.
    screen->Close();
    world.Frames(3);
    engineTime += 10;
    Open();
    EXPECT_EQ(Fetches(), 3u);
}

TEST_F(RatingScreenTest, RowsShowPlaceArtAwardsAndNames) {
    Open();
    configs::LeaderboardResponse response = Group(5);
    response.result[1] = User("p2", 998, "a bad nick");
    response.result[2] = User("p3", 997, "");
    response.result[3] = User("p4", 996, "Nick 4", false);
    Answer(response);
    const std::vector<LeaderboardElement*> rows = Rows();
    ASSERT_EQ(rows.size(), 12u);

    const struct {
        std::size_t row;
        std::size_t listed;
        bool box;
        std::vector<ItemStack> tooltip;
        const engine::render::Sprite* gift;
        const engine::render::Sprite* art;
        const char* nick;
    } cases[] = {
        {0, 2, true, {ItemStack::Money(3), ItemStack::Money(4)}, &prize, &first, "Nick 1"},
        {1, 1, false, {ItemStack::Money(5)}, &prize, &second, "a *** nick"},
        {2, 1, false, {ItemStack::Money(5)}, &prize, &third, "Player"},
        {3, 2, false, {ItemStack::Money(6), ItemStack::Money(7)}, &ownGift, nullptr, "Nick 4"},
        {4, 2, false, {ItemStack::Money(6), ItemStack::Money(7)}, &ownGift, nullptr, "You"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "place " << c.row + 1);
        LeaderboardElement& row = *rows[c.row];
        EXPECT_EQ(Text(row.place), std::to_string(c.row + 1));
        EXPECT_EQ(row.giftList.Elements().size(), c.listed);
        EXPECT_EQ(row.rewardsBox->ActiveSelf(), c.box);
        EXPECT_EQ(row.TooltipRewards(), c.tooltip);
        EXPECT_EQ(row.giftIcon->ActiveSprite(), c.gift);
        EXPECT_EQ(row.specialPlaceArtIcon->Owner().ActiveSelf(), c.art != nullptr);
        if (c.art != nullptr) {
            EXPECT_EQ(row.specialPlaceArtIcon->sprite, c.art);
        }
        EXPECT_EQ(Text(row.nickname), c.nick);
    }
    // A payload without an avatar shows the shared default body.
    EXPECT_EQ(rows[3]->userInfo.avatar, LeaderboardElement::DefaultAvatarBody());
    EXPECT_EQ(rows[4], screen->playerCard.Get());
    EXPECT_TRUE(rows[4]->isPlayer);
}

TEST_F(RatingScreenTest, TheArrowShowsOnlyAPlaceThatMoved) {
    const struct {
        std::int32_t previous, place;
        const engine::render::Sprite* arrow;
    } cases[] = {{0, 5, nullptr}, {5, 5, nullptr}, {3, 5, &down}, {8, 5, &up}};
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.previous << " -> " << c.place);
        screen->FillRows(Group(c.place, c.previous));
        PlayerLeaderboardElement& player = *screen->playerCard.Get();
        EXPECT_EQ(player.placeChangingImage->Owner().ActiveSelf(), c.arrow != nullptr);
        if (c.arrow != nullptr) {
            EXPECT_EQ(player.placeChangingImage->sprite, c.arrow);
        }
    }
}

TEST_F(RatingScreenTest, ThePlayersRowStaysPinnedToTheViewsEdges) {
    // The view is 500 high, rows 100: the content's position plus the row's gives the row's top
    // in the view (0 its top edge, -400 a row touching the bottom edge).
    const struct {
        std::int32_t place;
        float contentY;
        float top;
    } cases[] = {
        {10, 0, -400},     // far below the view: at the bottom edge
        {3, 0, -200},      // inside: where the list puts it
        {3, 1000, 0},      // scrolled above: at the top edge
        {12, 700, -400},   // just below: at the bottom edge
    };
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "place " << c.place << " at " << c.contentY);
        screen->FillRows(Group(c.place));
        auto& content = *screen->layoutGroup.Get();
        content.anchoredPosition.y = c.contentY;
        engine::ui::Layout::ForceRebuild(content);
        const auto* row = screen->playerCard->Owner().Get<engine::ui::UiRect>();
        EXPECT_FLOAT_EQ(content.anchoredPosition.y + row->anchoredPosition.y, c.top);
    }
}

TEST_F(RatingScreenTest, TheHudIconShowsThePlaceOrTheBadge) {
    engine::core::SceneObject& object = world.gui.Object("RatingIcon", &canvas);
    auto& icon = AddRead<RatingHudIcon>(object);
    icon.timer = &world.gui.Object("Timer", &object).Add<LText>();
    icon.rating = &world.gui.Object("Place", &object).Add<LText>();
    icon.notification = &world.gui.Object("Badge", &object);
    const struct {
        std::optional<std::string> group;
        std::int32_t lastPlace;
        bool badge, place;
    } cases[] = {{"g", 0, true, false}, {"g", 3, false, true}, {std::nullopt, 0, false, false}, {"", 0, false, false}};
    for (const auto& c : cases) {
        ratings.leaderboardId = c.group;
        ratings.lastPlace = c.lastPlace;
        ratings.NotifyChanges();
        EXPECT_EQ(icon.notification->ActiveSelf(), c.badge);
        EXPECT_EQ(icon.rating->Owner().ActiveSelf(), c.place);
    }
    ratings.leaderboardId = "g";
    ratings.lastPlace = 3;
    ratings.NotifyChanges();
    EXPECT_EQ(Caption(*icon.rating.Get()), "3");
    icon.UpdatePlace(9);
    EXPECT_EQ(Caption(*icon.rating.Get()), "9");
}

}  // namespace
}  // namespace tamrows::client::testing
