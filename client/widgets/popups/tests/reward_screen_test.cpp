/*
 * Takes the reward screen from its data record to the icons that fly off at its close. Rewards
 * either come ready in the record or are brought by the response to a chest request, which the
 * tests answer by hand in place of the server. They are held in a reservation, the fake, which
 * passes from the record to the screen and on to the flying icons. Taps count only after the show
 * animation, so the tests run about 40 frames before closing. The rest covers layout by stack
 * count and panel, the screen lock and the queue of pending chests.
 */
#include "client/widgets/popups/reward_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/gui/components/custom_layouts.h"
#include "client/gui/core/screen_controller.h"
#include "client/kernel/resource_fake_system.h"
#include "client/presentation/item_drop_view.h"
#include "client/presentation/presentation_services.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "engine/anim/clip.h"
#include "shared/configs/catalog/drop_table.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;
using Data = RewardScreen::RewardScreenData;

// A reward screen as its template builds it: a chest picture, header and description, seven panel
// slots (the leaderboard one with a label), a grid of stack views under a scaled object, and a
// show animation of 0.5 s on its panel.
class RewardScreenTest : public PopupTest {
protected:
    // Failed chests are remembered outside any screen instance, so they are forgotten here;
    // otherwise a chest refused in one test could be skipped in another. The automatic screen
    // queue is shared as well and is reset for the same reason.
    RewardScreenTest() {
        AutoScreens::ResetAll();
        RewardScreen::ForgetFailedChests();
        screen = &Screen<RewardScreen>("Rewards", [this](RewardScreen& s, engine::core::SceneObject& o) {
            engine::core::SceneObject& panel = world.gui.Object("Panel", &o);
            s.chestIcon = &world.gui.Object("Chest", &panel).Add<engine::ui::SpriteImage>();
            s.chestIcon->sprite = &chestSprite;
            s.header = &world.gui.Object("Header", &panel).Add<LText>();
            s.description = &world.gui.Object("Description", &panel).Add<LText>();
            // The position in this list is what a RewardWidget value selects: the tests find
            // Popularity at 1 and LeaderBoard at 3, so all seven slots are needed and their order
            // matters.
            for (int i = 0; i < 7; ++i) s.widgets.push_back(&world.gui.Object("Widget " + std::to_string(i), &panel));
            // The leaderboard label is not bound to a field; it is found by searching the slot's
            // children for a text.
            world.gui.Object("Text", s.widgets[3].Get()).Add<LText>();
            s.ratingIcon = &world.gui.Object("Rating", s.widgets[3].Get()).Add<engine::ui::SpriteImage>();
            s.ratingSprites = {BorrowedSprite(places[0]), BorrowedSprite(places[1]), BorrowedSprite(places[2])};
            // Scale and offset act on different objects: the outer one is scaled to fit the
            // stacks, while the list's container inside it moves by widgetRewardOffset when a
            // panel is shown. The grid layout sits on the container, the parent of the stack
            // template.
            engine::core::SceneObject& scaled = world.gui.Object("Scale", &panel);
            s.rewardsGridScale = &scaled;
            s.awardList.view = ListTemplate(scaled, "Grid");
            s.rewardsGrid = &s.awardList.view->Owner().Parent()->Add<CustomGridLayout>();
            s.widgetRewardOffset = -40;
            auto& animation = panel.Add<SimpleAnimation>();
            animation.autoPlay = false;
            s.showAnimation = &animation;
            // Half a second is 30 frames. Both clips are equally long, so the waits in the tests
            // hold for either animation.
            s.fullAnimationClip = OneShotClip(0.5f);
            s.simpleAnimationClip = OneShotClip(0.5f);
        });
    }
    ~RewardScreenTest() override { AutoScreens::ResetAll(); }

