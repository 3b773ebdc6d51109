/*
 * Exercises UI pieces that are shown by copying a template registered with the provider under its
 * type: reusing a child, handing over data, awaiting the result, binding lists to placed views and
 * finding an owner. The banner tests add a main screen, notifications and a sample view. There a
 * notification can wait in the automatic screen queue, is asked for its target when its turn
 * comes, and then a copy of the view plays its sequence. That queue is shared state, so the banner
 * fixture resets it before and after each test.
 */
#include "client/gui/core/ui_blueprint.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/gui/core/gui_utils.h"
#include "client/gui/core/main_screen_notification.h"
#include "client/gui/core/tests/support/screen_world.h"

namespace tamrows::client::testing {
namespace {

// A template piece with an int result that counts its openings and initialisations.
class Panel : public UIBlueprint<int> {
public:
    int opens = 0;
    int inits = 0;
    korv::Task<void> OnOpen() override {
        ++opens;
        return UIBlueprint<int>::OnOpen();
    }
};

class IntView : public engine::core::Component, public IDataView<int> {
public:
    std::vector<int> shown;
    void SetData(int data) override { shown.push_back(data); }
};

class DataPanel : public UIBlueprint<>, public IDataView<int> {
public:
    std::vector<int> shown;
    void SetData(int data) override { shown.push_back(data); }
};

class Owner : public engine::core::Component {};
class OwnedView : public BoundView<Owner> {};

class MainHud : public StepScreen, public IMainScreen {
public:
    // Allows automatic screens at all times, so in the tests the screen stack and the lock decide
    // when one appears.
    bool safeToPushAutoScreen() const override { return true; }
    engine::core::SceneObject* bannerContainer() override { return container; }
    engine::core::SceneObject* container = nullptr;
};

class Note : public MainScreenNotification {
public:
    Note(std::string name, std::shared_ptr<std::vector<std::string>> log) : name(std::move(name)), log(std::move(log)) {}
    engine::core::SceneObject* GetTargetingElementAndPosition(UIScreen<>&, TooltipPosition& position) override {
        // Differs from the view's default, Bottom, so a test can tell that the position was handed
        // on.
        position = TooltipPosition::Left;
        return target;
    }
    bool CheckSkipShowing() override { return skip; }
    void DisposeWithoutShowing() override { log->push_back(name + " dropped"); }

