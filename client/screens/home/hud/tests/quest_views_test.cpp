/*
 * Checks the quest carousel, its cards and the exercise rows by binding them to fake quests and
 * nodes and reading the resulting objects. The carousel tests fill `live`, which the activeQuests
 * hook hands to the widget, then call Setup followed by RefreshQuests. The card and row tests skip
 * the widget's refresh and call SetData directly. Each fake quest counts how often it was marked
 * or completed, so a test can see both that a call happened and that it was not repeated.
 */
#include "client/screens/home/hud/quest_views.h"

#include <gtest/gtest.h>

#include "client/screens/home/hud/main_screen.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/screens/home/common/home_services.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "shared/configs/live/expeditions/scene_nodes.h"
#include "shared/modules/expeditions/expedition.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client::testing {
namespace {

// A quest (without exercises unless given) that says whether it belongs on the loaded scene and counts the
// times it was marked as viewed.
class TestQuest final : public ExpeditionQuest {
public:
    TestQuest(std::string name, bool startsHere) : name(std::move(name)), startsHere(startsHere) {}
    std::shared_ptr<const configs::ENodeQuest> data() const override { return node; }
    std::vector<std::shared_ptr<const configs::ExpeditionNode>> exercises() const override { return left; }
    // There is no expedition behind these quests, so a card bound to one has to manage with null
    // here.
    std::shared_ptr<const configs::ExpeditionData> expedition() const override { return nullptr; }
    bool viewed() const override { return true; }
    bool IsCompleted() const override { return false; }
    // Ignores the scene it is given: the flag from the constructor alone decides which group the
    // quest is sorted into.
    bool ShouldStartOnScene(const configs::SceneData*) const override { return startsHere; }
    bool MarkAsViewed() override {
        ++marked;
        return true;
    }
    korv::Task<void> Complete() override {
        // Counted before the outcome is chosen, so a refused completion counts as one attempt too.
        ++completions;
        return refuse ? korv::Task<void>::FromException(std::make_exception_ptr(std::runtime_error("refused")))
                      : korv::Task<void>::Completed();
    }

    std::string name;
    bool startsHere;
    int marked = 0;
    int completions = 0;
    // Exercises not completed (nodes of no running expedition).
    std::vector<std::shared_ptr<const configs::ExpeditionNode>> left;
    bool refuse = false;
    // Each quest owns its node, so a text or cutscene set for one case does not show up in the
    // next.
    std::shared_ptr<configs::ENodeQuest> node = std::make_shared<configs::ENodeQuest>();
};

// The screen that hosts a quest widget.
class QuestHostScreen final : public UIScreen<> {};

// A hint that does nothing when run.
class IdleHint final : public TutorialHint {
public:
    HintRun Run(GameScene*) override { return HintRun::Nothing(); }
};
// The lists of bases and members are empty because the host adds no fields of its own.
BOOST_DESCRIBE_STRUCT(QuestHostScreen, (), ())

class QuestViewsTest : public PopupTest {
protected:
    QuestViewsTest() {
        profile.Add(expedition);
        HomeServices::Current().activeQuests = [this](const configs::GameEventData*, bool allQuests) {
            // Checked inside the hook, so every refresh in these tests also verifies that the
            // widget asks without the all-quests flag.
            EXPECT_FALSE(allQuests);
            return live;
        };
    }
    // The hook captures `this`, so it must not stay installed after the fixture.
    ~QuestViewsTest() override { HomeServices::Reset(); }

