#include "client/features/tutorials/scenarios/events/upgrade_decor_event_tutorial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/features/tutorials/scenarios/events/marathon_tutorials.h"
#include "client/features/tutorials/scenarios/events/mountain_of_gifts_tutorial.h"
#include "client/features/tutorials/scenarios/tests/support/home_building_world.h"
#include "client/features/tutorials/steps/tests/support/pushed_screen.h"
#include "client/features/tutorials/tests/support/tutorial_world.h"
#include "client/gui/core/gui_services.h"
#include "client/gui/core/ui_screen.h"
#include "client/screens/home/common/home_services.h"
#include "client/screens/home/common/temporary_event_system.h"
#include "client/screens/home/common/tests/support/test_temporary_event.h"
#include "client/screens/home/hud/side_bar_icon_view.h"
#include "client/world/world_services.h"
#include "engine/host/input_script.h"
#include "engine/ui/canvas.h"
#include "engine/ui/scroll_view.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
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

// An upgrade-decor screen whose parts the test sets (none left out are read).
class FakeDecorScreen final : public UIScreen<>, public IGameEventUpgradeDecorScreen {
public:
    BOOST_DESCRIBE_CLASS(FakeDecorScreen, (), (), (), ())

    SceneObject* putButton() const override { return put; }
    SceneObject* upgradeButton() const override { return upgrade; }
    std::vector<SceneObject*> upgradeCost() const override { return cost; }
    std::vector<IUpgradeDecorItemView*> decorStates() const override { return states; }
    engine::ui::ScrollView* decorStatesScroll() const override { return scroll; }
    IUpgradeDecorEvent* current() const override { return event; }

    SceneObject* put = nullptr;
    SceneObject* upgrade = nullptr;
    std::vector<SceneObject*> cost;
    std::vector<IUpgradeDecorItemView*> states;
    engine::ui::ScrollView* scroll = nullptr;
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

// The upgrade-decor event as the test runs it: the decor received and placed when the test says.
class DecorEvent final : public IUpgradeDecorEvent {
public:
    bool IsDecorReceived() const override { return received; }
    EntityBehaviour* decorBehavior() const override { return decor; }
    const configs::GameItem* eventData() const override { return data.get(); }

    bool received = false;
    EntityBehaviour* decor = nullptr;
    std::shared_ptr<configs::ItemData> data = configs::testing::MakeItem<configs::ItemData>(0x7c21, "Decor festival");
};

// One decor state of the screen's list: its view and its rewards button.
struct DecorState final : IUpgradeDecorItemView {
    SceneObject* view() const override { return object; }
    SceneObject* GetRewardsButton() const override { return rewards; }
    SceneObject* object = nullptr;
    SceneObject* rewards = nullptr;
};

// The home-building world with the upgrade-decor event running: its HUD side icon (a click opens
// the decor screen), the decor screen loaded (put and upgrade buttons, two cost views, three decor
// states side by side in a horizontal scroll with room for one, each with a rewards button), the
// decor on the map and the default speaker "Thomas". The heads the speech boxes ask for are
// recorded. Clicks and taps are judged by the tutorial's filters; their actions are the test's.
class DecorEventWorld : public HomeBuildingWorld {
public:
    static constexpr const char* kThomasHead = "0123456789abcdef0123456789abcdef";
    static constexpr const char* kOtherHead = "fedcba9876543210fedcba9876543210";