    std::string name;
    std::shared_ptr<std::vector<std::string>> log;
    // Read when the banner's turn comes, not when it is queued, so a test can still spoil it or
    // `skip` in between.
    engine::core::SceneObject* target = nullptr;
    bool skip = false;
};

// The sample banner: plays for two frames, then closes with true.
class BannerView : public UIBlueprint<bool> {
public:
    TooltipPosition position = TooltipPosition::Bottom;
    engine::core::SceneObject* target = nullptr;
    std::shared_ptr<std::vector<std::string>> log;
    std::shared_ptr<int> copies = std::make_shared<int>(0);
    BannerView() = default;
    // Copies share the counter with the template, so the fixture sees how many were made; `target`
    // is left out and stays null until Setup.
    BannerView(const BannerView& other)
        : UIBlueprint<bool>(other), position(other.position), log(other.log), copies(other.copies) {
        ++*copies;
    }
    void Setup(engine::core::SceneObject& t, TooltipPosition p) {
        target = &t;
        position = p;
        // Inside the class this is the inherited accessor, not the Owner component declared above.
        Owner().SetActive(true);
    }
    // The note is taken by value so that the coroutine keeps it alive across its yields. It starts
    // with the log entry, resumes in two later frames, and closes on the second.
    engine::loop::RoutineTask DisplaySequence(std::shared_ptr<Note> note) {
        log->push_back(note->name + " shown");
        co_yield engine::loop::NextFrame{};
        co_yield engine::loop::NextFrame{};
        CloseWithResult(true);
    }
};

class UIBlueprintTest : public ::testing::Test {
protected:
    ScreenWorld world;
};

TEST_F(UIBlueprintTest, ShowRawCopiesOpensAndReuseTakesTheFirstChildWithTheType) {
    auto& templ = world.gui.Object("Panel template").Add<Panel>();
    templ.Owner().SetActive(false);
    GUIProvider::LoadedUIElements()[typeid(Panel)] = &templ;
    auto& container = world.gui.Object("Container");

    // Without a T-child the template is copied and opened after the initializer.
    auto promise = UIBlueprint<>::ShowRawOrUpdateExisting<Panel>(&container, [](Panel& p) { p.inits = p.opens + 10; });
    Panel* first = promise.result.Get();
    ASSERT_NE(first, nullptr);
    // `opens` was still 0 when the initializer ran; had opening come first, this would be 11.
    EXPECT_EQ(first->inits, 10);
    EXPECT_EQ(first->opens, 1);
    EXPECT_EQ(first->Owner().Parent(), &container);
    Panel* second = UIBlueprint<>::ShowRaw<Panel>(&container).result.Get();
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(container.Children().size(), 2u);

    // Two children with a T: the first is reused (hidden before, shown again), the second untouched.
    first->Owner().SetActive(false);
    // The initializer runs on the reused child as well: `inits` goes from 10 to 11 and the child
    // is opened a second time.
    auto again = UIBlueprint<>::ShowRawOrUpdateExisting<Panel>(&container, [](Panel& p) { ++p.inits; });
    EXPECT_EQ(again.result.Get(), first);
    EXPECT_EQ(first->inits, 11);
    EXPECT_EQ(first->opens, 2);
    EXPECT_TRUE(first->Owner().ActiveSelf());
    EXPECT_EQ(second->inits, 0);
    EXPECT_EQ(second->opens, 1);
    EXPECT_EQ(container.Children().size(), 2u);
}

// The data form hands the data to the copy's data view before it opens.
TEST_F(UIBlueprintTest, ShowRawWithDataSetsItOnTheCopy) {
    auto& templ = world.gui.Object("Data template").Add<DataPanel>();
    templ.Owner().SetActive(false);
    GUIProvider::LoadedUIElements()[typeid(DataPanel)] = &templ;
    auto& container = world.gui.Object("Container");
    DataPanel* copy = UIBlueprint<>::ShowRaw<DataPanel>(42, &container).result.Get();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->shown, std::vector<int>{42});
    EXPECT_TRUE(templ.shown.empty());
    EXPECT_EQ(copy->Owner().Parent(), &container);
}

TEST_F(UIBlueprintTest, TheResultIsAwaitedKeptOnReopeningAndDefaultWithoutCloseWithResult) {
    auto& container = world.gui.Object("Container");
    auto& templ = world.gui.Object("Panel template").Add<Panel>();
    auto* closedPlain = dynamic_cast<Panel*>(templ.GetUsableCopy(&container));
    // This copy is never opened and is closed without a result, so the task yields int's default,
    // 0.
    auto plain = closedPlain->ToTask();
    closedPlain->Close();
    world.Frames();
    ASSERT_TRUE(plain.IsCompleted());
    EXPECT_EQ(plain.GetResult(), 0);

    auto* copy = dynamic_cast<Panel*>(templ.GetUsableCopy(&container));
    // Set before opening to show that opening keeps it; CloseWithResult then replaces it with 7.
    copy->result = 5;
    (void)copy->OnOpenCall();
    EXPECT_EQ(copy->result, 5);  // not reset by opening
    auto task = copy->ToTask();
    copy->CloseWithResult(7);
    world.Frames();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.GetResult(), 7);
}

TEST_F(UIBlueprintTest, SetDataBindsItemsToThePlacedViews) {
    struct Case {
        int views;
        std::vector<int> items;
        int active;
    };
    // The bound count is the smaller of views and items: with 3 views, items 4 and 5 are dropped;
    // with 5 views, the last two are hidden and get no data; an empty list hides them all.
    for (const Case& c : std::vector<Case>{{3, {1, 2, 3, 4, 5}, 3}, {5, {1, 2, 3}, 3}, {5, {}, 0}}) {
        SCOPED_TRACE(c.views * 10 + static_cast<int>(c.items.size()));
        auto& container = world.gui.Object("List");
        std::vector<IntView*> views;
        for (int i = 0; i < c.views; ++i) {
            auto& view = world.gui.Object("View", &container).Add<IntView>();
            view.Owner().SetActive(i % 2 == 0);  // inactive views are bound too
            views.push_back(&view);
        }
        GUIUtils::SetData<int>(container, c.items);
        for (int i = 0; i < c.views; ++i) {
            const bool bound = i < c.active;
            EXPECT_EQ(views[i]->Owner().ActiveSelf(), bound) << i;
            EXPECT_EQ(views[i]->shown, bound ? std::vector<int>{c.items[i]} : std::vector<int>{}) << i;
        }
    }
}