    // The widget "Quests" with its carousel "Carousel" (one card template) and its empty text.
    QuestListWidget& Widget() {
        engine::core::SceneObject& root = world.gui.Object("Quests", &canvas);
        root.Add<engine::ui::UiRect>();
        engine::core::SceneObject& carousel = world.gui.Object("Carousel", &root);
        // Kept inactive while it is put together, so that SwipeList already has its `element` when
        // the carousel is switched on below.
        carousel.SetActive(false);
        carousel.Add<engine::ui::UiRect>();
        engine::core::SceneObject& card = world.gui.Object("Card", &carousel);
        auto& cardRect = card.Add<engine::ui::UiRect>();
        card.Add<QuestView>();
        auto& list = carousel.Add<SwipeList>();
        list.element = &cardRect;
        carousel.SetActive(true);
        auto& widget = root.Add<QuestListWidget>();
        widget.questList = &list;
        widget.NoMoreQuestsText = &world.gui.Object("Empty", &root).Add<LText>();
        return widget;
    }
    static std::string Names(const QuestListWidget& widget) {
        std::string names;
        // Follows the widget's own order, not that of `live`, and joins the names with single
        // spaces. The cast holds because `live` is filled with TestQuest objects only.
        for (const auto& quest : widget.quests()) names += (names.empty() ? "" : " ") + static_cast<TestQuest&>(*quest).name;
        return names;
    }