    // Shows the record and runs a few frames (well inside the show animation).
    void Open(std::shared_ptr<Data> data) {
        (void)RewardScreen::Show(std::move(data));
        // Three frames are 0.05 s of the 0.5 s animation, enough for the screen to appear and its
        // list to fill.
        world.Frames(3);
    }
    // Alternates money and cash with rising amounts, so that each stack differs from the others: 3
    // gives money 1, cash 2, money 3.
    std::shared_ptr<Data> Rewards(int count) {
        std::vector<ItemStack> stacks;
        for (int i = 0; i < count; ++i) stacks.push_back(i % 2 == 0 ? ItemStack::Money(i + 1) : ItemStack::Cash(i + 1));
        return std::make_shared<Data>(stacks);
    }

    RewardScreen* screen = nullptr;
    engine::render::Sprite chestSprite, places[3];
};

TEST_F(RewardScreenTest, ARecordWithRewardsAndARequestListsTheRewardsAndNeverSendsTheRequest) {
    auto data = Rewards(2);
    // The record holds both rewards and a request. The rewards win: they are listed as they are
    // and the sender stays empty, even after a full second of frames.
    data->request = std::make_shared<Inventory::OpenChestRequest>();
    data->header = korv::localization::LString::FromText("Well done");
    Open(data);
    world.Frames(60);
    EXPECT_TRUE(sender->sent.empty());
    EXPECT_EQ(Shown(screen->awardList).size(), 2u);
    EXPECT_TRUE(screen->awardList.container()->ActiveSelf());
    EXPECT_EQ(screen->header->text()->Text(), "Well done");
    EXPECT_FALSE(screen->description->Owner().ActiveSelf()) << "no description given";
    EXPECT_TRUE(screen->chestIcon->Owner().ActiveSelf());
    EXPECT_EQ(screen->chestIcon->sprite, &chestSprite) << "the default picture without an icon";
}

TEST_F(RewardScreenTest, ATapOutsideDuringTheShowDoesNothingAfterItTheScreenClosesAndTheIconsFly) {
    Open(Rewards(3));
    // The pointers are taken while the list is on show, so the same views can be examined after
    // the close.
    const std::vector<ItemStackView*> views = screen->awardList.Elements();
    // Both ways of closing are tried during the animation, and neither may be remembered and
    // carried out once it ends.
    screen->OutsideClick();
    screen->OnBackButtonPress();
    world.Frames();
    EXPECT_TRUE(screen->IsFullyOpened()) << "the show animation is still running";
    world.Frames(40);
    ASSERT_TRUE(screen->animationCompleted);
    screen->OutsideClick();
    world.Frames(3);
    EXPECT_FALSE(screen->visible());
    for (ItemStackView* view : views) EXPECT_FALSE(view->Owner().ActiveSelf()) << "each view flies off and hides";
    // The close hands over the rewards and their reservation, so the screen keeps neither and a
    // second close could not let them fly again.
    EXPECT_FALSE(screen->rewards.has_value());
    EXPECT_EQ(screen->fake, nullptr);
}

