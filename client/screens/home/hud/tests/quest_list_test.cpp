/*
 * Drives the home screen's quest list and its cards against a hub faked through the HomeServices
 * hooks. The fixture's `hub` vector is what the list reads as the visible quests; tests change it,
 * call Refresh, InsertElement or RemoveElement, and then look at the cards. Taps on a card end in
 * startQuest or showQuestTask, which by default append a line to `calls`. The list reads the hub
 * when it is enabled, so a test that wants cards straight after List() fills `hub` first, and the
 * others call Refresh.
 */
#include "client/screens/home/hud/main_screen_quest_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/screens/home/common/home_services.h"
#include "client/widgets/popups/main_screen_notification_view.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "shared/configs/live/expeditions/need_resources_node.h"
#include "shared/modules/expeditions/expedition.h"
#include "engine/ui/controls.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;
using Banner = MainScreenNotificationViewGenericProgress;

// A quest of an expedition over real nodes: its exercises are need-resources nodes whose one step
// asks for the given stacks (none: an exercise that shows no resources).
class TestQuest final : public ExpeditionQuest {
public:
    TestQuest(std::string name, const std::vector<std::vector<ItemStack>>& exerciseResources)
        : name(std::move(name)), node(std::make_shared<configs::ENodeQuest>()),
          expeditionData(std::make_shared<configs::ExpeditionData>()) {
        for (const auto& resources : exerciseResources) {
            auto exercise = std::make_shared<configs::ENodeNeedResources>();
            // An empty stack list gives an exercise with no step at all, not a step with an empty
            // list. So {{}, {Money(10)}} makes two exercises, and only the second has anything to
            // display.
            if (!resources.empty()) {
                configs::ENodeResourceStep step;
                step.resources = resources;
                exercise->SetSteps({step});
            }
            node->exercises.push_back(exercise);
        }
    }
    std::shared_ptr<const configs::ENodeQuest> data() const override { return node; }
    // Builds a new vector on each call to turn the node pointers into pointers to const base
    // nodes; the nodes themselves stay shared with `node`.
    std::vector<std::shared_ptr<const configs::ExpeditionNode>> exercises() const override {
        return {node->exercises.begin(), node->exercises.end()};
    }
    std::shared_ptr<const configs::ExpeditionData> expedition() const override { return expeditionData; }
    bool viewed() const override { return isViewed; }
    bool IsCompleted() const override { return completed; }

    std::string name;
    std::shared_ptr<configs::ENodeQuest> node;
    std::shared_ptr<configs::ExpeditionData> expeditionData;
    // True by default, so a tap takes the showing path; tests of the starting path clear it before
    // they tap.
    bool isViewed = true;
    bool completed = false;
};

// The default is one exercise with an empty stack list, not an empty list of exercises, so
// Quest("a") has an exercise but displays no resources.
std::shared_ptr<TestQuest> Quest(std::string name, std::vector<std::vector<ItemStack>> exercises = {{}}) {
    return std::make_shared<TestQuest>(std::move(name), exercises);
}

// Opens the generic banner pointing at `target` at once.
korv::Task<void> ShowBannerAt(engine::core::SceneObject* target) {
    co_await MainScreenNotification::ShowNow<Banner>(
        std::make_shared<MainScreenNotificationGenericProgress>(target, korv::localization::LString::FromText("Quest"), nullptr));
}