    DecorEventWorld() {
        thomas = Speaker(0x71, "Thomas", kThomasHead);
        other = Speaker(0x72, "Other", kOtherHead);
        global = configs::testing::MakeItem<configs::GlobalConfigs>(0x70, "Global");
        global->thomas = thomas;
        world.configs->Reload({world.home, shop, thomas, other, global, event.data});
        GuiServices::Current().icon = [this](const std::string& name) -> const engine::render::Texture* {
            heads.push_back(name);
            return nullptr;
        };

        side = MakeEvent("Decor festival", 0, configs::TemporaryEventListTarget::RightList);
        side->onClick = [] { (void)UIScreen<>::ShowRaw<FakeDecorScreen>(); };
        HomeServices::Current().eventOfData = [this](const configs::GameItem& data) -> std::shared_ptr<ITemporaryEvent> {
            return &data == event.data.get() ? side : nullptr;
        };
        engine::core::ObjectTable& table = world.table();
        engine::core::SceneObject& list = table.Create("Right list", &main->Owner());
        list.Add<engine::ui::UiRect>();
        engine::core::SceneObject& icon = table.Create("Side icon", &list);
        icon.Add<engine::ui::UiRect>();
        main->offersList.view = &icon.Add<SideBarIconView>();
        TemporaryEventSystem::Current().Add(side);

        screen = &LoadTool<FakeDecorScreen>("Decor screen", [this, &table](FakeDecorScreen& s, SceneObject& o) {
            // On a canvas of its own, which lays its parts out.
            o.Add<engine::ui::UiRect>();
            o.Add<engine::ui::Canvas>();
            s.put = &Button(o, "Put").Owner();
            s.upgrade = &Button(o, "Upgrade").Owner();
            s.cost = {&Button(o, "Cost 0").Owner(), &Button(o, "Cost 1").Owner()};
            SceneObject& viewport = table.Create("States", &o);
            viewport.Add<engine::ui::UiRect>().sizeDelta = {100, 100};
            SceneObject& content = table.Create("States content", &viewport);
            auto& contentRect = content.Add<engine::ui::UiRect>();
            contentRect.sizeDelta = {100.0f * states.size(), 100};
            for (std::size_t i = 0; i < states.size(); ++i) {
                SceneObject& view = table.Create("State " + std::to_string(i), &content);
                auto& rect = view.Add<engine::ui::UiRect>();
                rect.sizeDelta = {100, 100};
                rect.anchoredPosition = {100.0f * static_cast<float>(i) - 100, 0};
                states[i].object = &view;
                states[i].rewards = &Button(view, "Rewards").Owner();
                s.states.push_back(&states[i]);
            }
            s.scroll = &viewport.Add<engine::ui::ScrollView>();
            s.scroll->vertical = false;
            s.scroll->content = &contentRect;
            s.event = &event;
        });
        decor = &Placed("Decor", 40, 1, 1, {10, 10});
        Frames(2);
    }
    ~DecorEventWorld() {
        EndTutorials();
        TemporaryEventSystem::Reset();
    }

    // A release anywhere, as the input module reports it, then a few frames.
    void AnyTap() {
        layer->AnyTap();
        Frames(3);
    }
    // Runs frames until the arrow points at `target` (at most `frames`); whether it does.
    bool ArrowReaches(const SceneObject* target, int frames = 300) {
        for (int i = 0; i < frames && !(target != nullptr && layer->arrowTarget() == target); ++i) Frames(1);
        return target != nullptr && layer->arrowTarget() == target;
    }
    SceneObject* EventIcon() const {
        SideBarIconView* icon = main->GetEventIcon(side);
        return icon != nullptr ? &icon->Owner() : nullptr;
    }

