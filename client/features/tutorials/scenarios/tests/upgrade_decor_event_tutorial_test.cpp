#include "client/features/tutorials/scenarios/events/upgrade_decor_event_tutorial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/features/tutorials/scenarios/events/marathon_tutorials.h"
#include "client/features/tutorials/scenarios/events/mountain_of_gifts_tutorial.h"
#include "client/features/tutorials/steps/tests/support/pushed_screen.h"
#include "client/features/tutorials/tests/support/tutorial_world.h"
#include "client/gui/core/ui_screen.h"
#include "engine/host/input_script.h"
#include "shared/localization/static_localization.h"

namespace tamrows::client::testing {
namespace {

using engine::core::SceneObject;
using Result = TutorialSystem::Result;

// The event whose decor is not yet received.
class NoDecorYet final : public IUpgradeDecorEvent {
public:
    bool IsDecorReceived() const override { return false; }
    EntityBehaviour* decorBehavior() const override { return nullptr; }
    const configs::GameItem* eventData() const override { return nullptr; }
};

// An upgrade-decor screen whose put button is a button of the tutorial world's screen canvas.
class FakeDecorScreen final : public UIScreen<>, public IGameEventUpgradeDecorScreen {
public:
    SceneObject* putButton() const override { return put; }
    SceneObject* upgradeButton() const override { return nullptr; }
    std::vector<SceneObject*> upgradeCost() const override { return {}; }
    std::vector<IUpgradeDecorItemView*> decorStates() const override { return {}; }
    engine::ui::ScrollView* decorStatesScroll() const override { return nullptr; }
    IUpgradeDecorEvent* current() const override { return event; }

    SceneObject* put = nullptr;
    IUpgradeDecorEvent* event = nullptr;
};

void Tap(TutorialWorld& t, const std::string& name) {
    engine::host::testing::InputScript script(t.w.host());
    script.TapOn("Screen/" + name);
    script.Run();
    t.Frames(2);
}

// The walk-through finds the event screen by its contract, shows two texts, forces the click on
// the put button (which reaches it), then waits for the placement tool: a put that opens none ends
// the tutorial with "Timeout" after 5 s.
TEST(UpgradeDecorEventTutorial, LeadsToThePutButtonAndFailsWhenNoPlacementToolOpens) {
    TutorialWorld t;
    NoDecorYet event;
    FakeDecorScreen& screen = PushScreen<FakeDecorScreen>(t, "Decor screen");
    screen.put = &t.Button("Put", {0, -300});
    screen.event = &event;
    const korv::Task<Result> run = t.Start(UpgradeDecorEventTutorial::StartTutorial());
    t.Frames(2);
    for (int text = 0; text < 2; ++text) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(t.layer->textActive());
        EXPECT_EQ(t.layer->arrowTarget(), nullptr);
        Tap(t, "B");
    }
    ASSERT_EQ(t.layer->arrowTarget(), screen.put);
    Tap(t, "Put");
    EXPECT_EQ(std::count(t.log.begin(), t.log.end(), "Put click 1"), 1) << "the forced click reaches the put button";
    t.Frames(4 * 60);
    EXPECT_FALSE(run.IsCompleted()) << "waiting for the placement tool";
    t.Frames(70);
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(run.GetResult(), Result::Failed);
}

// The static texts of the three classes are keyed "Tutorial." + class + "." + field name by their
// installs, over their source texts.
TEST(EventFeatureTutorialTexts, AreKeyedByClassAndFieldName) {
    InstallUpgradeDecorEventTutorial();
    InstallMarathonTutorials();
    InstallMountainOfGiftsTutorial();
    struct Case {
        const korv::localization::ILkey& key;
        const std::string& placeholder;
        const char* name;
        const char* source;
    };
    const std::vector<Case> cases = {
        {*UpgradeDecorEventTutorial::UpgradeDecorText2, UpgradeDecorEventTutorial::UpgradeDecorText2->placeholder(),
         "Tutorial.UpgradeDecorEventTutorial.UpgradeDecorText2", "Вот этот декор ты будешь улучшать"},
        {*UpgradeDecorEventTutorial::UpgradeDecorText9, UpgradeDecorEventTutorial::UpgradeDecorText9->placeholder(),
         "Tutorial.UpgradeDecorEventTutorial.UpgradeDecorText9", "Самое время приступить к улучшению!"},
        {*MarathonTutorials::Rewards1, MarathonTutorials::Rewards1->placeholder(), "Tutorial.MarathonTutorials.Rewards1",
         "[name], а вот и твои первые очки! А что там с наградами?"},
        {MarathonTutorials::Rating4, MarathonTutorials::Rating4.placeholder(), "Tutorial.MarathonTutorials.Rating4",
         "Итоги будем подводить после окончания фестиваля, успехов!"},
        {MountainOfGiftsTutorial::ClickUpgrade, MountainOfGiftsTutorial::ClickUpgrade.placeholder(),
         "Tutorial.MountainOfGiftsTutorial.ClickUpgrade", "У нас достаточно предметов, давай улучшим постройку?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.key.key(), c.name);
        EXPECT_EQ(c.placeholder, c.source);
    }
    ExpeditionServices::Reset();
}

}  // namespace
}  // namespace tamrows::client::testing