// The popup world with a hub stand-in: its visible quests, the list it was given and the list it
// was asked to forget, and the quests it was asked to start or show.
class QuestListTest : public PopupTest {
protected:
    QuestListTest() {
        profile.Add(expedition);
        HomeServices& services = HomeServices::Current();
        // Returned by value as a snapshot: a later change to `hub` reaches the list only when it
        // asks again or is told through InsertElement or RemoveElement.
        services.visibleQuests = [this] { return std::vector<std::shared_ptr<ExpeditionQuest>>(hub.begin(), hub.end()); };
        // Both hooks keep just the address. It is used for comparison, which is why `forgotten`
        // can still be checked after the list object has been destroyed.
        services.setCurrentQuestList = [this](MainScreenQuestList& list) { registered = &list; };
        services.removeCurrentQuestList = [this](MainScreenQuestList& list) { forgotten = &list; };
        // The call is recorded before the finished task is returned, so a tap leaves its line in
        // `calls` without any frame having to run.
        services.startQuest = [this](const std::shared_ptr<ExpeditionQuest>& quest) {
            calls.push_back("start " + Name(quest));
            return korv::Task<void>::Completed();
        };
        services.showQuestTask = [this](const std::shared_ptr<ExpeditionQuest>& quest, const std::string& reason) {
            calls.push_back("show " + Name(quest) + " " + reason);
            return korv::Task<void>::Completed();
        };
    }
    // The hooks capture `this`, so they must be dropped before the fixture goes away.
    ~QuestListTest() override { HomeServices::Reset(); }

    static std::string Name(const std::shared_ptr<ExpeditionQuest>& quest) {
        // The cast holds because the quests in these tests are all TestQuest objects; a null quest
        // gets a placeholder name instead of a crash.
        return quest != nullptr ? static_cast<const TestQuest&>(*quest).name : "<none>";
    }
    // The list "Quests" under the canvas, its card template "Card" (a button, a badge and a reward
    // strip) inside.
    MainScreenQuestList& List() {
        engine::core::SceneObject& object = world.gui.Object("Quests", &canvas);
        object.Add<engine::ui::UiRect>();
        engine::core::SceneObject& card = world.gui.Object("Card", &object);
        card.Add<engine::ui::UiRect>();
        card.Add<engine::ui::Button>();
        auto& view = AddRead<MainScreenQuestView>(card);
        view.canBeCompletedGroup = &world.gui.Object("Badge", &card);
        view.rewardGroup = &world.gui.Object("Rewards", &card);
        view.bg = &world.gui.Object("Background", &card).Add<engine::ui::SpriteImage>();
        // Three separate sprite objects, although blank, so that comparing pointers tells which
        // look a card picked.
        for (SpriteField* look : {&view.bgHome, &view.bgNormal, &view.bgTimepressing}) {
            look->sprite = std::make_shared<engine::render::Sprite>();
        }
        // Attached unread so that the card template can be set before the list's hooks run.
        // Enabling the list without its template would leave it nothing to make cards from.
        MainScreenQuestList& list = object.AttachUnread(std::make_unique<MainScreenQuestList>(),
                                                        &engine::content::detail::CopyDescribed<MainScreenQuestList>,
                                                        &engine::content::detail::RemapDescribed<MainScreenQuestList>);
        list.viewBlueprint = &view;
        // The list becomes enabled here and binds the quests that are in `hub` at this moment.
        // Quests put there before List() therefore have cards without a Refresh.
        object.Table().FinishRead(object, object.ActiveSelf(), {&list});
        return list;
    }
    // The shown cards' quests in the children's order.
    static std::string Order(const MainScreenQuestList& list) {
        std::string names;
        for (const engine::core::SceneObject* child : list.Owner().Children()) {
            const auto* card = child->Get<MainScreenQuestView>();
            // The template is a child with a MainScreenQuestView as well, so inactive children
            // have to be skipped for the string to name shown cards only. Two shown cards for a
            // and b give "a b".
            if (!child->ActiveSelf() || card == nullptr) continue;
            names += (names.empty() ? "" : " ") + Name(card->quest());
        }
        return names;
    }
    MainScreenQuestView& Card(const MainScreenQuestList& list, const std::shared_ptr<ExpeditionQuest>& quest) {
        MainScreenQuestView* card = nullptr;
        list.TryGetView(quest, card);
        // A reference cannot say that there is no card, so the lookup throws; gtest reports the
        // exception as a failure with the quest's name in it.
        if (card == nullptr) throw std::logic_error("no card of " + Name(quest));
        return *card;
    }

