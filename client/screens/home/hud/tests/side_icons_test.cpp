/*
 * Tests the event icons at the side of the home screen, the offers panel that lists them and the
 * reading of these types from a scene. Events live in the TemporaryEventSystem registry, which
 * also remembers the last one interacted with; the panel picks its list and selection from that
 * event or from the offerScreenFocus hook. The three fixtures build on each other, adding a panel
 * and then an open screen with a clickable offer icon. Registry and hook are shared state, so the
 * base fixture puts both back after each test.
 */
#include "client/screens/home/hud/offers_panel.h"

#include <gtest/gtest.h>

#include "client/screens/home/common/home_services.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/gui/core/main_screen.h"
#include "client/screens/home/common/temporary_event_system.h"
#include "client/screens/home/common/tests/support/test_temporary_event.h"
#include "client/widgets/tests/support/widget_world.h"
#include "client/screens/home/hud/main_screen_quest_list.h"
#include "client/screens/home/hud/home_screen_types.h"
#include "engine/content/detail/copy_fields.h"
#include "engine/content/tree_reader.h"
#include "engine/core/object_table.h"

namespace tamrows::client::testing {
namespace {

using Target = configs::TemporaryEventListTarget;

// A main screen that is a plain step screen.
class TestMainScreen : public StepScreen, public IMainScreen {
public:
    // This main screen offers no place for banners.
    engine::core::SceneObject* bannerContainer() override { return nullptr; }
};

// The widget world with an empty event registry and no offer-screen focus; both are put back.
class SideIconTest : public WidgetTest {
protected:
    SideIconTest() { TemporaryEventSystem::Reset(); }
    ~SideIconTest() override {
        TemporaryEventSystem::Reset();
        // Tests install hooks that refer to their own locals or to the fixture, so the hook is
        // replaced by one that reports no focus.
        HomeServices::Current().offerScreenFocus = [](engine::core::SceneObject&) { return std::shared_ptr<ITemporaryEvent>(); };
    }

    // Adds T to `object` as a scene file does: `parts` sets its references, then its hooks run.
    template <class T>
    T& Read(engine::core::SceneObject& object, const std::function<void(T&)>& parts) {
        T& component = object.AttachUnread(std::make_unique<T>(), &engine::content::detail::CopyDescribed<T>,
                                           &engine::content::detail::RemapDescribed<T>);
        // Has to come before FinishRead: that call runs the component's hooks, which may already
        // use the references set here.
        parts(component);
        object.Table().FinishRead(object, object.ActiveSelf(), {&component});
        return component;
    }
    // A side icon of type T on `object` with its icon, time label, timer group, mark and background.
    template <class T>
    T& Icon(engine::core::SceneObject& object) {
        return Read<T>(object, [&](T& view) {
            view.icon = &world.gui.Object("Icon", &object).Add<engine::ui::SpriteImage>();
            view.timer = &world.gui.Object("Timer", &object);
            // Sits under the timer group, so hiding the group hides the label with it.
            view.timeLeft = &world.gui.Object("TimeLeft", view.timer.Get()).template Add<LText>();
            view.excMark = &world.gui.Object("Mark", &object);
            view.background = &world.gui.Object("Background", &object).Add<engine::ui::SpriteImage>();
            // SideBarIconView has no `selectionView`; the compile-time branch keeps this line out
            // of its instantiation.
            if constexpr (std::is_same_v<T, OffersPanelView>) view.selectionView = &world.gui.Object("Selected", &object);
        });
    }
    std::shared_ptr<LTimeLeft> Countdown(const SideBarIconView& view) {
        // Gives null when the label holds no text or a text that is not a countdown, so callers
        // assert on it before they read its end.
        return std::dynamic_pointer_cast<LTimeLeft>(view.timeLeft->text());
    }

