/*
 * Drives a party screen through its last move, its leave confirmation and its drawing, and checks
 * what the player is offered, what is sent and what is left on screen. The end and leave tests
 * build a PartyEndWorld, which opens the screen over a screen stack and catches the settled party
 * through the static ShowResult hook; the view tests use the plain PartyWorld or a bare component.
 * The usual path is to paint a known board, drag a chain, let the frames settle and close the box
 * on top. A FinishParty request stays pending until a test answers it or plays it locally, so the
 * states before and after can be checked separately.
 */
#include "client/features/retention/party/party_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/features/retention/party/canvas_line_view.h"
#include "client/features/retention/party/party_reward_tooltip.h"
#include "client/features/retention/party/tests/support/party_world.h"
#include "client/gui/core/message_box_popup.h"
#include "client/gui/core/screen_controller.h"
#include "client/gui/core/tests/support/screen_world.h"
#include "client/sdk/ads/tests/support/ads_world.h"
#include "client/sdk/placements/screens/ads_message_box_popup.h"
#include "client/widgets/item_stack_view.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/modules/commerce/advertisement.h"
#include "shared/modules/home/tests/support/feature_world.h"
#include "shared/profile/status_reporting.h"

namespace tamrows::client::testing {
namespace {

using configs::PartyCompleteResult;

// Whether the label shows that very key.
bool ShowsKey(const LText& label, const korv::localization::Lkey<>& key) {
    // A label that holds another kind of text, or none, gives a null pointer here and so counts as
    // not showing the key.
    const auto* shown = dynamic_cast<const korv::localization::Lkey<>*>(label.text().get());
    return shown != nullptr && shown->SameKey(key);
}

// A pair of 0 at the bottom left, no other pair of one colour along the bottom rows.
const std::vector<std::string> kPairBoard = {"123412", "341234", "123412", "341234", "041234", "012341"};

// The party screen opened over a screen stack with the message boxes loaded, the season-pass
// advantage (5 moves) on the screen, a rewarded-video placement with its record and an ads
// controller whose scripted mediator has an ad ready. The settled parties are recorded.
class PartyEndWorld {
public:
    // The modules are added and the advantage and placement are assigned before OnOpen runs, so
    // the opening sees the complete setup.
    PartyEndWorld() {
        w.profile.Add(seasonPass);
        w.profile.Add(status);
        status.pstore = PlatformStore::GooglePlay;
        w.profile.Add(advertisement);
        engine::core::ObjectTable& table = w.world.table();
        screens = &table.Create("Screen controller").Add<ScreenController>();
        box = &LoadBareScreen<MessageBoxPopup>(table, "MessageBoxPopup");
        // The labels are attached by hand to the bare box, because the leave test reads their
        // keys. The first pair is spelled out since the braced ones after it take their type from
        // it.
        for (auto [label, name] : {std::pair{&box->text, "Text"}, {&box->okText, "Ok"}, {&box->cancelText, "Cancel"}}) {
            *label = &table.Create(name, &box->Owner()).Add<LText>();
        }
        adsBox = &LoadBareScreen<AdsMessageBoxPopup>(table, "AdsMessageBoxPopup");
        advantage = configs::testing::MakeItem<configs::BattlePassPartyAdvantage>(0x7310, "PartyMoves");
        advantage->moves = 5;
        placement = configs::testing::MakeItem<configs::AdvertisementData>(0x7311, "PartyAds");
        placement->countPerDay = {{1, 5}};
        placement->enableForStores = PlatformStore::GooglePlay;
        placement->minLevel = 0;
        w.world.configs->Reload({w.world.home, w.world.lagoon, w.party, advantage, placement});
        auto record = std::make_shared<modules::AdvertisementProgress>();
        record->key = placement;
        advertisement.advertisements.Set(placement, record);
        w.screen->advantage = advantage;
        w.screen->adsData = placement;
        engine::core::SceneObject& global = table.Create("Global scripts");
        ads = &global.Add<AdsController>();
        ads->SetMediator(mediator);
        PartyScreen::ShowResult() = [this](PartyScreen::FinishedParty party) { settled.push_back(std::move(party)); };
        // The task is kept in a member, so it lives on after the constructor. Settle then lets the
        // dealt dots come to rest before a test paints over them.
        opening = w.screen->OnOpen();
        w.Settle();
    }
    // The hook is static and outlives this world, while its closure holds this world's address.
    // Without the reset, a party settled later would be pushed into a destroyed vector.
    ~PartyEndWorld() { PartyScreen::ShowResult() = {}; }
    PartyEndWorld(const PartyEndWorld&) = delete;
    PartyEndWorld& operator=(const PartyEndWorld&) = delete;