    // The exercises read their progress (none) from it.
    modules::Expedition expedition;
    std::vector<std::shared_ptr<TestQuest>> hub;
    MainScreenQuestList* registered = nullptr;
    MainScreenQuestList* forgotten = nullptr;
    // One line per hook call in call order, such as "start q" or "show q Manual open".
    std::vector<std::string> calls;
};

TEST_F(QuestListTest, TheBadgeShowsWhileThePlayerHoldsTheFirstDisplayedResources) {
    struct Case {
        const char* name;
        std::vector<std::vector<ItemStack>> exercises;
        // `money` is set before the card is bound and goes with `badge`; `moneyAfter` is set while
        // the card stays bound and goes with `badgeAfter`.
        std::int32_t money, moneyAfter;
        bool badge, badgeAfter;
    };
    // In the second case the first exercise has no stacks, so the one asking for 10 decides: 1000
    // covers it and the badge shows, although 100000 is out of reach, and with 0 it goes. In the
    // third, 5 is short of 10 and 20 is enough.
    const Case cases[] = {
        {"A quest whose exercises show no resources never shows the can-be-completed badge on a fresh card.",
         {{}, {}}, 1000, 5000, false, false},
        {"the first exercise that shows any counts", {{}, {ItemStack::Money(10)}, {ItemStack::Money(100000)}}, 1000, 0, true, false},
        {"the badge follows the inventory", {{ItemStack::Money(10)}}, 5, 20, false, true},
    };
    MainScreenQuestList& list = List();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetMoney(c.money);
        hub = {Quest(c.name, c.exercises)};
        list.Refresh();
        MainScreenQuestView& card = Card(list, hub.front());
        EXPECT_EQ(card.canBeCompletedGroup->ActiveSelf(), c.badge);
        // Nothing but the inventory changes here and Refresh is not called, so the card has to
        // notice by itself within the next frame.
        SetMoney(c.moneyAfter);
        world.Frames();
        EXPECT_EQ(card.canBeCompletedGroup->ActiveSelf(), c.badgeAfter);
    }
}

TEST_F(QuestListTest, ACardLooksByItsExpeditionAndShowsAnAdvertisedReward) {
    using configs::ExpeditionAccessibility;
    struct Case {
        const char* name;
        ExpeditionAccessibility accessibility;
        bool finishNode;
        configs::QuestFlags flags;
        // A pointer to member, because the expected sprite is read from the card under test, which
        // exists only once the list has been refreshed.
        SpriteField MainScreenQuestView::*look;
        bool rewardStrip;
    };
    // The first case has a finish node too, so the special event has to win over the normal look.
    // The third adds the bit 1 to AdvertiseReward and still expects the strip, so the flag must be
    // tested as a bit, not by equality with the whole value.
    const Case cases[] = {
        {"an event expedition presses for time", ExpeditionAccessibility::SpecialEvent, true, configs::QuestFlags::AdvertiseReward,
         &MainScreenQuestView::bgTimepressing, true},
        {"no finish node: at home", ExpeditionAccessibility::AutoStart, false, configs::QuestFlags::SkipTooltips,
         &MainScreenQuestView::bgHome, false},
        {"a finishing expedition", ExpeditionAccessibility::AutoStart, true,
         static_cast<configs::QuestFlags>(static_cast<std::int32_t>(configs::QuestFlags::AdvertiseReward) | 1),
         &MainScreenQuestView::bgNormal, true},
    };
    MainScreenQuestList& list = List();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto quest = Quest(c.name);
        quest->expeditionData->accessibility = c.accessibility;
        if (c.finishNode) quest->expeditionData->finishNode = std::make_shared<configs::ENodeQuest>();
        // The quest's flags travel in `noResultScreen`, whatever its name suggests. Like the
        // expedition data above, they are set before Refresh, which binds the card.
        quest->node->noResultScreen = c.flags;
        hub = {quest};
        list.Refresh();
        MainScreenQuestView& card = Card(list, quest);
        EXPECT_EQ(card.bg->sprite, (card.*c.look).get());
        EXPECT_EQ(card.rewardGroup->ActiveSelf(), c.rewardStrip);
    }
}