// A Show that reopens the open screen, whose close ends at once: the rewards it showed fly over
// their own reservation, and the new ones stay listed and reserved for the screen's next close.
TEST_F(RewardScreenTest, AShowThatReopensTheOpenScreenFliesTheRewardsItShowedAndKeepsTheNewOnes) {
    // Flying icons become children of this canvas, which lets the test read them directly. It
    // holds nothing else, so each child must be an item drop.
    world.controller->overayCanvas = &world.gui.Object("Overlay");
    engine::core::SceneObject& dropTemplate = world.gui.Object("ItemDrop");
    dropTemplate.SetActive(false);
    PresentationContent content;
    content.itemDrop = &dropTemplate.Add<ItemDropView>();
    // The hook returns a reference to the local content, so the services are reset before this
    // test ends.
    PresentationServices::Current().globalContent = [&content]() -> const PresentationContent& { return content; };

    const std::shared_ptr<Data> first = Rewards(2);
    // Copied before the screen is shown, because the comparison needs the first reservation after
    // the screen has moved on to the second.
    const std::shared_ptr<ResourceFake> firstReservation = first->fake;
    Open(first);
    world.Frames(40);
    ASSERT_TRUE(screen->animationCompleted);
    const auto second = std::make_shared<Data>(std::vector<ItemStack>{ItemStack::Money(50)});
    const std::shared_ptr<ResourceFake> secondReservation = second->fake;
    (void)RewardScreen::Show(second);
    // No frame has run since the second Show: closing, letting the old icons fly and taking the
    // new record all happened within that call.
    ASSERT_TRUE(screen->rewards.has_value()) << "reopened at once with the new rewards";

    std::vector<ItemStack> flown;
    for (engine::core::SceneObject* icon : world.controller->overayCanvas->Children()) {
        const ItemDropView* view = icon->Get<ItemDropView>();
        ASSERT_NE(view, nullptr);
        // Flying over the second reservation would release the new rewards too early and leave the
        // first one without an owner.
        EXPECT_EQ(view->fake, firstReservation) << "each icon over the shown rewards' reservation";
        flown.push_back(view->stack);
    }
    EXPECT_EQ(flown, *first->rewards) << "the rewards the screen showed fly";
    EXPECT_EQ(*screen->rewards, *second->rewards);
    EXPECT_EQ(screen->fake, secondReservation);
    EXPECT_TRUE(secondReservation->live()) << "kept for the next close";
    world.Frames(3);
    EXPECT_EQ(Shown(screen->awardList).size(), 1u) << "the new rewards are listed";
    // This message would tell of a reservation dropped without Dispose. It is checked after three
    // frames, once both records have been handled.
    EXPECT_FALSE(world.Logged("garbage collected without disposing"));
    PresentationServices::Reset();
    // The screen is still open and has not released the new rewards, so the test disposes of the
    // reservation itself.
    secondReservation->Dispose();
}

TEST_F(RewardScreenTest, TheGridFollowsTheNumberOfStacksAndThePanel) {
    struct Case {
        int stacks;
        RewardWidget widget;
        int columns;
        float scale;
    };
    // The column count depends on the panel, 8 with Popularity and 6 without. Eight stacks fill
    // one row at 0.8, and a ninth starts a second row and brings the scale to 0.6. Without a panel
    // six stacks fit at full size, and the seventh wraps and gives 0.8.
    const std::vector<Case> cases = {
        {9, RewardWidget::Popularity, 8, 0.6f}, {8, RewardWidget::Popularity, 8, 0.8f},
        {6, RewardWidget::None, 6, 1.0f},       {7, RewardWidget::None, 6, 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stacks) + " stacks, panel " + std::to_string(static_cast<int>(c.widget)));
        auto data = Rewards(c.stacks);
        data->widget = c.widget;
        // SetData is called directly on the same screen, so each case also has to undo the
        // columns, scale, offset and panel of the one before. The last two cases bring the
        // container back from -40 to 0.
        screen->SetData(data);
        EXPECT_EQ(screen->rewardsGrid->columns, c.columns);
        EXPECT_FLOAT_EQ(screen->rewardsGridScale->localScale.x, c.scale);
        EXPECT_FLOAT_EQ(screen->awardList.container()->localPosition.y, c.widget == RewardWidget::None ? 0.0f : -40.0f);
        EXPECT_EQ(screen->chestIcon->Owner().ActiveSelf(), c.widget == RewardWidget::None);
        EXPECT_EQ(screen->widgets[1]->ActiveSelf(), c.widget == RewardWidget::Popularity);
    }
}

TEST_F(RewardScreenTest, ALeaderboardPlaceClampsToTheSpritesAndShowsTheChestAfterAll) {
    struct Case {
        int place;
        int sprite;
    };
    // Places count from 1 and sprites from 0, so place 2 takes sprite 1. Place 5 is held to the
    // last sprite, 2, and places of 0 or below to the first.
    for (const Case c : {Case{1, 0}, Case{2, 1}, Case{5, 2}, Case{0, 0}, Case{-3, 0}}) {
        SCOPED_TRACE(c.place);
        auto data = Rewards(1);
        data->widget = RewardWidget::LeaderBoard;
        data->placements = c.place;
        data->widgetText = korv::localization::LString::FromText("Top");
        screen->SetData(data);
        EXPECT_EQ(screen->ratingIcon->sprite, &places[c.sprite]);
        // Unlike the Popularity panel, which hides the chest picture, the leaderboard leaves it
        // visible.
        EXPECT_TRUE(screen->chestIcon->Owner().ActiveSelf());
        EXPECT_EQ(screen->widgets[3]->FindInChildren<LText>(true)->text()->Text(), "Top");
    }
}