    // Plays the last move: one pair (20 points, Poor) with one move left.
    void PlayLastMove() {
        // Forcing the count to 1 makes this move end the party. Repainting makes repeated calls
        // independent of the dots that fell in before, and the drag joins the two 0 cells at the
        // bottom of column 0.
        w.screen->TurnsLeft = 1;
        w.Paint(kPairBoard);
        w.Drag({0, 0}, {{0, 1}});
        w.Settle();
    }
    UIScreen<>* Top() const { return screens->GetTopScreen(); }
    std::vector<Status::SendEvent*> Events() const { return w.world.Sent<Status::SendEvent>(); }

    // Declared first and so destroyed last: the plain pointers below lead to objects in this
    // world's table.
    PartyWorld w;
    // The season pass: running with the advantage taken when `taken`.
    modules::testing::SeasonPassDouble seasonPass;
    Status status;
    modules::Advertisement advertisement;
    ScreenController* screens = nullptr;
    MessageBoxPopup* box = nullptr;
    AdsMessageBoxPopup* adsBox = nullptr;
    std::shared_ptr<configs::BattlePassPartyAdvantage> advantage;
    std::shared_ptr<configs::AdvertisementData> placement;
    // Created by its initializer, so it already exists when the constructor body hands it to the
    // ads controller.
    std::shared_ptr<ScriptedMediator> mediator = std::make_shared<ScriptedMediator>();
    AdsController* ads = nullptr;
    korv::Task<void> opening;
    std::vector<PartyScreen::FinishedParty> settled;
};

// Three last moves are played in one party. Their pairs make 60 points together, below the 400
// needed for Medium, so the party that is finally settled is Poor.
TEST(PartyEnd, TheSeasonPassThenTheVideoGiveMovesOnceEachAndTheThirdEndSettles) {
    PartyEndWorld e;
    e.seasonPass.taken = true;
    ASSERT_TRUE(e.w.screen->isGameStarted);

    e.PlayLastMove();
    ASSERT_EQ(e.Top(), e.box) << "the season pass offers its moves first";
    e.box->CloseCancel();
    e.w.Settle();
    // The move used up the one turn, so the 5 are exactly the moves of the advantage.
    EXPECT_EQ(e.w.screen->TurnsLeft, 5) << "whatever the answer";
    EXPECT_TRUE(e.w.screen->isAdvantageUsed);

    e.PlayLastMove();
    ASSERT_EQ(e.Top(), e.adsBox) << "then the video";
    e.adsBox->CloseWithResult(true);
    e.w.Settle();
    // The video's 3 moves differ from the season pass's 5, so the count also tells which offer
    // paid.
    EXPECT_EQ(e.w.screen->TurnsLeft, 3);
    EXPECT_TRUE(e.w.screen->isAdsWatched);
    // An accepted offer keeps the party running, so after two ends nothing may have been sent for
    // settlement.
    EXPECT_TRUE(e.w.world.Sent<modules::Relations::FinishParty>().empty());

    e.PlayLastMove();
    const auto finishes = e.w.world.Sent<modules::Relations::FinishParty>();
    ASSERT_EQ(finishes.size(), 1u) << "no third offer";
    EXPECT_EQ(finishes[0]->completeResult, PartyCompleteResult::Poor);
    EXPECT_FALSE(e.w.screen->isGameStarted);
    EXPECT_TRUE(e.screens->locked()) << "locked while the party is settled";
    // Up to this call the request is unanswered, which is when the lock can be seen. The recorded
    // party, the status event, the unlocking and the closing all belong to the time after the
    // answer.
    e.w.world.AnswerRequests();
    e.w.Settle();
    ASSERT_EQ(e.settled.size(), 1u);
    EXPECT_EQ(e.settled[0].result, PartyCompleteResult::Poor);
    EXPECT_EQ(e.settled[0].score, e.w.screen->score);
    EXPECT_EQ(e.settled[0].character, e.w.relations.partyWithCharacter);
    ASSERT_NE(e.settled[0].rewards, nullptr);
    const auto events = e.Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->action, "2dotsCompleted");
    EXPECT_EQ(events[0]->detail, "Poor");
    EXPECT_EQ(events[0]->amount, static_cast<float>(e.w.screen->score));
    EXPECT_FALSE(e.screens->locked());
    EXPECT_TRUE(e.w.screen->shouldClose) << "the screen closes without asking";
}

TEST(PartyEnd, EndsWithoutAnOfferWhenNoneApplies) {
    struct Case {
        const char* name;
        bool seasonPass;
        bool adReady;
        // The video box's answer when it opens.
        bool watched;
        std::int32_t score;
        PartyCompleteResult result;
    };
    // The pair adds 20 points to the starting score: 800 becomes 820 and is Good, 0 becomes 20 and
    // is Poor, 400 becomes 420 and is Medium, still under the 800 for Good.
    const std::vector<Case> cases = {
        {"Good on the last move: no offer", true, true, false, 800, PartyCompleteResult::Good},
        {"no ad ready and no season pass", false, false, false, 0, PartyCompleteResult::Poor},
        {"the video box closed without a video", false, true, false, 400, PartyCompleteResult::Medium},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        PartyEndWorld e;
        e.seasonPass.taken = test.seasonPass;
        e.mediator->rewardedReady = test.adReady;
        e.w.screen->score = test.score;
        e.PlayLastMove();
        // In the Good case both offers are available and neither may open. A season-pass box on
        // top would also make this false, so the count of FinishParty requests below is what shows
        // that the party was not held back by it.
        const bool offered = e.Top() == e.adsBox;
        EXPECT_EQ(offered, test.adReady && test.result != PartyCompleteResult::Good);
        if (offered) {
            e.adsBox->CloseWithResult(test.watched);
            e.w.Settle();
        }
        const auto finishes = e.w.world.Sent<modules::Relations::FinishParty>();
        ASSERT_EQ(finishes.size(), 1u);
        EXPECT_EQ(finishes[0]->completeResult, test.result);
        // Closing the video box without a video gives no moves and marks nothing as used, so that
        // party is sent for settlement just like one without an offer.
        EXPECT_FALSE(e.w.screen->isAdvantageUsed);
        EXPECT_FALSE(e.w.screen->isAdsWatched);
    }
}

TEST(PartyEnd, ARefusedSettlementReleasesTheLockOpensNothingAndLeavesTheScreenOpen) {
    PartyEndWorld e;
    // With no offer to answer, the last move leads straight to the FinishParty request.
    e.mediator->rewardedReady = false;
    e.PlayLastMove();
    ASSERT_EQ(e.w.world.Sent<modules::Relations::FinishParty>().size(), 1u);
    ASSERT_TRUE(e.screens->locked());
    // The module holds no running party: the local play refuses it ("Party is not active").
    e.w.relations.partyWithCharacter = nullptr;
    while (!e.w.world.sender->pending.empty()) e.w.world.PlayNextLocally();
    // The loop above plays whatever is pending until the queue is empty. After the refusal the
    // lock must be gone, yet no party is recorded and no status event is sent.
    e.w.Settle();
    EXPECT_FALSE(e.screens->locked());
    EXPECT_TRUE(e.settled.empty());
    EXPECT_TRUE(e.Events().empty());
    EXPECT_FALSE(e.w.screen->isGameStarted);
    EXPECT_FALSE(e.w.screen->shouldClose);
    e.w.screen->OnBackButtonPress();
    EXPECT_TRUE(e.w.screen->shouldClose) << "the back key then closes without asking";
    EXPECT_EQ(e.Top(), nullptr);
}

TEST(PartyLeave, TheBackKeyAsksStayRestartsTheHintAndLeaveSendsNothing) {
    for (const bool stay : {true, false}) {
        SCOPED_TRACE(stay ? "stay" : "leave");
        PartyEndWorld e;
        e.w.Paint(kPairBoard);
        // Opening the screen may already have sent requests, so the later check compares with this
        // count and not with zero.
        const std::size_t sentBefore = e.w.world.sender->sent.size();
        e.w.screen->OnBackButtonPress();
        // A second request to leave while the box is open must not stack another one. That shows
        // further down, where a single answer leaves the stack empty.
        e.w.screen->Close();
        ASSERT_EQ(e.Top(), e.box);
        EXPECT_TRUE(ShowsKey(*e.box->text, PartyScreen::ClosePartyMessage));
        EXPECT_TRUE(ShowsKey(*e.box->okText, PartyScreen::Stay));
        EXPECT_TRUE(ShowsKey(*e.box->cancelText, PartyScreen::Leave));
        EXPECT_FALSE(e.w.screen->shouldClose);
        // Ok is the answer that stays and Cancel the one that leaves, so cancelling the box gives
        // up the party.
        if (stay) {
            e.box->CloseOk();
        } else {
            e.box->CloseCancel();
        }
        e.w.Settle();
        EXPECT_EQ(e.Top(), nullptr) << "one confirmation at a time";
        EXPECT_EQ(e.w.screen->isGameStarted, stay);
        EXPECT_EQ(e.w.screen->shouldClose, !stay);
        EXPECT_EQ(e.w.Colours(), kPairBoard) << "the board stays as it was";
        EXPECT_EQ(e.w.world.sender->sent.size(), sentBefore) << "leaving settles nothing";
        // The routine converts to true while one is held: staying leaves a hint routine in place,
        // leaving must clear it.
        EXPECT_EQ(static_cast<bool>(e.w.screen->hintRoutine), stay);
    }
}

TEST(PartyViews, TheChainLineHasOneQuadWidthWideForEachSegment) {
    struct Case {
        const char* name;
        std::vector<engine::math::Vector2> points;
        std::size_t quads;
    };
    // A line of n points has n - 1 segments, and fewer than two points have none. Three centres
    // therefore make 2 quads, which are 8 vertices.
    const std::vector<Case> cases = {
        {"none", {}, 0},
        {"one point", {{60, 60}}, 0},
        {"three centres", {{60, 60}, {180, 60}, {180, 180}}, 2},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        CanvasLineView line;
        line.color = {1, 0, 0, 1};
        line.SetLine(test.points);
        engine::ui::UiMeshBuilder mesh;
        line.BuildMesh(mesh);
        ASSERT_EQ(mesh.vertices.size(), 4 * test.quads);
        for (std::size_t q = 0; q < test.quads; ++q) {
            const engine::math::Vector2 p0 = test.points[q];
            const engine::math::Vector2 p1 = test.points[q + 1];
            const auto at = [&](std::size_t k) { return mesh.vertices[4 * q + k].position; };
            // The corners lie 10 units to either side of each end, across the segment.
            for (std::size_t k = 0; k < 4; ++k) {
                // Corners 0 and 1 belong to the start of the segment, corners 2 and 3 to its end.
                const engine::math::Vector2 end = k < 2 ? p0 : p1;
                const float dx = at(k).x - end.x;
                const float dy = at(k).y - end.y;
                EXPECT_FLOAT_EQ(dx * dx + dy * dy, 100.0f);
                // A zero dot product puts the corner straight across the segment. For the one from
                // (60, 60) to (180, 60), the start corners can thus be (60, 50) and (60, 70), in
                // either order.
                EXPECT_FLOAT_EQ(dx * (p1.x - p0.x) + dy * (p1.y - p0.y), 0.0f);
                EXPECT_EQ(mesh.vertices[4 * q + k].color, engine::math::Color32::From({1, 0, 0, 1}));
            }
            // Two coinciding corners would pass the checks above; being different puts them on
            // opposite sides of the line.
            EXPECT_NE(at(0), at(1));
        }
    }
}

TEST(PartyViews, TheBoardDrawsItsChainInTheChainsColourAndTheReleaseClearsIt) {
    PartyWorld w;
    engine::core::SceneObject& lineObject = w.world.table().Create("Line", &w.screen->dotContainer->Owner());
    lineObject.Add<engine::ui::UiRect>();
    w.screen->canvasLine = &lineObject.Add<CanvasLineView>();
    w.Start();
    // Column 0 holds a 0 in its three lowest rows, one more than in kPairBoard, so a chain of
    // three can be drawn.
    w.Paint({"123412", "341234", "123412", "041234", "041234", "012341"});
    // The drag is not released, because the release would clear the line before it is checked.
    w.Drag({0, 0}, {{0, 1}, {0, 2}}, false);
    const CanvasLineView& line = *w.screen->canvasLine;
    // Centres start at 60 and lie 120 apart, so the cells (0, 0), (0, 1) and (0, 2) have the
    // heights 60, 180 and 300.
    const std::vector<engine::math::Vector2> centres = {{60, 60}, {60, 180}, {60, 300}};
    EXPECT_EQ(line.line, centres);
    EXPECT_EQ(line.color, w.screen->dotsData[0].lineColor);
    w.screen->EndDrag();
    EXPECT_TRUE(line.line.empty());
}

TEST(PartyViews, TheRewardTooltipShowsTheResultOfItsStarsWithNoStarAsPoor) {
    PartyWorld w;
    auto coins = configs::testing::MakeItem<configs::ItemData>(0x7320, "coins");
    // The list is indexed by the number of the result, and entry 0 stays empty. Entry 2, for
    // example, gets 20 coins and 200 relation points.
    w.party->results.assign(4, {});
    for (std::int32_t result = 1; result <= 3; ++result) {
        w.party->results[static_cast<std::size_t>(result)].rewards = {configs::ItemStack(configs::StackType::Item, 10 * result, coins->itemId)};
        w.party->results[static_cast<std::size_t>(result)].relationPoints = 100 * result;
    }
    engine::core::SceneObject& object = w.world.table().Create("Tooltip");
    auto& tooltip = object.Add<PartyRewardTooltip>();
    engine::core::SceneObject& stackObject = w.world.table().Create("Stack", &object);
    stackObject.Add<engine::ui::UiRect>();
    tooltip.rewards = ItemStackList(&stackObject.Add<ItemStackView>());
    engine::render::Sprite full;
    tooltip.fullStarImage = BorrowedSprite(full);
    for (int i = 0; i < 3; ++i) tooltip.stars.push_back(&w.world.table().Create("Star", &object).Add<engine::ui::SpriteImage>());
    struct Case {
        std::int32_t stars;
        std::int32_t shownResult;
        std::int32_t fullStars;
    };
    // With 0 stars the tooltip uses entry 1: one full star, 10 coins and 100 points, the same as
    // with 1 star.
    for (const Case test : std::vector<Case>{{0, 1, 1}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}}) {
        SCOPED_TRACE(test.stars);
        tooltip.starsCount = test.stars;
        tooltip.Refresh();
        std::int32_t full_stars = 0;
        // A star counts as full when it draws the very sprite object lent above, so the comparison
        // is by address.
        for (const auto& star : tooltip.stars) full_stars += star->overrideSprite == &full ? 1 : 0;
        EXPECT_EQ(full_stars, test.fullStars);
        EXPECT_EQ(tooltip.rewards.itemsCount(), 2);
        const auto shown = PartyRewardTooltip::RewardsFor(tooltip.starsCount);
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0].amount, 10 * test.shownResult);
        // The relation points are no item reward in the settings; they come as a second stack that
        // names the party's character.
        EXPECT_EQ(shown[1].type, configs::StackType::Relation);
        EXPECT_EQ(shown[1].amount, 100 * test.shownResult);
        EXPECT_EQ(shown[1].ItemId(), w.relations.partyWithCharacter->itemId);
    }
}