    // Bound before the constructor body runs Reset, and used again after later resets. This works
    // because Reset empties the registry in place and does not put another object there.
    TemporaryEventSystem& registry = TemporaryEventSystem::Current();
};

TEST_F(SideIconTest, AnIconShowsItsEventsTimerMarkAndBackground) {
    struct Case {
        std::int32_t start, end;
        bool mark, withBackground;
        bool timerShown;
    };
    // The label gets a countdown to `end` in every case, even where the timer group stays hidden;
    // the loop checks its timestamp each time.
    const Case cases[] = {
        {100, 500, true, true, true},
        {500, 500, false, false, false},  // start and end alike: no timer
        {0, 0, true, false, false},       // open-ended
    };
    // One view serves all the cases, so each binding must also undo the previous one: the second
    // case has to switch off the mark, timer and background that the first one showed.
    SideBarIconView& view = Icon<SideBarIconView>(Tappable("Side"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " to " + std::to_string(c.end));
        auto event = std::make_shared<TestTemporaryEvent>("e", c.start, c.end);
        event->mark = c.mark;
        event->iconSprite = std::make_shared<engine::render::Sprite>();
        if (c.withBackground) event->backgroundSprite = std::make_shared<engine::render::Sprite>();
        view.SetData(event);
        EXPECT_EQ(view.temporaryEvent(), event);
        EXPECT_EQ(view.timer->ActiveSelf(), c.timerShown);
        ASSERT_NE(Countdown(view), nullptr);
        EXPECT_EQ(Countdown(view)->ts(), korv::Timestamp(c.end));
        EXPECT_EQ(view.icon->sprite, event->iconSprite.get());
        EXPECT_EQ(view.excMark->ActiveSelf(), c.mark);
        EXPECT_EQ(view.background->enabled(), c.withBackground);
        if (c.withBackground) {
            EXPECT_EQ(view.background->sprite, event->backgroundSprite.get());
        }
    }
}

TEST_F(SideIconTest, TheCountdownIsKeptWhileItCountsToTheSameEnd) {
    SideBarIconView& view = Icon<SideBarIconView>(Tappable("Side"));
    auto first = std::make_shared<TestTemporaryEvent>("first", 100, 500);
    view.SetData(first);
    const std::shared_ptr<LTimeLeft> kept = Countdown(view);
    view.SetData(first);
    // Another event with another start but the same end of 500: the countdown object must survive,
    // so what counts is the end and not which event is bound.
    view.SetData(std::make_shared<TestTemporaryEvent>("same end", 200, 500));
    EXPECT_EQ(Countdown(view), kept);
    // The reverse of the step above: the same event with a new end of 900 must get a new countdown
    // object.
    first->end = 900;
    view.SetData(first);
    ASSERT_NE(Countdown(view), kept);
    EXPECT_EQ(Countdown(view)->ts(), korv::Timestamp(900));
}

TEST_F(SideIconTest, AnIconEnabledAgainShowsItsEventAfresh) {
    engine::core::SceneObject& object = Tappable("Side");
    SideBarIconView& view = Icon<SideBarIconView>(object);
    auto event = std::make_shared<TestTemporaryEvent>("e", 100, 500);
    view.SetData(event);
    // Changed after the binding and without telling the view, so the mark can appear only because
    // enabling the icon reads the event again.
    event->mark = true;
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_TRUE(view.excMark->ActiveSelf());
}

TEST_F(SideIconTest, ATapRecordsTheEventAsLastInteractedThenRunsItsClick) {
    SideBarIconView& view = Icon<SideBarIconView>(Tappable("Side"));
    auto event = std::make_shared<TestTemporaryEvent>("e", 100, 500);
    std::shared_ptr<ITemporaryEvent> lastAtClick;
    // Reads the registry at the moment of the click. Looking after the tap could not tell whether
    // the event was recorded before or after its click ran.
    event->onClick = [&] { lastAtClick = registry.lastInteractedEvent(); };
    registry.Add(event);
    view.SetData(event);
    Tap("Canvas/Side");
    EXPECT_EQ(event->clicks, 1);
    EXPECT_EQ(lastAtClick, event) << "recorded before the click runs";

    // Cleared so that the last check proves a fresh recording, made although the click itself
    // throws.
    registry.SetLastInteractedEvent(nullptr);
    event->onClick = [] { throw std::runtime_error("the event screen failed"); };
    Tap("Canvas/Side");
    EXPECT_EQ(event->clicks, 2);
    EXPECT_TRUE(world.Logged("the event screen failed"));
    EXPECT_EQ(registry.lastInteractedEvent(), event);
}

// An offers panel "Panel" under `parent` whose list container holds the template "Offer".
class OffersPanelTest : public SideIconTest {
protected:
    OffersPanel& Panel(engine::core::SceneObject& parent) {
        engine::core::SceneObject& object = world.gui.Object("Panel", &parent);
        engine::core::SceneObject& container = world.gui.Object("List", &object);
        container.Add<engine::ui::UiRect>();
        engine::core::SceneObject& offer = world.gui.Object("Offer", &container);
        offer.Add<engine::ui::UiRect>();
        OffersPanelView& templ = Icon<OffersPanelView>(offer);
        templ.selectionView->Add<engine::ui::UiRect>();
        // The template is set through Read, so the panel already has it when it is enabled.
        return Read<OffersPanel>(object, [&](OffersPanel& panel) { panel.list.view = &templ; });
    }
    // The names of the listed events, and the selected one's place (-1: none).
    static std::string Listed(const OffersPanel& panel) {
        std::string names;
        int selectedAt = -1, at = 0;
        for (OffersPanelView* view : panel.list.Elements()) {
            names += (names.empty() ? "" : " ") + static_cast<const TestTemporaryEvent&>(*view->temporaryEvent()).name;
            // Places count from 0. With main2 and main1 listed and main1 selected, the result is
            // "main2 main1 / 1".
            if (view->selected()) selectedAt = at;
            ++at;
        }
        return names + " / " + std::to_string(selectedAt);
    }
};

TEST_F(OffersPanelTest, ThePanelListsTheFocusEventsListAndSelectsIt) {
    // The number sets the order in the list, lower first, so main2 with 100 comes before main1
    // with 200. Events made without a target belong to the main carousel.
    const auto main1 = MakeEvent("main1", 200), main2 = MakeEvent("main2", 100);
    const auto second = MakeEvent("second", 150, Target::OfferCarouselSecond);
    // Registered in every case but never expected in a result, which shows that the panel filters
    // by target.
    const auto right = MakeEvent("right", 50, Target::RightList);
    const auto gone = MakeEvent("gone", 150, Target::OfferCarouselSecond);
    // Never added to the registry; it stands for an event the player touched that is no longer
    // visible.
    const auto unlisted = MakeEvent("unlisted", 300);
    struct Case {
        const char* name;
        std::shared_ptr<ITemporaryEvent> lastInteracted, offerScreenFocus;
        const char* listed;
    };
    // Each case gives the last interacted event, then the offer screen's focus. `gone` belongs to
    // the second carousel, yet once removed it must not bring up that list: the panel shows the
    // main one with nothing selected.
    const Case cases[] = {
        {"An offers panel opened from the main screen with no interacted event lists the OfferCarouselMain events and "
         "selects none.",
         nullptr, nullptr, "main2 main1 / -1"},
        {"the last interacted event's list, with it selected", second, nullptr, "second / 0"},
        {"the focus at its last place", main1, nullptr, "main2 main1 / 1"},
        {"a removed interacted event falls back to the main carousel", gone, nullptr, "main2 main1 / -1"},
        {"an interacted event no longer visible is not selected", unlisted, nullptr, "main2 main1 / -1"},
        {"an offer screen's active offer wins over the interacted event", main1, second, "second / 0"},
    };
    OffersPanel& panel = Panel(canvas);
    world.Frames();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryEventSystem::Reset();
        for (const auto& event : {main1, main2, second, right, gone}) registry.Add(event);
        registry.SetLastInteractedEvent(c.lastInteracted);
        // Removed only after it may have been recorded as the last interacted event, which is what
        // makes the fourth case about a removed event.
        registry.Remove(gone);
        const std::shared_ptr<ITemporaryEvent> focus = c.offerScreenFocus;
        HomeServices::Current().offerScreenFocus = [focus](engine::core::SceneObject&) { return focus; };
        // Switching the panel off and on stands for opening it again, which is when it takes up
        // the new focus.
        panel.Owner().SetActive(false);
        panel.Owner().SetActive(true);
        // Only the first case can see an empty list here. From the second on, the icons of the
        // previous case are still listed until the next frame refills the panel.
        EXPECT_EQ(panel.list.itemsCount() == 0, &c == &cases[0]) << "filled on the next frame, not at once";
        world.Frames();
        EXPECT_EQ(Listed(panel), c.listed);
    }
}

// The offer screen "Offer" open with one offer icon inside it, bound to `shown`.
class OfferClickTest : public OffersPanelTest {
protected:
    template <class TScreen>
    OffersPanelView& OpenWithIcon(TScreen& screen) {
        (void)UIScreen<>::ShowRaw<TScreen>();
        world.Frames();
        OffersPanelView& view = Icon<OffersPanelView>(world.gui.Object("Icon", &screen.Owner()));
        // Starts with the selection mark off, so the icon counts as selected only where a test
        // asks for it.
        view.selectionView->SetActive(false);
        registry.Add(shown);
        registry.Add(other);
        // The icon is bound to `other`, while `shown` plays the offer the screen is already
        // displaying. A click on the icon is therefore a switch to another offer unless a test
        // arranges otherwise.
        view.SetData(other);
        return view;
    }
    void Click(OffersPanelView& view) {
        // Calls the handler directly with default pointer data, so no hit testing is involved.
        engine::ui::PointerData data;
        view.OnPointerClick(data);
    }

