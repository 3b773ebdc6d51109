/*
 * Checks how a hint reaches the player: the go-to-scene texts, the line and button shown inline,
 * the switch to another scene and the tooltips opened from a help button. The tests start a hint
 * or a tooltip task, let the HintWorld play some frames and then read the recorded steps, the open
 * tooltips and the screen lock. Tooltip tests first build a canvas and a template and register the
 * template in GUIProvider's loaded elements. That map and the later-queue of AutoScreens are
 * static, so each test that fills them empties them again.
 */
#include "client/features/expeditions/hints/quest_guidance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/features/expeditions/hints/hint_scene_switch.h"
#include "client/features/expeditions/hints/tests/support/hint_world.h"
#include "client/widgets/tests/support/read_component.h"
#include "client/gui/core/auto_screens.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/screen_controller.h"
#include "client/screens/home/common/expedition_need_resources.h"
#include "client/widgets/item_stack_view.h"
#include "client/widgets/tooltips/list_tooltips.h"
#include "client/widgets/tooltips/text_tooltip.h"
#include "shared/configs/live/expeditions/need_resources_node.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"
#include "engine/ui/controls.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client {
namespace {

using testing::HintWorld;

korv::localization::LStringPtr Text(const char* text) { return korv::localization::LString::FromText(text); }
std::string TextOf(const korv::localization::LStringPtr& text) { return HintWorld::TextOf(text); }
std::string TextOf(const LText& label) { return TextOf(label.text()); }

// The world with a location "Reedbank" the player may enter or not.
class HintDisplayTest : public ::testing::Test {
protected:
    bool Locked() const { return world.entities.screens->locked(); }
    // A rect object under `parent`.
    engine::core::SceneObject& Rect(const char* name, engine::core::SceneObject& parent) {
        engine::core::SceneObject& object = world.entities.world.table().Create(name, &parent);
        object.Add<engine::ui::UiRect>();
        return object;
    }
    // An event system (tooltips stay open only while the selection lies in them or their target)
    // and a canvas holding the help button `help`.
    engine::core::SceneObject& TooltipCanvas() {
        engine::core::ObjectTable& table = world.entities.world.table();
        table.Create("Events").Add<engine::ui::PointerEvents>();
        engine::core::SceneObject& canvas = table.Create("Canvas");
        canvas.Add<engine::ui::UiRect>();
        canvas.Add<engine::ui::Canvas>();
        // Also fills the member help, so tooltip tests must call this before they pass help on.
        help = Rect("Help", canvas).Get<engine::ui::UiRect>();
        return canvas;
    }

    // A tooltip template T under `canvas` with its panel; the test fills its parts.
    template <class T>
    T& Template(const char* name, engine::core::SceneObject& canvas) {
        // The template gets a Panel child as its tooltip part; tests hang labels and buttons under
        // templ.tooltip->Owner().
        engine::core::SceneObject& object = Rect(name, canvas);
        T& templ = testing::AddRead<T>(object);
        templ.tooltip = Rect("Panel", object).Get<engine::ui::UiRect>();
        return templ;
    }

    // Null until TooltipCanvas has run.
    engine::ui::UiRect* help = nullptr;