TEST(PartyViews, TheRemovalShrinksAndFadesTheDotAndTheMoveEasesOutInAThirdOfASecond) {
    PartyWorld w;
    w.Start();
    PartyMinigameDot* dot = w.screen->GetDot(2, 2);
    dot->Remove();
    EXPECT_FALSE(dot->canMove);
    w.world.Frames(3);
    EXPECT_GT(dot->Owner().localScale.x, 1.0f) << "it grows first";
    // With the 3 frames before, 23 have run and the removal is over: the dot may move again,
    // although it is now invisible.
    w.world.Frames(20);
    EXPECT_TRUE(dot->canMove);
    EXPECT_NEAR(dot->Owner().localScale.x, 0.0f, 1e-4f);
    EXPECT_NEAR(dot->image->color.a, 0.0f, 1e-4f);

    // A fresh board: every dot drops in from above and arrives with the batch after 20 frames.
    w.screen->StartGame();
    // Read before any frame runs, so it is the full height of the drop. PartyWorld::Start would
    // not do here, as it runs frames until the dots rest.
    const float startY = w.screen->GetDot(0, 0)->position().y;
    w.world.Frames(10);
    const float halfway = w.screen->GetDot(0, 0)->position().y;
    EXPECT_TRUE(w.screen->IsDotsMoving);
    EXPECT_LT(halfway, startY);
    // An ease-out: the distance left is r² of the start's, r falling linearly.
    EXPECT_GT(halfway - 60, (startY - 60) * 0.2f);
    // The dot comes to rest at y 60. After 10 of 20 frames r is 0.5 and r² is 0.25, so about a
    // quarter of the way is left; a linear move would leave half and fail.
    EXPECT_LT(halfway - 60, (startY - 60) * 0.3f);
    // Together with the 10 above this makes 22 frames, two more than the drop takes.
    w.world.Frames(12);
    EXPECT_FALSE(w.screen->IsDotsMoving);
    EXPECT_EQ(w.screen->GetDot(0, 0)->position(), PartyScreen::CellCentre({0, 0}));
}

}  // namespace
}  // namespace tamrows::client::testing
