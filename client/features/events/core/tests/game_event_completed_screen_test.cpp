// The event-wide screens. The screen shown when an event ends: the uncollected awards merged by item
// and held back from the HUD counters until the screen closes; without any, only the header. The
// welcome screen: its tutorial step ends at once, a tap outside keeps it, its button closes it.
#include "client/features/events/core/game_event_completed_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/features/events/core/game_event_enter_screen.h"
#include "client/features/events/core/tests/support/event_screen_world.h"
#include "client/kernel/resource_fake_system.h"
#include "shared/configs/catalog/item_data.h"

namespace tamrows::client {
namespace {

// Opens the two event-wide screens on a test world through their static Show and steps frames, so
// that opening and closing have finished before anything is checked. The fixture builds the
// completed screen's scene objects by hand and loads two items. Each of its tests fills a
// response, shows the screen, reads back the listed stacks and the held amounts, and closes it.
// The welcome screen is tested without the fixture, on a world of its own, with its handlers
// called directly.
class CompletedScreenTest : public ::testing::Test {
protected:
    // The builder lambda sets the references that the screen reads later: the header, the
    // container and the list's view.
    CompletedScreenTest() {
        w.event->caption = korv::localization::Lkey<>("Ярмарка окончена");
        screen = &w.Screen<GameEventCompletedScreen>("GameEventCompletedScreen", [this](GameEventCompletedScreen& s,
                                                                                       engine::core::SceneObject& o) {
            s.header = &w.Object("Header", o).Add<LText>();
            engine::core::SceneObject& container = w.Object("Uncollected", o);
            // The list sits inside this container, so the container's own active flag tells
            // whether the whole section shows.
            s.uncollectedRewardsContainer = &container;
            engine::core::SceneObject& list = w.Object("List", container);
            engine::core::SceneObject& item = w.Object("Item", list);
            auto& view = item.Add<ItemStackView>();
            view.icon = &w.Object("Icon", item).Add<engine::ui::SpriteImage>();
            view.count = &w.Object("Count", item).Add<LText>();
            // The list gets this single view, yet a test expects two elements from it, so it
            // serves as the pattern for the others.
            s.uncollectedRewards.view = &view;
        });
        w.Load({apple, pear});
    }
    // Keeps the order of the views, so a comparison covers the order of the stacks as well as
    // their amounts.
    std::vector<configs::ItemStack> Listed() const {
        std::vector<configs::ItemStack> stacks;
        for (ItemStackView* view : screen->uncollectedRewards.Elements()) stacks.push_back(view->stack());
        return stacks;
    }
    bool HeaderIsCaption() const {
        // A header without text, or with text of another type, gives null here and so false
        // instead of a crash.
        const auto* shown = dynamic_cast<const korv::localization::Lkey<>*>(screen->header->text().get());
        return shown != nullptr && shown->SameKey(w.event->caption);
    }

    testing::EventScreenWorld w;
    // Stacks are made from raw pointers to these items, so the fixture owns them for the whole
    // test.
    std::shared_ptr<configs::ItemData> apple = configs::testing::MakeItem<configs::ItemData>(0x6311, "apple");
    std::shared_ptr<configs::ItemData> pear = configs::testing::MakeItem<configs::ItemData>(0x6312, "pear");
    GameEventCompletedScreen* screen = nullptr;
};

TEST_F(CompletedScreenTest, UncollectedAwardsAreMergedByItemAndHeldUntilTheCloseFliesThem) {
    configs::GameEventCompletionResponse response;
    // Apple 2, pear 1, apple 3 merge into apple 5, pear 1: each item keeps the position of its
    // first entry.
    response.uncollectedAwards = {configs::ItemStack::Item(apple.get(), 2), configs::ItemStack::Item(pear.get(), 1),
                                  configs::ItemStack::Item(apple.get(), 3)};
    // These totals are already summed, so the held 5 apples agree with both lists.
    response.rewards = {configs::ItemStack::Item(apple.get(), 5), configs::ItemStack::Item(pear.get(), 1)};
    korv::Task<void> closed = GameEventCompletedScreen::Show(w.event, response).CloseTask();
    w.world.Frames(5);
    EXPECT_TRUE(HeaderIsCaption());
    EXPECT_TRUE(screen->uncollectedRewardsContainer->ActiveSelf());
    EXPECT_EQ(Listed(), (std::vector<configs::ItemStack>{configs::ItemStack::Item(apple.get(), 5), configs::ItemStack::Item(pear.get(), 1)}));
    // A second owner of the reservation: the screen drops its own pointer on closing, and the last
    // check still needs the object.
    const std::shared_ptr<ResourceFake> held = screen->fake;
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(held->live()) << "the HUD counters leave the rewards out while the screen shows them";
    // The 1 in the stack only names the item; the answer is the whole held amount.
    EXPECT_EQ(held->GetAmount(configs::ItemStack::Item(apple.get(), 1)), 5);
    screen->Close();
    w.world.Frames(5);
    EXPECT_EQ(screen->fake, nullptr);
    EXPECT_TRUE(closed.IsCompleted());
    // Passes when the reservation has ended or something still references it; a live one without
    // references would keep the counters low for good.
    EXPECT_FALSE(held->live() && held->GetRefCount() == 0) << "the close hands the reservation to the icons, or ends it";
}

TEST_F(CompletedScreenTest, WithoutUncollectedAwardsOnlyTheHeaderShows) {
    configs::GameEventCompletionResponse response;
    // rewards is filled while uncollectedAwards stays empty, which shows that the list and the
    // hold follow the latter.
    response.rewards = {configs::ItemStack::Item(apple.get(), 5)};
    (void)GameEventCompletedScreen::Show(w.event, response);
    w.world.Frames(5);
    EXPECT_TRUE(HeaderIsCaption());
    EXPECT_FALSE(screen->uncollectedRewardsContainer->ActiveSelf());
    EXPECT_TRUE(Listed().empty());
    EXPECT_EQ(screen->fake, nullptr) << "nothing is listed, so nothing is held back";
    screen->Close();
    w.world.Frames(5);
}

TEST(EnterScreenTest, ItsTutorialStepEndsAtOnceAndOnlyItsButtonClosesIt) {
    testing::EventScreenWorld w;
    w.Load();
    GameEventEnterScreen& screen = w.Screen<GameEventEnterScreen>("GameEventEnterScreen", [&w](GameEventEnterScreen& s,
                                                                                               engine::core::SceneObject& o) {
        s.timer = &w.Object("Timer", o).Add<LText>();
        s.description = &w.Object("Description", o).Add<LText>();
    });
    korv::Task<void> closed = GameEventEnterScreen::Show(w.Behaviour()).CloseTask();
    w.world.Frames(5);
    ASSERT_TRUE(screen.opened());
    // The flow that opened the screen awaits its tutorial next: it must not wait on a step that
    // shows nothing.
    const korv::Task<void> step = screen.Tutorial();
    // No frame runs between the call and this check, so the step has to be complete when it is
    // returned.
    EXPECT_TRUE(step.IsCompleted());
    EXPECT_TRUE(screen.opened()) << "the step leaves the screen open";
    EXPECT_NE(screen.description->text(), nullptr);
    screen.OutsideClick();
    // Gives a close wrongly begun by the tap time to show.
    w.world.Frames(3);
    EXPECT_TRUE(screen.opened()) << "a tap outside keeps the screen";
    screen.GoClick();
    w.world.Frames(5);
    EXPECT_TRUE(closed.IsCompleted());
}

}  // namespace
}  // namespace tamrows::client