TEST_F(RewardScreenTest, UnderALockTheScreenLogsAndCloses) {
    Open(Rewards(1));
    // The same check runs first without a lock, to show that the lock alone makes the difference.
    screen->DoLockedScreenChecks();
    world.Frames(3);
    EXPECT_TRUE(screen->visible()) << "no lock, no close";
    const auto lock = ScreenController::LockScreen();
    screen->DoLockedScreenChecks();
    // The lock is released before any frame runs, so the log entry and the close come from the
    // check made while it was held.
    lock->Dispose();
    world.Frames(3);
    EXPECT_TRUE(world.Logged("Trying to show RewardScreen when the screen is locked"));
    EXPECT_FALSE(screen->visible());
}

// Pending chests: the check opens the first one with a chest request; a chest whose request
// failed is skipped by later checks (so no empty screen reopens), and closing it spawns nothing.
TEST_F(RewardScreenTest, PendingChestsOpenOnePerCheckAndAFailedOneIsSkipped) {
    auto table = configs::testing::MakeItem<configs::FixedChest>(0x901, "table");
    table->rewards = {ItemStack::Money(7)};
    auto other = configs::testing::MakeItem<configs::FixedChest>(0x902, "other");
    other->rewards = {ItemStack::Cash(2)};
    configs::testing::LoadedConfigs loaded({table, other});
    profile.inventory.pendingChests = {table, other};

    // A valid task means that a chest was taken up, and it stays incomplete while the flow runs.
    // When nothing is left to open, the check returns an invalid task, as the last check here
    // does.
    const korv::Task<void> first = RewardScreen::CheckPendingChests(profile.inventory);
    ASSERT_TRUE(first.IsValid());
    EXPECT_FALSE(first.IsCompleted());
    world.Frames(3);
    ASSERT_EQ(sender->sent.size(), 1u);
    const auto* open = dynamic_cast<const Inventory::OpenChestRequest*>(sender->sent[0].get());
    ASSERT_NE(open, nullptr);
    // Two chests are pending but one request goes out, for the first in the queue; the other waits
    // for a later check.
    EXPECT_EQ(open->chest, table);
    EXPECT_TRUE(world.controller->locked()) << "the chest opens under a screen lock";
    // The refusal must lift the lock and log the error. The screen itself stays open with an empty
    // list until the player taps it away.
    Refuse("No such chest");
    world.Frames();
    EXPECT_FALSE(world.controller->locked());
    EXPECT_TRUE(world.Logged("No such chest"));
    EXPECT_EQ(screen->awardList.itemsCount(), 0);
    // The tap counts only after the 0.5 s show animation, so these frames have to pass first.
    world.Frames(40);
    screen->OutsideClick();
    world.Frames(3);
    EXPECT_FALSE(screen->visible());

    // The next check skips the failed chest and opens the other one.
    (void)RewardScreen::CheckPendingChests(profile.inventory);
    world.Frames(3);
    ASSERT_EQ(sender->sent.size(), 2u);
    const auto* second = dynamic_cast<const Inventory::OpenChestRequest*>(sender->sent[1].get());
    ASSERT_NE(second, nullptr);
    // The refused chest is still in pendingChests, in front of this one. Only the memory of its
    // failure makes the check pass over it.
    EXPECT_EQ(second->chest, other);
    Refuse("No such chest");
    world.Frames(40);
    screen->OutsideClick();
    world.Frames(3);
    // Both failed: nothing more to show.
    EXPECT_FALSE(RewardScreen::CheckPendingChests(profile.inventory).IsValid());
    // Still two requests: the last check neither retried a failed chest nor opened a screen for
    // it.
    EXPECT_EQ(sender->sent.size(), 2u);
}