    std::shared_ptr<TestTemporaryEvent> shown = MakeEvent("shown", 100), other = MakeEvent("other", 200);
};

TEST_F(OfferClickTest, ClickingTheOfferAlreadyShownDoesNothing) {
    struct Case {
        const char* name;
        bool selected;
        bool focusIsTheIconsEvent;
    };
    // Each case sets just one of the two conditions, so either alone must be enough to ignore the
    // click. In the first the focus is on `shown`, in the second the icon is not selected.
    const Case cases[] = {{"the selected icon", true, false}, {"the icon of the screen's active offer", false, true}};
    auto& screen = world.LoadedScreen<ScreenA>("Offer");
    OffersPanelView& view = OpenWithIcon(screen);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.SetSelected(c.selected);
        HomeServices::Current().offerScreenFocus = [&](engine::core::SceneObject& inside) {
            // The icon has to pass its own object to the hook, from which the hook can tell what
            // screen it is in.
            EXPECT_EQ(&inside, &view.Owner());
            return c.focusIsTheIconsEvent ? std::shared_ptr<ITemporaryEvent>(other) : std::shared_ptr<ITemporaryEvent>(shown);
        };
        Click(view);
        world.Frames();
        EXPECT_EQ(other->clicks, 0);
        // An ignored click must not be recorded as an interaction either, since that would change
        // what the offers panel selects next.
        EXPECT_EQ(registry.lastInteractedEvent(), nullptr);
        EXPECT_TRUE(screen.opened());
        EXPECT_FALSE(world.controller->locked());
    }
}

