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
#include "client/widgets/tooltips/text_tooltip.h"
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

    HintWorld world;
    std::shared_ptr<configs::RegularSceneData> location = world.Location(7220, "Reedbank", true);
    std::shared_ptr<configs::RegularSceneData> closed = world.Location(7221, "Closed bay", false);
};

TEST_F(HintDisplayTest, TheGoToSceneTextsNameHomeOrTheLocationByContext) {
    EXPECT_EQ(TextOf(QuestGuidance::GetGoToSceneText(world.entities.world.home, QuestTutorialContext::Resource)),
              "Этот ресурс можно найти дома");
    EXPECT_EQ(TextOf(QuestGuidance::GetGoToSceneText(location, QuestTutorialContext::Quest)),
              "Это задание может быть выполнено на локации 'Reedbank'");
    EXPECT_EQ(TextOf(QuestGuidance::GetTooltip(location.get())), "none") << "only items have a tooltip text";
}

TEST_F(HintDisplayTest, AnInlineHintShowsTheLineAndButtonOfItsCase) {
    engine::core::ObjectTable& table = world.entities.world.table();
    LText& label = table.Create("Line").Add<LText>();
    engine::core::SceneObject& button = table.Create("Button");
    LText& caption = table.Create("Caption", &button).Add<LText>();
    const auto other = [](std::shared_ptr<configs::SceneData> scene) {
        return std::make_shared<TutorialHintSimpleMessage>(nullptr, nullptr, std::function<void()>(), std::move(scene));
    };
    struct Case {
        const char* name;
        std::shared_ptr<TutorialHint> hint;
        bool line;
        std::string text;
        bool shown;
        std::string button;
    };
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
        caption.SetText(Text(""));
        QuestTutorials::ShowHintInline(&label, &caption, &button, c.hint.get(), QuestTutorialContext::Resource);
        EXPECT_EQ(label.Owner().ActiveSelf(), c.line);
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
    int clicks = 0;
    struct Case {
        const char* name;
        std::shared_ptr<configs::SceneData> scene;
        bool warn;
        TutorialResult walkThrough;
        std::vector<std::string> steps;
        bool ranFromQueue;
    };
    for (const Case& c : {Case{"inaccessible, no warning", closed, false, TutorialResult::Finished, {"open map Closed bay", "started"}, false},
                          Case{"inaccessible, warned", closed, true, TutorialResult::Finished, {"open map Closed bay", "started"}, false},
                          Case{"accessible, no warning", location, false, TutorialResult::Finished, {}, true},
                          Case{"accessible, warned and skipped", location, true, TutorialResult::Skipped, {"open map Reedbank", "started"},
                               false},
                          Case{"accessible, warned and finished", location, true, TutorialResult::Finished,
                               {"open map Reedbank", "started"}, true}}) {
        SCOPED_TRACE(c.name);
        world.steps.clear();
        world.tutorialResult = c.walkThrough;
        AutoScreens::ShowLaterQueue.clear();
        const int before = clicks;
        auto hint = std::make_shared<TutorialHintSimpleMessage>(nullptr, nullptr, [&clicks] { ++clicks; }, c.scene);
        EXPECT_EQ(hint->screenPriority(), 20);
        EXPECT_TRUE(hint->Run(c.warn)) << "true at once";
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
    engine::core::ObjectTable& table = world.entities.world.table();
    // Tooltips stay open while the selection lies in them, so the stage has an event system.
    table.Create("Events").Add<engine::ui::PointerEvents>();
    engine::core::SceneObject& canvas = table.Create("Canvas");
    canvas.Add<engine::ui::UiRect>();
    canvas.Add<engine::ui::Canvas>();
    engine::core::SceneObject& helpObject = table.Create("Help", &canvas);
    engine::ui::UiRect* help = &helpObject.Add<engine::ui::UiRect>();
    engine::core::SceneObject& tipObject = table.Create("Text tip", &canvas);
    tipObject.Add<engine::ui::UiRect>();
    engine::core::SceneObject& panel = table.Create("Panel", &tipObject);
    panel.Add<engine::ui::UiRect>();
    TextTooltip& templ = testing::AddRead<TextTooltip>(tipObject);
    templ.tooltip = panel.Get<engine::ui::UiRect>();
    templ.text = &table.Create("Text", &panel).Add<LText>();
    engine::core::SceneObject& buttonObject = table.Create("Button", &panel);
    buttonObject.Add<engine::ui::UiRect>();
    buttonObject.Add<engine::ui::Button>();
    templ.button = &buttonObject;
    templ.buttonText = &table.Create("Caption", &buttonObject).Add<LText>();
    tipObject.SetActive(false);
    GUIProvider::LoadedUIElements()[typeid(TextTooltip)] = &templ;
    // The open copies of the template.
    const auto open = [&canvas, &tipObject] {
        std::vector<TextTooltip*> tips;
        for (engine::core::SceneObject* child : canvas.Children()) {
            if (child == &tipObject || !child->ActiveSelf()) continue;
            if (TextTooltip* tip = child->Get<TextTooltip>()) tips.push_back(tip);
        }
        return tips;
    };
    const auto shown = [&open] {
        std::vector<std::string> texts;
        for (const TextTooltip* tip : open()) texts.push_back(TextOf(*tip->text.Get()));
        return texts;
    };

    auto hint = std::make_shared<TutorialHintSimpleMessage>(Text("Dig here"), Text("Dig"));
    hint->messageNotRunning = Text("Nothing to dig");
    auto run = QuestGuidance::ShowHintOnButton(help, nullptr, hint, QuestTutorialContext::Quest);
    world.PlayAll(5);
    ASSERT_EQ(shown(), std::vector<std::string>{"Dig here"});
    for (TextTooltip* tip : open()) tip->ButtonClick();
    world.PlayAll(5);
    EXPECT_TRUE(run.IsCompleted());
    EXPECT_EQ(shown(), std::vector<std::string>{"Nothing to dig"});
    GUIProvider::LoadedUIElements().erase(typeid(TextTooltip));
}

}  // namespace
}  // namespace tamrows::client