    std::shared_ptr<configs::CharacterData> thomas, other;
    std::shared_ptr<configs::GlobalConfigs> global;
    std::vector<std::string> heads;
    DecorEvent event;
    std::shared_ptr<TestTemporaryEvent> side;
    FakeDecorScreen* screen = nullptr;
    std::array<DecorState, 3> states;
    PlayerEntityBehaviour* decor = nullptr;

private:
    static std::shared_ptr<configs::CharacterData> Speaker(std::int32_t id, const char* name, const char* head) {
        auto speaker = configs::testing::MakeItem<configs::CharacterData>(id, name);
        speaker->icon = std::make_shared<Icon>(korv::Guid::Parse(head));
        return speaker;
    }
};

// From the put click on: it opens the placement tool, where the player has the camera and the
// tool's confirm button (nothing else) for as long as the decor is not placed, without time-out;
// then back through the HUD icon to the screen, the rewards of the last decor state (scrolled to),
// the cost and the upgrade, and the forced tap on the placed decor. Every text is Thomas's as read
// at the start, though the default speaker changes under the running tutorial. Without the placed
// decor's behaviour at the end the tutorial aborts with "No entity"; never placed, it stays at the
// tool until skipped.
TEST(UpgradeDecorEventTutorial, PlacesTheDecorShowsRewardsAndCostUpgradesAndTapsThePlacedDecor) {
    enum class End { DecorTapped, NoDecor, NeverPlaced };
    struct Case {
        const char* name;
        End end;
        Result result;
    };
    const std::vector<Case> cases = {
        {"the decor placed: the forced tap on it ends the walk-through", End::DecorTapped, Result::Finished},
        {"no decor behaviour at the end: \"No entity\"", End::NoDecor, Result::Failed},
        {"the decor never placed: at the tool until skipped", End::NeverPlaced, Result::Skipped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecorEventWorld w;
        (void)UIScreen<>::ShowRaw<FakeDecorScreen>();
        w.Frames(30);
        const korv::Task<Result> run = w.Start(UpgradeDecorEventTutorial::StartTutorial());
        w.Frames(2);
        w.AnyTap();
        w.AnyTap();
        ASSERT_TRUE(w.ArrowReaches(w.screen->put));
        ASSERT_TRUE(w.Click(*w.screen->put));
        (void)EditEntityToolScreen::Show(*w.decor, false, false);
        w.Frames(30);
        EditEntityToolScreen* tool = w.TopOf<EditEntityToolScreen>();
        ASSERT_NE(tool, nullptr);

        SceneObject& confirm = tool->confirmButton->Owner();
        for (const InputEvent kind : {InputEvent::Down, InputEvent::Click, InputEvent::Drag, InputEvent::Drop})
            EXPECT_TRUE(w.Passes(confirm, kind)) << static_cast<int>(kind);
        EXPECT_FALSE(w.Passes(tool->cancelButton->Owner(), InputEvent::Click)) << "only the confirm button takes UI events";
        EXPECT_TRUE(w.layer->allowCameraControl());
        w.Seconds(10);
        EXPECT_FALSE(run.IsCompleted()) << "no time-out while placing";
        if (c.end == End::NeverPlaced) {
            w.layer->Skip();
            w.Frames(3);
            ASSERT_TRUE(run.IsCompleted());
            EXPECT_EQ(run.GetResult(), c.result);
            continue;
        }
        // The player confirms the placement; the default speaker changes meanwhile, but the
        // tutorial speaks with the one it read at its start.
        ASSERT_TRUE(w.Click(confirm));
        tool->ConfirmEdit();
        w.global->thomas = w.other;
        w.event.received = true;
        w.event.decor = c.end == End::NoDecor ? nullptr : w.decor;

        ASSERT_TRUE(w.ArrowReaches(w.EventIcon())) << "the tool closed and the HUD icon pointed at";
        EXPECT_FALSE(w.layer->allowCameraControl()) << "the camera is the tutorial's again";
        ASSERT_TRUE(w.Click(*w.EventIcon()));
        w.side->Click();
        w.Frames(30);
        ASSERT_NE(w.TopOf<FakeDecorScreen>(), nullptr);
        EXPECT_TRUE(w.layer->textActive());
        w.AnyTap();

        SceneObject* lastRewards = w.states.back().rewards;
        ASSERT_TRUE(w.ArrowReaches(lastRewards)) << "the last decor state's rewards";
        w.Frames(60);
        EXPECT_GT(w.screen->scroll->normalizedPosition().x, 0.9f) << "scrolled to the last state";
        ASSERT_TRUE(w.Click(*lastRewards));
        w.Frames(3);
        EXPECT_FALSE(w.layer->textActive()) << "a tap without text";
        w.AnyTap();
        for (int text = 0; text < 2; ++text) {
            ASSERT_TRUE(w.ArrowReaches(w.screen->cost.front())) << text;
            EXPECT_FALSE(w.Passes(*w.screen->upgrade, InputEvent::Click)) << text;
            w.AnyTap();
        }
        ASSERT_TRUE(w.ArrowReaches(w.screen->upgrade));
        ASSERT_TRUE(w.Click(*w.screen->upgrade));

        if (c.end == End::NoDecor) {
            for (int i = 0; i < 300 && !run.IsCompleted(); ++i) w.Frames(1);
            ASSERT_TRUE(run.IsCompleted());
            EXPECT_EQ(run.GetResult(), c.result);
            EXPECT_TRUE(w.world.Logged("Tutorial aborted: No entity"));
        } else {
            ASSERT_TRUE(w.ArrowReaches(&w.decor->Owner())) << "the screens closed and the decor pointed at";
            EXPECT_EQ(w.Top(), w.main);
            EXPECT_TRUE(WorldServices::Current().tutorialLetsThrough(WorldEventType::Tap, *w.decor->controller()))
                << "the tap on the decor reaches it";
            w.Frames(3);
            ASSERT_TRUE(run.IsCompleted());
            EXPECT_EQ(run.GetResult(), c.result);
        }
        EXPECT_EQ(w.heads, std::vector<std::string>(8, w.thomas->icon->guid())) << "eight texts, all Thomas's";
    }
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