TEST_F(UIBlueprintTest, BoundViewFindsAnInactiveOwnerAndKeepsIt) {
    auto& root = world.gui.Object("Root");
    auto& owner = root.Add<Owner>();
    auto& middle = world.gui.Object("Middle", &root);
    auto& view = world.gui.Object("View", &middle).Add<OwnedView>();
    // Hidden before the first lookup, so the climb from View over Middle has to accept an inactive
    // object.
    root.SetActive(false);
    EXPECT_EQ(view.owner(), &owner);
    auto& other = world.gui.Object("Other");
    other.Add<Owner>();
    // The new parent has an Owner too; a fresh lookup would find that one, so the same answer
    // shows that the first is kept.
    middle.SetParent(&other);
    EXPECT_EQ(view.owner(), &owner);
}

class BannerTest : public ::testing::Test {
protected:
    BannerTest() {
        AutoScreens::ResetAll();
        main = &world.LoadedScreen<MainHud>("Main");
        main->container = &world.gui.Object("Banners");
        target = &world.gui.Object("Target");
        target->Add<engine::ui::UiRect>();
        auto& templ = world.gui.Object("Banner template").Add<BannerView>();
        templ.log = log;
        copies = templ.copies;
        templ.Owner().SetActive(false);
        GUIProvider::LoadedUIElements()[typeid(BannerView)] = &templ;
        (void)UIScreen<>::ShowRaw<MainHud>();
        world.Frames();
    }
    ~BannerTest() override { AutoScreens::ResetAll(); }
    std::shared_ptr<Note> Make(std::string name) {
        auto note = std::make_shared<Note>(std::move(name), log);
        note->target = target;
        return note;
    }
    std::size_t Banners() const { return main->container->Children().size(); }

public:
    // Public because the case lambdas use it through a BannerTest&, which protected access from a
    // derived test would not allow.
    ScreenWorld world;
    MainHud* main = nullptr;
    engine::core::SceneObject* target = nullptr;
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<int> copies;
};

TEST_F(BannerTest, ShowNowNeedsTheMainScreenInTheStackWhileShowRawWaitsForItOnTop) {
    auto& other = world.LoadedScreen<ScreenA>("A");
    (void)UIScreen<>::ShowRaw<ScreenA>();
    world.Frames();
    // The main screen is now below A but still in the stack, which is enough for ShowNow; it
    // returns a finished task, and the view has logged before another frame runs.
    auto now = MainScreenNotification::ShowNow<BannerView>(Make("now"));
    ASSERT_TRUE(now.IsCompleted());
    BannerView* view = now.GetResult();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->target, target);
    EXPECT_EQ(view->position, TooltipPosition::Left);
    EXPECT_EQ(*log, (std::vector<std::string>{"now shown"}));

    MainScreenNotification::ShowRaw<BannerView>(Make("later"));
    world.Frames(4);
    EXPECT_EQ(log->size(), 1u);
    EXPECT_EQ(AutoScreens::ShowLaterQueue.size(), 1u);
    EXPECT_EQ(AutoScreens::ShowLaterQueue.front()->screenPriority(), 40);
    // Closing A puts the main screen back on top, which lets the queued banner through.
    other.Close();
    world.Frames(3);
    EXPECT_EQ(log->back(), "later shown");
    EXPECT_FALSE(AutoScreens::CanPushAutoScreen());  // held until the view closes
    world.Frames(4);
    EXPECT_TRUE(AutoScreens::CanPushAutoScreen());
    EXPECT_EQ(Banners(), 0u);
}

// Dropped banners dispose their data; a view copied for one is closed, not left behind.
TEST_F(BannerTest, DroppedBannersDisposeTheirDataAndLeaveNoView) {
    struct Case {
        const char* name;
        std::function<void(Note&, BannerTest&)> spoil;
        bool copied;
    };
    // `skip` is asked before a view is copied, so no copy is made; the target is looked at after
    // copying, so in the other two cases one copy exists and has to be closed.
    const std::vector<Case> cases = {
        {"skip", [](Note& n, BannerTest&) { n.skip = true; }, false},
        {"no target", [](Note& n, BannerTest&) { n.target = nullptr; }, true},
        {"not a rect", [](Note& n, BannerTest& t) { n.target = &t.world.gui.Object("Plain"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log->clear();
        auto note = Make(c.name);
        // Holding the lock keeps the banner queued, so the note can be spoiled before it is looked
        // at.
        auto lock = ScreenController::LockScreen();
        MainScreenNotification::ShowRaw<BannerView>(note);
        c.spoil(*note, *this);  // turns bad while queued
        const int before = *copies;
        lock->Dispose();
        world.Frames();
        EXPECT_EQ(*log, (std::vector<std::string>{std::string(c.name) + " dropped"}));
        EXPECT_EQ(Banners(), 0u);
        EXPECT_EQ(*copies - before, c.copied ? 1 : 0);
    }
}

}  // namespace
}  // namespace tamrows::client::testing
