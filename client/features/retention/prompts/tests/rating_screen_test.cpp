/*
 * Drives the rating screen and the HUD icon from staged module state, a settable clock and
 * hand-fed server answers, then checks what they display. The fixture fills the modules and builds
 * the screen. A screen test adjusts that state, opens the screen, feeds a group in through Answer
 * or straight through FillRows, and reads the rows back. The clock function and the current locale
 * are static state that outlives a test, so the fixture sets them when constructed and replaces
 * them when destroyed.
 */
#include "client/features/retention/prompts/rating_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/features/retention/prompts/rating_hud_icon.h"
#include "client/features/retention/prompts/tests/support/rating_stage.h"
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

// The rating stage (its rating of one tier, twelve-player groups); the player has 150 points and a
// group, and the locale hides "bad".
class RatingScreenTest : public LeaderboardStageTest {
protected:
    RatingScreenTest() {
        profile.Add(ratings);
        profile.Add(roleplaying);
        ratings.rating = rating;
        ratings.score = 150;
        ratings.leaderboardId = "ratings.1.1";
        // The clock reads engineTime at each call, so a test moves time on by changing the field.
        // It captures this fixture, which is why the destructor must put a capture-free clock in
        // its place.
        RatingScreen::EngineTime() = [this] { return engineTime; };
        locale->blacklist = {"bad"};
        korv::localization::Locale::SetLocale(locale);

        screen = &BuildRatingScreen(world.gui, art);
    }
    ~RatingScreenTest() override {
        RatingScreen::EngineTime() = [] { return 0.0; };
        korv::localization::Locale::SetLocale(previousLocale_);
    }

    static LeaderboardUser User(std::string id, std::int32_t score, std::optional<std::string> nick, bool withAvatar = true) {
        return RatingStageUser(std::move(id), score, std::move(nick), withAvatar);
    }
    // Twelve rows of 100 make a list 1200 high over a view of 500, so a place can lie outside the
    // view, as the pinning test needs.
    static configs::LeaderboardResponse Group(std::int32_t playerPlace, std::int32_t prevPlace = 0) {
        return RatingStageGroup(12, playerPlace, prevPlace);
    }
    std::size_t Fetches() const {
        // Answered requests stay in the sent list, so this is the total since the test began and
        // expectations grow from 1 to 2 to 3.
        std::size_t count = 0;
        for (const auto& request : sender->sent) count += dynamic_cast<modules::Ratings::GetLeaderboards*>(request.get()) != nullptr;
        return count;
    }
    // The frames let the opening finish and its request go out, so a caller can count fetches or
    // answer one straight away.
    void Open() {
        (void)RatingScreen::Show();
        world.Frames(3);
    }
    std::vector<LeaderboardElement*> Rows() const { return screen->Rows(); }

    modules::Ratings ratings;
    modules::Roleplaying roleplaying;
    std::shared_ptr<configs::StandardEventRating> rating = RatingStageRating();
    std::shared_ptr<korv::localization::Locale> locale = std::make_shared<korv::localization::Locale>("Test");
    double engineTime = 100;
    RatingStageArt art;
    engine::render::Sprite &ownGift = art.ownGift, &prize = art.prize, &first = art.first, &second = art.second, &third = art.third,
                           &up = art.up, &down = art.down;
    // Tests go on reading through this pointer after Close and after a reopening, so they rely on
    // the same screen object staying alive throughout.
    RatingScreen* screen = nullptr;

private:
    // Initialised before the constructor body runs, so it holds the locale that was current before
    // SetLocale replaced it. Taken after that call, it would hold the test's own locale and the
    // destructor would restore nothing.
    std::shared_ptr<korv::localization::Locale> previousLocale_ = korv::localization::Locale::current();
};

// The group is removed before opening because the opening itself triggers the fetch. The text
// pairs the score of 40 with the minimum of 100 from RatingStageRating.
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
    // The clock stays at 110, so the new score alone, 160 against the 150 of the first fetch,
    // causes the second request.
    ratings.score = 160;
    (void)screen->UpdateLeaderboardIfStale();
    world.Frames();
    EXPECT_EQ(Fetches(), 2u);
    // The refusal answers the second request. The twelve rows from the first answer must survive
    // it, and row 0 is still "Nick 1" because the player stands at place 4.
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

TEST_F(RatingScreenTest, AnAnswerAfterTheScreenClosedFillsNothing) {
    Open();
    screen->Close();
    world.Frames(3);
    // The request was sent while the screen was open and is still pending, so this delivers a
    // valid group to a closed screen.
    Answer(Group(4));
    EXPECT_TRUE(Rows().empty());
}

TEST_F(RatingScreenTest, RowsShowPlaceArtAwardsAndNames) {
    Open();
    configs::LeaderboardResponse response = Group(5);
    // Index 1 is place 2. The replaced entries keep the scores the group gave those places (1000
    // minus the place), so the order of the listing doesn't change.
    response.result[1] = User("p2", 998, "a bad nick");
    response.result[2] = User("p3", 997, "");
    response.result[3] = User("p4", 996, "Nick 4", false);
    Answer(response);
    const std::vector<LeaderboardElement*> rows = Rows();
    ASSERT_EQ(rows.size(), 12u);

    // Place 1 has four stacks but the list shows two, so the box appears and the tooltip holds the
    // other two, 3 and 4. Where all stacks fit there is no box and the tooltip repeats them. Place
    // 3 takes the award entry of place 2, and place 5 that of place 4.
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
        // A copied row shows its own award views only: none made for another row.
        EXPECT_EQ(row.Owner().FindAllInChildren<ItemStackView>(false).size(), c.listed);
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
    // The player's row is the playerCard object itself, placed among the others, so the pointers
    // must match.
    EXPECT_EQ(rows[4], screen->playerCard.Get());
    EXPECT_TRUE(rows[4]->isPlayer);
}

// A smaller number is a better place: 3 to 5 points down and 8 to 5 points up. A previous place of
// 0 shows no arrow, just like an unchanged place.
TEST_F(RatingScreenTest, TheArrowShowsOnlyAPlaceThatMoved) {
    const struct {
        std::int32_t previous, place;
        const engine::render::Sprite* arrow;
    } cases[] = {{0, 5, nullptr}, {5, 5, nullptr}, {3, 5, &down}, {8, 5, &up}};
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.previous << " -> " << c.place);
        // The same screen is refilled for each case, so the last one also checks that the down
        // arrow is swapped for the up arrow.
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
        // Place 10 would start at -900 with the content at 0, below the lowest allowed top of
        // -400, so it is held there. Place 3 with the content at 1000 would start at 800, above
        // the view, so it is held at 0.
        screen->FillRows(Group(c.place));
        EXPECT_FLOAT_EQ(PinnedTop(*screen->layoutGroup.Get(), screen->playerCard->Owner(), c.contentY), c.top);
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
        // The icon is refreshed by the module's change notice, so both fields have to be set
        // before it is sent.
        ratings.NotifyChanges();
        EXPECT_EQ(icon.notification->ActiveSelf(), c.badge);
        EXPECT_EQ(icon.rating->Owner().ActiveSelf(), c.place);
    }
    // The loop's last case hid the place, so a group and a place are set again before the text is
    // read.
    ratings.leaderboardId = "g";
    ratings.lastPlace = 3;
    ratings.NotifyChanges();
    EXPECT_EQ(Caption(*icon.rating.Get()), "3");
    // A place passed in directly reaches the text without any change notice from the module.
    icon.UpdatePlace(9);
    EXPECT_EQ(Caption(*icon.rating.Get()), "9");
}

}  // namespace
}  // namespace tamrows::client::testing