TEST_F(OfferClickTest, ClickingAnotherOfferOpensItAndClosesTheCurrentScreenUnderALock) {
    auto& screen = world.LoadedScreen<ScreenA>("Offer");
    OffersPanelView& view = OpenWithIcon(screen);
    HomeServices::Current().offerScreenFocus = [this](engine::core::SceneObject&) { return std::shared_ptr<ITemporaryEvent>(shown); };
    // Holds the screen in its closing state until SetResult is called below, which leaves time to
    // observe the lock.
    screen.holdClose.emplace();
    Click(view);
    // Checked before any frame has run: the new offer opens within the click itself, and the old
    // screen closes afterwards.
    EXPECT_EQ(other->clicks, 1);
    EXPECT_EQ(registry.lastInteractedEvent(), other);
    world.Frames(3);
    EXPECT_EQ(screen.state(), UIScreen<>::State::Closing);
    EXPECT_TRUE(world.controller->locked()) << "locked while the screen closes";
    screen.holdClose->SetResult();
    world.Frames(3);
    EXPECT_TRUE(screen.IsCompleted());
    // The lock must be released once the closing is done, or the interface would stay blocked.
    EXPECT_FALSE(world.controller->locked());
}

TEST_F(OfferClickTest, OnTheMainScreenAClickOpensTheOfferAndClosesNothing) {
    // The screen type implements IMainScreen, and that is the difference from the test above: the
    // offer opens, but the main screen stays open and no lock is taken.
    auto& screen = world.LoadedScreen<TestMainScreen>("Main");
    OffersPanelView& view = OpenWithIcon(screen);
    Click(view);
    world.Frames(3);
    EXPECT_EQ(other->clicks, 1);
    EXPECT_TRUE(screen.opened());
    EXPECT_FALSE(world.controller->locked());
}