    // Must stay above the two locations, whose initializers call into it.
    HintWorld world;
    std::shared_ptr<configs::RegularSceneData> location = world.Location(7220, "Reedbank", true);
    std::shared_ptr<configs::RegularSceneData> closed = world.Location(7221, "Closed bay", false);
};

TEST_F(HintDisplayTest, TheGoToSceneTextsNameHomeOrTheLocationByContext) {
    EXPECT_EQ(TextOf(QuestGuidance::GetGoToSceneText(world.entities.world.home, QuestTutorialContext::Resource)),
              "Этот ресурс можно найти дома");
    // The context chooses the start of the sentence, a resource to be found or a task to be done,
    // and the scene its end: at home, or the quoted location name.
    EXPECT_EQ(TextOf(QuestGuidance::GetGoToSceneText(location, QuestTutorialContext::Quest)),
              "Это задание может быть выполнено на локации 'Reedbank'");
    EXPECT_EQ(TextOf(QuestGuidance::GetTooltip(location.get())), "none") << "only items have a tooltip text";
}

TEST_F(HintDisplayTest, AnInlineHintShowsTheLineAndButtonOfItsCase) {
    engine::core::ObjectTable& table = world.entities.world.table();
    LText& label = table.Create("Line").Add<LText>();
    engine::core::SceneObject& button = table.Create("Button");
    LText& caption = table.Create("Caption", &button).Add<LText>();
    // A hint with no message, no button text and no action, just a scene, so whatever is shown
    // must be derived from whether that scene is current and may be entered.
    const auto other = [](std::shared_ptr<configs::SceneData> scene) {
        return std::make_shared<TutorialHintSimpleMessage>(nullptr, nullptr, std::function<void()>(), std::move(scene));
    };
    // Expected result of one case: line and shown say whether the label and the button are active,
    // text and button what they then read.
    struct Case {
        const char* name;
        std::shared_ptr<TutorialHint> hint;
        bool line;
        std::string text;
        bool shown;
        std::string button;
    };
    // Own texts win where the hint has them. Otherwise another scene gives the go-to-scene line,
    // with the go button only if the player may enter it, and a null scene counts as the current
    // one: no line, just the show button.
    for (const Case& c : {Case{"no hint", nullptr, false, "", false, ""},
                          Case{"a message without a button", std::make_shared<TutorialHintSimpleMessage>(Text("Dig here")), true,
                               "Dig here", false, ""},
                          Case{"a message with a button", std::make_shared<TutorialHintSimpleMessage>(Text("Dig here"), Text("Dig")), true,
                               "Dig here", true, "Dig"},
                          Case{"another, accessible scene", other(location), true, "Этот ресурс можно найти на локации 'Reedbank'", true,
                               "Перейти"},
                          Case{"an inaccessible scene", other(closed), true, "Этот ресурс можно найти на локации 'Closed bay'", false, ""},
                          Case{"the current scene", other(nullptr), false, "", true, "Показать"}}) {
        SCOPED_TRACE(c.name);
        // Clears the caption so that one left over from an earlier case cannot pass the check
        // below.
        caption.SetText(Text(""));
        QuestTutorials::ShowHintInline(&label, &caption, &button, c.hint.get(), QuestTutorialContext::Resource);
        EXPECT_EQ(label.Owner().ActiveSelf(), c.line);
        // The text is compared only for a visible line, since the label is reused and may still
        // hold the text of an earlier case.
        if (c.line) {
            EXPECT_EQ(TextOf(label), c.text);
        }
        EXPECT_EQ(button.ActiveSelf(), c.shown);
        if (c.shown) {
            EXPECT_EQ(TextOf(caption), c.button);
        }
    }
}

// A hint of another scene: Run(true) answers at once and starts the switch; an inaccessible scene
// gets only the map walk-through, an accessible one without the warning is entered and the hint
// runs from the popup queue (priority 20); a walk-through that does not finish stops the switch;
// the screen lock is never left held.
TEST_F(HintDisplayTest, AHintOnAnotherSceneSwitchesScenesOnlyWhenItMay) {
    // Counts how often a hint's action ran. It grows over all cases, so each case compares it with
    // its own starting value.
    int clicks = 0;
    struct Case {
        const char* name;
        std::shared_ptr<configs::SceneData> scene;
        bool warn;
        TutorialResult walkThrough;
        std::vector<std::string> steps;
        bool ranFromQueue;
    };
    // In short: the closed location gets the walk-through with or without the warning, and its
    // action does not run even though the walk-through finishes. For the open one, no warning
    // means no walk-through and one run; with the warning the run depends on the result, so
    // Skipped gives 0 runs and Finished gives 1.
    for (const Case& c : {Case{"inaccessible, no warning", closed, false, TutorialResult::Finished, {"open map Closed bay", "started"}, false},
                          Case{"inaccessible, warned", closed, true, TutorialResult::Finished, {"open map Closed bay", "started"}, false},
                          Case{"accessible, no warning", location, false, TutorialResult::Finished, {}, true},
                          Case{"accessible, warned and skipped", location, true, TutorialResult::Skipped, {"open map Reedbank", "started"},
                               false},
                          Case{"accessible, warned and finished", location, true, TutorialResult::Finished,
                               {"open map Reedbank", "started"}, true}}) {
        SCOPED_TRACE(c.name);
        world.steps.clear();
        // The result the world reports for the walk-through, set before Run because the switch
        // decides by it.
        world.tutorialResult = c.walkThrough;
        // The queue is static; an entry left by the case before could run here and add a click.
        AutoScreens::ShowLaterQueue.clear();
        const int before = clicks;
        auto hint = std::make_shared<TutorialHintSimpleMessage>(nullptr, nullptr, [&clicks] { ++clicks; }, c.scene);
        EXPECT_EQ(hint->screenPriority(), 20);
        EXPECT_TRUE(hint->Run(c.warn)) << "true at once";
        // Checked before any frame is played: true means that the switch was started, not that the
        // hint has run. Its effects are read after PlayAll.
        world.PlayAll(10);
        EXPECT_EQ(world.steps, c.steps);
        EXPECT_EQ(clicks - before, c.ranFromQueue ? 1 : 0);
        EXPECT_FALSE(Locked());
    }
    AutoScreens::ShowLaterQueue.clear();
}

// A message hint on the current scene whose run starts nothing: after its button is pressed the
// help button shows the hint's not-running message.
TEST_F(HintDisplayTest, AMessageHintThatStartsNothingShowsItsNotRunningMessageAfterTheButton) {
    engine::core::SceneObject& canvas = TooltipCanvas();
    TextTooltip& templ = Template<TextTooltip>("Text tip", canvas);
    engine::core::SceneObject& panel = templ.tooltip->Owner();
    templ.text = &Rect("Text", panel).Add<LText>();
    engine::core::SceneObject& buttonObject = Rect("Button", panel);
    buttonObject.Add<engine::ui::Button>();
    templ.button = &buttonObject;
    templ.buttonText = &Rect("Caption", buttonObject).Add<LText>();
    // The template itself stays hidden; the tooltips on screen are copies of it under the same
    // canvas.
    templ.Owner().SetActive(false);
    // The map holds a plain pointer to an object of this test's world, so the entry is erased at
    // the end of the test before that world goes.
    GUIProvider::LoadedUIElements()[typeid(TextTooltip)] = &templ;
    // The open copies of the template.
    const auto open = [&canvas, &templ] {
        std::vector<TextTooltip*> tips;
        for (engine::core::SceneObject* child : canvas.Children()) {
            // Skips the template and inactive children, so a closed tooltip is not counted. The
            // help button lies on the same canvas and drops out because it has no TextTooltip.
            if (child == &templ.Owner() || !child->ActiveSelf()) continue;
            if (TextTooltip* tip = child->Get<TextTooltip>()) tips.push_back(tip);
        }
        return tips;
    };
    const auto shown = [&open] {
        std::vector<std::string> texts;
        for (const TextTooltip* tip : open()) texts.push_back(TextOf(*tip->text.Get()));
        return texts;
    };

    // No action and no scene: there is nothing to start and no scene to switch to, which is the
    // case that leads to the not-running message.
    auto hint = std::make_shared<TutorialHintSimpleMessage>(Text("Dig here"), Text("Dig"));
    hint->messageNotRunning = Text("Nothing to dig");
    // Null for the behaviour, so the plain text tooltip is used. The task is kept in run because
    // it waits for the button over several frames.
    auto run = QuestGuidance::ShowHintOnButton(help, nullptr, hint, QuestTutorialContext::Quest);
    world.PlayAll(5);
    ASSERT_EQ(shown(), std::vector<std::string>{"Dig here"});
    // open() returns its own list, so a press that adds or removes canvas children does not
    // disturb this loop.
    for (TextTooltip* tip : open()) tip->ButtonClick();
    world.PlayAll(5);
    EXPECT_TRUE(run.IsCompleted());
    // Exactly one tooltip is open again: the first one has closed and the message has taken its
    // place.
    EXPECT_EQ(shown(), std::vector<std::string>{"Nothing to dig"});
    GUIProvider::LoadedUIElements().erase(typeid(TextTooltip));
}

// The need-resources node of a quest exercise standing at step 0.
class NeedAtFirstStep final : public ExpeditionNeedResources {
public:
    explicit NeedAtFirstStep(std::shared_ptr<configs::ExpeditionNode> node) : node_(std::move(node)) {}
    std::shared_ptr<configs::ExpeditionNode> node() const override { return node_; }
    // Step 0 picks the first entry of the node's steps, the single one the test sets.
    std::int32_t currentStep() const override { return 0; }
    korv::Task<void> Allocate(EntityController*, std::int32_t) override { co_return; }

private:
    std::shared_ptr<configs::ExpeditionNode> node_;
};

// A hint of another scene given for a need-resources node opens the quest-resources tooltip with
// the step's resources and the go-to-scene text; its move-to button starts the hint (here the map
// walk-through to the inaccessible location).
TEST_F(HintDisplayTest, AHintForANeedResourcesNodeListsTheStepsResourcesBeforeItRuns) {
    engine::core::SceneObject& canvas = TooltipCanvas();
    auto& templ = Template<QuestResourcesTooltip>("Quest tip", canvas);
    engine::core::SceneObject& panel = templ.tooltip->Owner();
    templ.title = &Rect("Title", panel).Add<LText>();
    templ.message = &Rect("Message", panel).Add<LText>();
    // The list shows its stacks with views made after this element; two stacks in the step give
    // two elements.
    templ.resourcesList.view = &Rect("Element", panel).Add<ItemStackView>();
    templ.Owner().SetActive(false);
    GUIProvider::LoadedUIElements()[typeid(QuestResourcesTooltip)] = &templ;

    auto node = configs::testing::MakeNode<configs::ENodeNeedResources>(1, "Bring reeds");
    configs::ENodeResourceStep step;
    step.resources = {configs::ItemStack::Money(3), configs::ItemStack::Cash(2)};
    node->SetSteps({step});
    NeedAtFirstStep need(node);
    // With no text of its own, the hint leaves the message to the closed location and the Quest
    // context.
    auto hint = std::make_shared<TutorialHintSimpleMessage>(nullptr, nullptr, std::function<void()>(), closed);
    // Passing the need-resources behaviour is what selects the resources tooltip instead of the
    // text one. It is passed by address and must outlive the task.
    auto run = QuestGuidance::ShowHintOnButton(help, &need, hint, QuestTutorialContext::Quest);
    world.PlayAll(5);
    QuestResourcesTooltip* open = nullptr;
    for (engine::core::SceneObject* child : canvas.Children()) {
        // The same filter as for text tooltips: neither the hidden template nor a closed copy
        // counts as open.
        if (child != &templ.Owner() && child->ActiveSelf() && child->Get<QuestResourcesTooltip>() != nullptr) {
            open = child->Get<QuestResourcesTooltip>();
        }
    }
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(TextOf(*open->message.Get()), "Это задание может быть выполнено на локации 'Closed bay'");
    ASSERT_EQ(open->resourcesList.itemsCount(), 2);
    // The elements keep the order of step.resources, so index 1 is the second stack, Cash with
    // amount 2.
    EXPECT_TRUE(open->resourcesList.GetElement(1)->stack().EqualWithAmount(configs::ItemStack::Cash(2)));
    EXPECT_TRUE(world.steps.empty()) << "nothing runs before the button";
    // Up to here the task has been waiting on the tooltip; this press lets it go on to run the
    // hint.
    open->MoveToButtonClick();
    world.PlayAll(10);
    EXPECT_TRUE(run.IsCompleted());
    // The location is closed, so the run ends with the map walk-through and no scene switch.
    EXPECT_EQ(world.steps, (std::vector<std::string>{"open map Closed bay", "started"}));
    EXPECT_FALSE(Locked());
    GUIProvider::LoadedUIElements().erase(typeid(QuestResourcesTooltip));
}

}  // namespace
}  // namespace tamrows::client
