/*
 * Checks that the gifts screen turns a flat list of decor awards into grouped rows, and that
 * placing a decor repeats while copies of it remain. The fixture builds a one-element list
 * template by hand, puts a player map into the profile and leaves two static hooks on the view for
 * the tests to fill. A test sets the awards first, then shows the screen and runs frames, since
 * the rows are made from the awards at showing. The placement test then plays the part of the map,
 * answering each placement request through a task it controls.
 */
#include "client/widgets/popups/gifts_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/widgets/popups/tests/support/popup_stage.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/modules/home/player_map.h"

namespace tamrows::client::testing {
namespace {

using configs::PlayerMapObjectAward;

class GiftsScreenTest : public PopupTest {
protected:
    // The map joins the profile before the screen is built, so a later Show finds the awards that
    // a test puts into playerMap. The one element made here is the list's template; the rows are
    // read through list.Elements().
    GiftsScreenTest() {
        profile.Add(playerMap);
        screen = &Screen<GiftsScreen>("Gifts", [this](GiftsScreen& s, engine::core::SceneObject& o) {
            engine::core::SceneObject& container = world.gui.Object("List", &o);
            engine::core::SceneObject& element = world.gui.Object("Gift", &container);
            auto& view = AddRead<GiftView>(element);
            view.amount = &world.gui.Object("Amount", &element).Add<LText>();
            view.placeButton = &world.gui.Object("Place", &element);
            view.moveHomeButton = &world.gui.Object("Move home", &element);
            view.warningMessage = &world.gui.Object("Warning", &element).Add<LText>();
            s.list.view = &view;
        });
    }
    // The hooks are static and outlive the fixture, and the tests' lambdas can capture locals by
    // reference. Clearing them keeps the next test from calling into a finished one.
    ~GiftsScreenTest() override {
        GiftView::isAtHome = nullptr;
        GiftView::placeDecor = nullptr;
    }

    modules::PlayerMap playerMap;
    std::shared_ptr<configs::PlayerDecorData> bench = configs::testing::MakeItem<configs::PlayerDecorData>(0x3011, "Bench");
    std::shared_ptr<configs::PlayerDecorData> fountain =
        configs::testing::MakeItem<configs::PlayerDecorData>(0x300d, "Fountain");
    GiftsScreen* screen = nullptr;
};

TEST_F(GiftsScreenTest, EqualAwardsGroupByDecorAndCharges) {
    // Decor and charges together make the key, and equal awards need not be adjacent: the three
    // benches with 2 charges become one row of 3 although the fountain stands between them. The
    // bench with 5 charges gets its own row. Rows keep the order of first appearance.
    playerMap.awards = {{bench, 2}, {bench, 2}, {fountain, 0}, {bench, 2}, {bench, 5}};
    GiftView::isAtHome = [] { return true; };
    GiftsScreen::Show();
    world.Frames(3);
    ASSERT_TRUE(screen->IsFullyOpened());
    ASSERT_EQ(GiftsScreen::awardsList.size(), 3u);
    const std::vector<GiftView*> views = screen->list.Elements();
    ASSERT_EQ(views.size(), 3u);
    struct Expected {
        std::shared_ptr<configs::PlayerDecorData> decor;
        int charges;
        const char* amount;
    };
    const std::vector<Expected> expected = {{bench, 2, "3"}, {fountain, 0, "1"}, {bench, 5, "1"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(views[i]->decor(), expected[i].decor);
        EXPECT_EQ(views[i]->data.charges, expected[i].charges);
        EXPECT_EQ(views[i]->amount->text()->Text(), expected[i].amount);
        EXPECT_TRUE(views[i]->placeButton->ActiveSelf()) << "at home";
        EXPECT_FALSE(views[i]->moveHomeButton->ActiveSelf());
    }
    EXPECT_TRUE(GiftsScreen::HaveAnyGifts());
}

TEST_F(GiftsScreenTest, PlacingRepeatsWhileCopiesArePendingAndStopsWhenCancelled) {
    playerMap.awards = {{bench, 0}, {bench, 0}, {fountain, 0}};
    GiftsScreen::Show();
    world.Frames(3);
    GiftView* view = screen->list.Elements().at(0);
    // No isAtHome hook is set in this test, and the view then takes the player to be away from
    // home.
    EXPECT_FALSE(view->placeButton->ActiveSelf()) << "away from home the warning shows";
    EXPECT_TRUE(view->moveHomeButton->ActiveSelf());
    std::vector<std::string> placements;
    // Holds the source of the latest request. Each call to placeDecor emplaces a fresh one,
    // because a completion source gives one result and the second placement needs its own.
    std::optional<korv::TaskCompletionSource<bool>> answer;
    GiftView::placeDecor = [&](std::shared_ptr<configs::PlayerNonPersistentEntityData> decor, engine::math::Vector2,
                               const PlayerMapObjectAward&) {
        placements.push_back(decor->assetName);
        answer.emplace();
        return answer->GetTask();
    };
    view->PlaceDecorClick();
    world.Frames(3);
    ASSERT_EQ(placements.size(), 1u);
    // The first copy is placed: the next starts at once.
    playerMap.awards.erase(playerMap.awards.begin());
    // The award is erased before the answer arrives, so when the loop resumes it counts one bench
    // left and asks again. Answering first would let it count the copy just placed.
    answer->SetResult(true);
    world.Frames(3);
    ASSERT_EQ(placements.size(), 2u);
    // The second is cancelled: the loop ends with one copy pending.
    answer->SetResult(false);
    world.Frames(3);
    EXPECT_EQ(placements, (std::vector<std::string>{"Bench", "Bench"}));
    // One erase took the list from bench, bench, fountain to bench, fountain, so the first group
    // is the bench with a count of 1: the cancelled placement used up nothing.
    EXPECT_EQ(GiftsScreen::Group(playerMap.awards).front().count, 1);
}

}  // namespace
}  // namespace tamrows::client::testing