TEST_F(SideIconTest, TheListTypesReadTheirAuthoredFieldsFromAScene) {
    engine::content::ContentTypes& types = world.gui.host().Types();
    // Registered before the tree is read, because the reader finds the component types by the
    // names in the text.
    RegisterHomeListTypes(types);
    // References go by id and point forward: the panel's `list.view` names 11, which is defined
    // further down among its children. The nested `list` object also covers reading a field inside
    // a field.
    const auto read = engine::content::ReadTree(types, R"({"objects": [
        {"id": 1, "name": "Panel", "components": [{"type": "OffersPanel", "id": 2, "fields": {"list": {"view": {"ref": 11}}}}],
         "children": [{"id": 10, "name": "Offer", "components": [
             {"type": "OffersPanelView", "id": 11, "fields": {"excMark": {"ref": 12}, "selectionView": {"ref": 13}}}],
             "children": [{"id": 12, "name": "Mark"}, {"id": 13, "name": "Selected"}]}]},
        {"id": 20, "name": "Carousel", "components": [{"type": "OfferCarousel", "id": 21, "fields": {"a": {"ref": 23}, "swapDelay": 5}}],
         "children": [{"id": 22, "name": "A", "components": [{"type": "SideBarIconView", "id": 23, "fields": {}}]}]},
        {"id": 30, "name": "Quests", "components": [{"type": "MainScreenQuestList", "id": 31, "fields": {"viewBlueprint": {"ref": 33}}}],
         "children": [{"id": 32, "name": "Card", "components": [
             {"type": "MainScreenQuestView", "id": 33, "fields": {"canBeCompletedGroup": {"ref": 34}}}],
             "children": [{"id": 34, "name": "Badge"}]}]}]})",
                                                "home.scene", world.gui.host().Table(), &canvas);
    EXPECT_TRUE(read.warnings.empty()) << (read.warnings.empty() ? "" : read.warnings.front());
    // An assertion because the lines below index the three roots directly.
    ASSERT_EQ(read.roots.size(), 3u);
    const auto* panel = read.roots[0]->Get<OffersPanel>();
    ASSERT_NE(panel, nullptr);
    const OffersPanelView* offer = panel->list.view.Get();
    ASSERT_NE(offer, nullptr);
    // Compares the names of the referenced objects, so a reference resolved to the wrong object
    // fails as well as a missing one.
    EXPECT_EQ(offer->selectionView->name, "Selected");
    EXPECT_EQ(offer->excMark->name, "Mark");
    const auto* carousel = read.roots[1]->Get<OfferCarousel>();
    ASSERT_NE(carousel, nullptr);
    EXPECT_NE(carousel->a.Get(), nullptr);
    EXPECT_EQ(carousel->swapDelay, 5);
    const auto* quests = read.roots[2]->Get<MainScreenQuestList>();
    ASSERT_NE(quests, nullptr);
    ASSERT_NE(quests->viewBlueprint.Get(), nullptr);
    EXPECT_EQ(quests->viewBlueprint->canBeCompletedGroup->name, "Badge");
    // Click has to be callable by name for a scene to wire it to a button.
    EXPECT_TRUE(types.HasInvokable(*quests->viewBlueprint, "Click"));
}

}  // namespace
}  // namespace tamrows::client::testing