// A chest opened with success lists what its response brought, and the next check finds nothing.
TEST_F(RewardScreenTest, AnOpenedChestListsItsResponseAndTheQueueEmpties) {
    auto table = configs::testing::MakeItem<configs::FixedChest>(0x901, "table");
    table->rewards = {ItemStack::Money(7)};
    configs::testing::LoadedConfigs loaded({table});
    profile.inventory.pendingChests = {table};
    (void)RewardScreen::CheckPendingChests(profile.inventory);
    world.Frames(3);
    ASSERT_EQ(sender->pending.size(), 1u);
    // The server opens the chest: the response brings its drop.
    auto answered = std::dynamic_pointer_cast<Inventory::OpenChestRequest>(sender->pending.front());
    // Taken out of the sender's pending list because this test answers the request itself instead
    // of using Refuse.
    sender->pending.pop_front();
    ASSERT_NE(answered, nullptr);
    // Plays the server's effect on the inventory. The queue is emptied before the answer is
    // delivered, so that the final check finds no chest to open again.
    profile.inventory.pendingChests.clear();
    answered->response = std::make_shared<Inventory::RewardsResponse>();
    answered->response->rewards = {ItemStack::Money(7)};
    // The qualified name calls the base class's Success directly and skips any override in the
    // request. The message passed is empty, so the response has to be in place already.
    answered->korv::RequestBase<void>::Success(korv::SharedMessage());
    world.Frames();
    EXPECT_FALSE(world.controller->locked());
    ASSERT_EQ(screen->awardList.itemsCount(), 1);
    EXPECT_TRUE(Shown(screen->awardList)[0].EqualWithAmount(ItemStack::Money(7)));
    EXPECT_TRUE(screen->awardList.container()->ActiveSelf());
    // The record started without rewards; the screen has a reservation only because the response
    // brought some.
    EXPECT_NE(screen->fake, nullptr);
    EXPECT_TRUE(profile.inventory.pendingChests.empty());
    EXPECT_FALSE(RewardScreen::CheckPendingChests(profile.inventory).IsValid());
    // Closed, so the chest flow waiting for the screen ends before it goes.
    screen->Close();
    world.Frames(40, 0.1f);
}

// The list entry binds its texts, the simple animation and the ads bonus buttons.
TEST_F(RewardScreenTest, TheListEntryBindsTextsAnimationAndTheAdsBonus) {
    // The fixture leaves these three buttons unset, so they are added before Show, which decides
    // their visibility from its last argument. With true, the ads and tap buttons appear and the
    // hooray button is hidden.
    screen->adsBonusButton = &world.gui.Object("Ads", &screen->Owner());
    screen->hoorayButton = &world.gui.Object("Hooray", &screen->Owner());
    screen->tapToContinueButton = &world.gui.Object("Tap", &screen->Owner());
    (void)RewardScreen::Show({ItemStack::Money(3)}, korv::localization::LString::FromText("Yours"),
                             korv::localization::LString::FromText("For the fair"), RewardAnimation::Simple, nullptr, true);
    world.Frames(3);
    EXPECT_EQ(screen->header->text()->Text(), "Yours");
    EXPECT_TRUE(screen->description->Owner().ActiveSelf());
    EXPECT_EQ(screen->description->text()->Text(), "For the fair");
    EXPECT_TRUE(screen->adsBonusButton->ActiveSelf());
    EXPECT_TRUE(screen->tapToContinueButton->ActiveSelf());
    EXPECT_FALSE(screen->hoorayButton->ActiveSelf());
    EXPECT_NE(screen->fake, nullptr) << "a new reservation of the rewards";
    // The two clips have the same length, so timing could not tell them apart; the clip itself is
    // compared to show that RewardAnimation::Simple was followed.
    EXPECT_EQ(screen->showAnimation->clip(), screen->simpleAnimationClip);
}

}  // namespace
}  // namespace tamrows::client::testing