TEST_F(QuestListTest, ACardBoundAgainToAQuestWithoutDisplayedResourcesDropsItsWatcher) {
    SetMoney(1000);
    hub = {Quest("coins", {{ItemStack::Money(10)}})};
    MainScreenQuestList& list = List();
    MainScreenQuestView& card = Card(list, hub.front());
    ASSERT_TRUE(card.canBeCompletedGroup->ActiveSelf());
    // Binds the card directly, past the list and the hub, so the card alone has to clear what the
    // previous quest left.
    card.SetData(Quest("nothing shown"));
    EXPECT_FALSE(card.canBeCompletedGroup->ActiveSelf()) << "no badge left from the previous binding";
    EXPECT_EQ(card.resourcesAwaiter, nullptr);
    // 2000 would cover the 10 coins of the first quest, so a watcher that survived the new binding
    // would switch the badge on again here.
    SetMoney(2000);
    world.Frames();
    EXPECT_FALSE(card.canBeCompletedGroup->ActiveSelf());
}

TEST_F(QuestListTest, TheListRegistersWithTheHubAndANewQuestGoesOnTop) {
    hub = {Quest("a"), Quest("b")};
    MainScreenQuestList& list = List();
    EXPECT_EQ(registered, &list);
    EXPECT_EQ(Order(list), "a b") << "bound to the visible quests when enabled";
    hub.push_back(Quest("c"));
    // "A newly visible quest is inserted at the top of the list regardless of the hub's order at
    // the time of insertion."
    MainScreenQuestView* inserted = list.InsertElement(hub.back());
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(inserted->quest(), hub.back());
    EXPECT_EQ(Order(list), "c a b");
    EXPECT_EQ(list.InsertElement(hub.back()), inserted) << "a quest already shown keeps its card";

    // Takes the quest out of the list only; `hub` still holds it. The frames after it let the
    // leaving card go before the order is read.
    list.RemoveElement(hub.front());
    world.Frames(30);
    EXPECT_EQ(Order(list), "c b");
    engine::core::Destroy(&list.Owner());
    world.Frames();
    EXPECT_EQ(forgotten, registered);
}

TEST_F(QuestListTest, ACompletedQuestLeavesWithTheCompletionAnimationAnyOtherWithTheDisappearOne) {
    MainScreenQuestList& list = List();
    MainScreenQuestView& templ = *list.viewBlueprint;
    // The hub is empty up to here, so no card exists yet; the cards made by the later Refresh
    // calls are copies of the template and get the animations with it.
    auto& animations = templ.Owner().Add<UIAnimations>();
    templ.completeAnim = animations.AddClip(OneShotClip(1.0f));
    templ.disappearAnim = animations.AddClip(OneShotClip(0.1f));
    for (const bool completed : {true, false}) {
        SCOPED_TRACE(completed ? "completed" : "not completed");
        auto quest = Quest("leaving");
        quest->completed = completed;
        hub = {quest};
        list.Refresh();
        // Turns false once the card is destroyed, so it can still be asked after the removal, when
        // a plain reference would dangle.
        const engine::core::ObjectRef<MainScreenQuestView> card(&Card(list, quest));
        world.Frames(2);
        list.RemoveElement(quest);
        // At 0.5 s the 1 s completion clip is still running while the 0.1 s disappear clip is
        // over. The 60 frames further down bring the total to 1.5 s, past both.
        world.Frames(30);  // half a second
        EXPECT_EQ(static_cast<bool>(card), completed) << "the one-second completion clip still plays";
        world.Frames(60);
        EXPECT_FALSE(card);
    }
}