    modules::Expedition expedition;
    std::vector<std::shared_ptr<ExpeditionQuest>> live;
};

TEST_F(QuestViewsTest, WithoutQuestsTheCarouselIsEmptyAndSaysAllAreDone) {
    QuestListWidget& widget = Widget();
    // The second argument is the quest to open on; null asks for no jump.
    widget.Setup(nullptr, nullptr);
    widget.RefreshQuests();
    world.Frames();
    EXPECT_EQ(widget.questList->count(), 0);
    EXPECT_TRUE(widget.NoMoreQuestsText->Owner().ActiveSelf());
    // The main screen's key (named by the reflection pass), whose source text is the one shown.
    const auto& shown = widget.NoMoreQuestsText->text();
    // An assertion, not an expectation, because the lines below dereference both the text and its
    // key source.
    ASSERT_TRUE(shown != nullptr && shown->keySource() != nullptr);
    EXPECT_EQ(shown->keySource()->key(), MainScreen::NoQuestHeader.key());
    EXPECT_EQ(shown->keySource()->debugValue(), "Все задания выполнены");
}

TEST_F(QuestViewsTest, TheLoadedScenesQuestsComeFirstAndTheCarouselOpensOnceOnTheAskedQuest) {
    auto away1 = std::make_shared<TestQuest>("away1", false);
    auto here1 = std::make_shared<TestQuest>("here1", true);
    auto away2 = std::make_shared<TestQuest>("away2", false);
    auto here2 = std::make_shared<TestQuest>("here2", true);
    // The two groups are mixed on purpose. Sorting has to move here1 and here2 to the front and
    // keep the order within each group, which gives here1 here2 away1 away2.
    live = {away1, here1, away2, here2};
    QuestListWidget& widget = Widget();
    // away2 is at index 2 in `live` but at 3 after sorting, so the expected index of 3 shows that
    // the jump is worked out on the sorted list.
    widget.Setup(nullptr, away2);
    widget.RefreshQuests();
    world.Frames();
    EXPECT_EQ(Names(widget), "here1 here2 away1 away2");
    EXPECT_EQ(widget.questList->count(), 4);
    EXPECT_EQ(widget.questList->index(), 3);
    EXPECT_EQ(away2->marked, 1);
    EXPECT_FALSE(widget.NoMoreQuestsText->Owner().ActiveSelf());
    // The jump happens once: a later refresh neither marks nor moves again.
    widget.questList->ScrollTo(0);
    // If the request were still pending, this refresh would bring the index back to 3 and raise
    // `marked` to 2.
    widget.RefreshQuests();
    EXPECT_EQ(away2->marked, 1);
    EXPECT_EQ(widget.questList->index(), 0);
}

TEST_F(QuestViewsTest, CompletingAQuestClosesTheHostingScreenUnlessTheCompletionFails) {
    for (const bool refuse : {false, true}) {
        SCOPED_TRACE(refuse ? "refused" : "completed");
        QuestView* card = nullptr;
        // Each pass builds its own host under its own name, because the screen of the first pass
        // has been closed by its completed quest. The builder hands the card out through `card`.
        QuestHostScreen& host = Screen<QuestHostScreen>(refuse ? "HostB" : "HostA", [&](QuestHostScreen&, engine::core::SceneObject& root) {
            root.Add<engine::ui::UiRect>();
            engine::core::SceneObject& widget = world.gui.Object("Quests", &root);
            widget.Add<QuestListWidget>();
            engine::core::SceneObject& object = world.gui.Object("Card", &widget);
            object.Add<engine::ui::UiRect>();
            card = &object.Add<QuestView>();
        });
        (void)UIScreen<>::ShowRaw<QuestHostScreen>();
        // The show task is not awaited, so these frames carry the opening through; the quest is
        // completed only on a host that is fully open.
        world.Frames(30);
        ASSERT_TRUE(host.IsFullyOpened());
        auto quest = std::make_shared<TestQuest>("q", false);
        quest->refuse = refuse;
        card->SetData(quest);
        // The refused completion may end in an exception, and the test does not await the task. It
        // reads the outcome from the counter and the screen's state instead.
        AwaitableExtensions::Eat(card->Complete());
        world.Frames(30);
        EXPECT_EQ(quest->completions, 1);
        EXPECT_EQ(host.IsFullyOpened(), refuse);
        // A refused quest leaves its host open, so it is closed by hand.
        if (refuse) host.Close();
        world.Frames(30);
    }
}

TEST_F(QuestViewsTest, ACardShowsItsQuestInTheFirstStyleAndItsButtonsByTheQuest) {
    engine::core::SceneObject& object = world.gui.Object("Card", &canvas);
    object.Add<engine::ui::UiRect>();
    auto& card = object.Add<QuestView>();
    card.header = &world.gui.Object("Header", &object).Add<LText>();
    card.complete = &world.gui.Object("Complete", &object);
    card.showCutscene = &world.gui.Object("Cutscene", &object);
    // Made without its header first, since the label is created under the style's own body, which
    // has to be named by then.
    QuestView::Style first{"first", &world.gui.Object("First", &object), nullptr};
    first.header = &world.gui.Object("Header", first.body.Get()).Add<LText>();
    // Has no header of its own, so the title can appear only through the first style.
    QuestView::Style second{"second", &world.gui.Object("Second", &object), nullptr};
    struct Case {
        const char* name;
        bool styled;
        bool cutscene;
        bool exerciseLeft;
    };
    for (const Case& c : {Case{"plain, no cutscene, nothing left", false, false, false},
                          Case{"styled, with a cutscene and an exercise left", true, true, true}}) {
        SCOPED_TRACE(c.name);
        card.styles = c.styled ? std::vector<QuestView::Style>{first, second} : std::vector<QuestView::Style>{};
        // Switched on before every binding, so that finding it hidden afterwards is the card's
        // doing and not left over.
        second.body->SetActive(true);
        auto quest = std::make_shared<TestQuest>("q", false);
        quest->node->text.SetDebugValue("Find the cat");
        // Only whether an asset is set matters here: with the guid left at its default the
        // cutscene button must be hidden.
        if (c.cutscene) quest->node->startCutscene.assetGuid = *korv::Guid::TryParse("9e2a6c41d7b84f0a8c3e5b7d1f2a6003");
        if (c.exerciseLeft) quest->left = {std::make_shared<configs::ENodeUncoverObject>()};
        card.SetData(quest);
        // With styles the title goes into the first style's label, without them into the card's
        // own.
        LText& title = c.styled ? *first.header : *card.header;
        ASSERT_NE(title.text(), nullptr);
        EXPECT_EQ(title.text()->keySource()->debugValue(), "Find the cat");
        if (c.styled) {
            EXPECT_TRUE(first.body->ActiveSelf());
            EXPECT_FALSE(second.body->ActiveSelf()) << "every other style is hidden";
        }
        EXPECT_EQ(card.showCutscene->ActiveSelf(), c.cutscene);
        EXPECT_EQ(card.complete->ActiveSelf(), !c.exerciseLeft);
    }
}

TEST_F(QuestViewsTest, SideCardsShrinkAndOnlyCardsBeyondTheNeighboursDarken) {
    engine::core::SceneObject& object = world.gui.Object("Card", &canvas);
    object.Add<engine::ui::UiRect>();
    auto& card = object.Add<QuestView>();
    card.fader = &world.gui.Object("Fader", &object).Add<engine::ui::SpriteImage>();
    struct Case {
        float progress;
        float alpha;
        float scale;
        bool catchesInput;
    };
    // The scale falls by a tenth of the distance up to one card: 0.05 gives 0.995, and 1, -1.5 and
    // 2 give 0.9. The darkening starts only past one card: 1 gives 0, -1.5 gives 0.2 and 2 gives
    // 0.4. A direct neighbour is thus undarkened, yet its fader already catches input.
    for (const Case& c : {Case{0, 0, 1, false}, Case{0.05f, 0, 0.995f, false}, Case{-1, 0, 0.9f, true},
                          Case{1, 0, 0.9f, true}, Case{2, 0.4f, 0.9f, true}, Case{-1.5f, 0.2f, 0.9f, true}}) {
        SCOPED_TRACE(c.progress);
        const float position = card.UpdateSwipeProperties(c.progress, 0, 5);
        EXPECT_FLOAT_EQ(position, SwipeList::BouncyPosition(c.progress, 0.25f, 0.05f, 0.05f));
        // Uses an absolute tolerance because the expected alpha is 0 in several cases, where the
        // relative comparison of EXPECT_FLOAT_EQ leaves next to no slack.
        EXPECT_NEAR(card.fader->color.a, c.alpha, 1e-6f);
        EXPECT_FLOAT_EQ(card.fader->color.r, 0.25f);
        EXPECT_NEAR(object.localScale.x, c.scale, 1e-6f);
        EXPECT_NEAR(object.localScale.z, c.scale, 1e-6f);
        EXPECT_EQ(card.fader->hitTarget, c.catchesInput);
    }
}

TEST_F(QuestViewsTest, AnExerciseRowShowsProgressOnlyWhenItMeansSomething) {
    engine::core::SceneObject& object = world.gui.Object("Row", &canvas);
    object.Add<engine::ui::UiRect>();
    auto& row = object.Add<FullExerciseView>();
    row.text = &world.gui.Object("Text", &object).Add<LText>();
    row.progressContainer = &world.gui.Object("Progress", &object);
    row.progress = &world.gui.Object("Value", row.progressContainer.Get()).Add<LText>();
    row.check = &world.gui.Object("Check", &object);
    row.helpButton = &world.gui.Object("Help", &object);
    row.completeButton = &world.gui.Object("Complete", &object);
    auto hint = std::make_shared<IdleHint>();
    HomeServices::Current().nodeTutorial = [&](const configs::ExpeditionNode&) { return hint; };

    auto several = std::make_shared<configs::ENodeUncoverObject>();
    // With this flag and three targets the exercise counts three steps, none done, hence "Relative
    // 0 3".
    several->needUncoverEverything = true;
    several->targets.resize(3);
    // Left at its defaults it is a single step, for which a progress of 0 of 1 would tell the
    // player nothing.
    auto single = std::make_shared<configs::ENodeUncoverObject>();
    struct Case {
        const char* name;
        std::shared_ptr<configs::ExpeditionNode> node;
        bool progressShown;
        std::string progress;
    };
    for (const Case& c : {Case{"a locked exercise of three steps", several, true, "Relative 0 3"},
                          Case{"a single-action exercise of one step", single, false, ""}}) {
        SCOPED_TRACE(c.name);
        // The same row is bound twice, so the second case also checks that the container shown by
        // the first is hidden again.
        row.SetData(c.node);
        EXPECT_EQ(row.progressContainer->ActiveSelf(), c.progressShown);
        if (c.progressShown) {
            EXPECT_EQ(Caption(*row.progress), c.progress);
        }
        EXPECT_FALSE(row.check->ActiveSelf());
        EXPECT_TRUE(row.helpButton->ActiveSelf()) << "an open exercise offers its hint";
        EXPECT_FALSE(row.completeButton->ActiveSelf()) << "no node behaviour, no complete button";
    }
}

}  // namespace
}  // namespace tamrows::client::testing