TEST_F(QuestListTest, ATapStartsAQuestNotViewedOrShowsTheViewedQuestsBanner) {
    struct Case {
        bool viewed;
        const char* call;
    };
    for (const Case c : {Case{false, "start q"}, Case{true, "show q Manual open"}}) {
        SCOPED_TRACE(c.call);
        calls.clear();
        auto quest = Quest("q");
        quest->isViewed = c.viewed;
        hub = {quest};
        // Created after `hub` is filled, so the card is there at once. Each pass destroys its list
        // at the end, which keeps a second "Quests" object from standing beside the first.
        MainScreenQuestList& list = List();
        Card(list, quest).Click();
        EXPECT_EQ(calls, std::vector<std::string>{c.call});
        engine::core::Destroy(&list.Owner());
        world.Frames();
    }
}

TEST_F(QuestListTest, TheCardsOwnButtonIsItsTap) {
    auto quest = Quest("q");
    quest->isViewed = false;
    hub = {quest};
    MainScreenQuestList& list = List();
    world.Frames();
    // Goes through the button and not through Card().Click(), so it covers the wiring of the
    // copied card: had the copy listened to the template's button, `calls` would stay empty.
    auto* button = Card(list, quest).Owner().Get<engine::ui::Button>();
    ASSERT_NE(button, nullptr);
    button->onClick.Invoke();
    EXPECT_EQ(calls, std::vector<std::string>{"start q"}) << "every card copy binds its own button";
}

TEST_F(QuestListTest, TappingACardTwiceOpensThenClosesItsBanner) {
    OpenBannerHud();
    BannerTemplate<Banner>("Banner");
    hub = {Quest("viewed")};
    MainScreenQuestList& list = List();
    MainScreenQuestView& card = Card(list, hub.front());
    int shows = 0;
    // Replaces the recording hook with one that opens a real banner on the card. It refers to
    // locals of this test, so it must not be called after the test body ends.
    HomeServices::Current().showQuestTask = [&](const std::shared_ptr<ExpeditionQuest>&, const std::string&) {
        ++shows;
        return ShowBannerAt(&card.Owner());
    };
    world.Frames();
    card.Click();
    world.Frames(20);
    const engine::core::ObjectRef<MainScreenNotificationView> shown(MainScreenNotificationView::current.Get());
    ASSERT_TRUE(shown);
    EXPECT_EQ(&shown->target()->Owner(), &card.Owner());
    card.Click();
    world.Frames(2);
    EXPECT_FALSE(shown) << "the second tap closes the banner";
    EXPECT_EQ(shows, 1) << "and opens no other";
    // The table of loaded elements is static, so the Banner entry is taken out to keep it from
    // reaching later tests.
    GUIProvider::LoadedUIElements().erase(typeid(Banner));
}

TEST_F(QuestListTest, AFailingOrThrowingFlowOfATapIsLogged) {
    struct Case {
        const char* message;
        // Tells the two ways a flow can fail apart: the hook throws before there is a task, or it
        // returns a task that holds the exception. Both must end in the log.
        bool throws;
    };
    auto quest = Quest("new");
    quest->isViewed = false;
    hub = {quest};
    MainScreenQuestList& list = List();
    for (const Case c : {Case{"the start was refused", false}, Case{"the expeditions are not there", true}}) {
        SCOPED_TRACE(c.message);
        // Captures the case by value, since the hook stays installed after the loop variable is
        // gone.
        HomeServices::Current().startQuest = [c](const std::shared_ptr<ExpeditionQuest>&) {
            if (c.throws) throw std::runtime_error(c.message);
            return korv::Task<void>::FromException(std::make_exception_ptr(std::runtime_error(c.message)));
        };
        Card(list, quest).Click();
        world.Frames();
        EXPECT_TRUE(world.Logged(c.message));
    }
}

}  // namespace
}  // namespace tamrows::client::testing
