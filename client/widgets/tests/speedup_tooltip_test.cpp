#include "client/widgets/speedup_tooltip.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "client/gui/core/gui_context.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/input_module_with_tutorial.h"
#include "client/samples/sample_timed_entity.h"
#include "client/widgets/progress_bar_tooltip.h"
#include "client/widgets/widget_types.h"
#include "engine/content/tree_reader.h"
#include "engine/core/tests/support/source_tree.h"
#include "engine/host/input_script.h"
#include "engine/ui/canvas.h"
#include "engine/ui/hit_tester.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "client/widgets/tests/support/read_component.h"
#include "client/widgets/tests/support/widget_world.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/tests/support/entity_world.h"
#include "client/world/entity/world_ui.h"
#include "client/world/world_controller.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/framework/core/game_clock.h"

namespace tamrows::client {

// Makes a test's game scene the world's current one, as a scene load does.
class WorldControllerTestAccess {
public:
    static void SetScene(WorldController& controller, GameScene& scene) { controller.SetScene(scene); }
};

namespace testing {
namespace {

using configs::SpeedupType;
using korv::Duration;
using korv::Timestamp;

// The speed-up data of a timer with a fixed item cost (0: by the time left).
class FixedCost final : public configs::ISpeedupable {
public:
    std::int32_t fixed = 0;
    std::int32_t fixedSpeedupCost() const override { return fixed; }
    std::optional<std::string> sourceType() const override { return std::nullopt; }
    std::int32_t sourceId() const override { return 0; }
    std::int32_t sourceExtra() const override { return 0; }
};

// A field with a running timer: sped up, it records the cash and ends its timer.
class TimedField final : public EntityBehaviour, public ISpeedupProvider, public IFarmTimerState {
public:
    SpeedupType speedupType = SpeedupType::Farm;
    Duration length = Duration::Minutes(30);
    Timestamp end;
    FixedCost data;
    bool empty = false, ready = false;
    std::vector<std::int32_t> speedups;

    EntityBehaviour& entity() override { return *this; }
    Duration duration() const override { return length; }
    Timestamp endTime() const override { return end; }
    void Speedup(std::int32_t cash) override {
        speedups.push_back(cash);
        end = Timestamp::Now();
    }
    SpeedupType type() const override { return speedupType; }
    korv::localization::LStringPtr speedupHeader() const override { return korv::localization::LString::FromText(header); }
    korv::localization::LStringPtr speedupSubtext() const override { return nullptr; }
    const configs::ISpeedupable& speedupData() const override { return data; }
    const ISourceTag* source() const override { return nullptr; }
    std::shared_ptr<configs::EntityData> entityData() const override { return nullptr; }
    bool isEmpty() const override { return empty; }
    bool isReady() const override { return ready; }
    std::string header = "Wheat";
};

// The entity world over the home scene with a speed-up tooltip template, configs pricing the
// farm type (10 minutes per item) and the game clock in the test's hands.
class SpeedupTooltipTest : public ::testing::Test {
protected:
    SpeedupTooltipTest() {
        korv::GameClock::SetDeviceClock([this] { return static_cast<std::int64_t>(now); });
        global->speedupPrices = {{Duration::Days(1), Duration::Minutes(1)}};
        global->speedupTypes.resize(2);
        global->speedupTypes[0].speedupItem = speedItem;
        global->speedupTypes[0].speedupTime = Duration::Minutes(10);
        w.world.configs->Reload({w.world.home, w.world.lagoon, speedItem, global});
        WorldControllerTestAccess::SetScene(*w.world.controller, *w.scene);

        templ.SetActive(false);
        auto& tooltip = AddRead<SpeedupTooltip>(templ);
        tooltip.caption = &Part("Caption").Add<LText>();
        tooltip.speedupItemText = &Part("ItemCount").Add<LText>();
        tooltip.progressBar.text = &Part("Time").Add<LText>();
        engine::core::SceneObject& buttons = Part("Buttons");
        tooltip.buttonGroup = &buttons;
        tooltip.speedupButton = &Part("Cash", &buttons).Add<CashButton>();
        tooltip.speedupItemButton = &Part("Item", &buttons).Add<engine::ui::Button>();
        GUIProvider::LoadedUIElements()[typeid(SpeedupTooltip)] = &tooltip;
    }
    ~SpeedupTooltipTest() override {
        GUIProvider::LoadedUIElements().erase(typeid(SpeedupTooltip));
        korv::GameClock::SetDeviceClock({});
    }

    engine::core::SceneObject& Part(std::string name, engine::core::SceneObject* parent = nullptr) {
        return w.world.table().Create(std::move(name), parent != nullptr ? parent : &templ);
    }
    // A field at x with `left` seconds on its timer.
    TimedField& Field(const std::string& name, SceneId id, float x, std::int32_t left) {
        EntityController& controller = w.Entity(name, id);
        controller.Owner().localPosition = {x, 0, 0};
        auto& field = controller.Owner().Add<TimedField>();
        field.end = Timestamp(now + left);
        w.Attach(controller);
        w.world.Frames(1);
        return field;
    }
    // Game time and engine time move on together, a second per frame.
    void Advance(std::int32_t seconds) {
        for (std::int32_t i = 0; i < seconds; ++i) {
            ++now;
            w.world.Frames(1, 1.0f);
        }
    }
    static std::string Shown(const engine::core::ObjectRef<LText>& label) {
        const auto& value = label->text();
        return value == nullptr ? "<none>" : value->ToString();
    }
    static bool Open(const engine::core::ObjectRef<SpeedupTooltip>& tooltip) { return tooltip.Get() != nullptr && !tooltip->closing; }
    // Reads a scene file of the sample content under `parent` (the GUI and widget types registered
    // on the first read).
    engine::content::TreeReadResult ReadContent(const std::string& file, engine::core::SceneObject* parent = nullptr) {
        if (!typesRegistered) {
            RegisterGuiTypes(w.world.host().Types());
            RegisterGuiWidgetTypes(w.world.host().Types());
            RegisterSampleWorldTypes(w.world.host().Types());
            typesRegistered = true;
        }
        std::ifstream in(engine::testing::SourceTree() / file);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        EXPECT_FALSE(text.empty()) << file;
        return engine::content::ReadTree(w.world.host().Types(), text, file, w.world.table(), parent);
    }
    static constexpr const char* kTooltipFile = "content/bundles/speedup_tooltip/7a1c0e5d2b3f4a6e9c8d7b6a5f4e3e02.scene";
    static constexpr const char* kHomeFile = "content/bundles/world_home/8c4e2f1a0b3d4c5e9f7a6b5c4d3e2f10.scene";
    bool typesRegistered = false;
    engine::math::Vector3 CameraAt() const { return w.world.controller->cameraController.cameraHolder->Position(); }

    std::int32_t now = 1'700'000'000;
    EntityWorld w;
    std::shared_ptr<configs::ItemData> speedItem = configs::testing::MakeItem<configs::ItemData>(0x51, "Clock");
    std::shared_ptr<configs::GlobalConfigs> global = configs::testing::MakeItem<configs::GlobalConfigs>(0x50, "Global");
    engine::core::SceneObject& templ = w.world.table().Create("Speedup tooltip template");
};

TEST_F(SpeedupTooltipTest, AnUnspeedableTimerShowsNoButtonsButCountsDownAndClosesAtTheEnd) {
    TimedField& field = Field("Field", SceneId{1}, 0, 3);
    field.speedupType = SpeedupType::Invalid;
    const engine::core::ObjectRef<SpeedupTooltip> tooltip = SpeedupTooltip::Show(field, false);
    ASSERT_TRUE(Open(tooltip));
    w.world.Frames(1);
    EXPECT_FALSE(tooltip->buttonGroup->ActiveSelf());
    EXPECT_FALSE(tooltip->speedupButton->Owner().ActiveSelf());
    const std::string before = Shown(tooltip->progressBar.text);
    Advance(1);
    EXPECT_NE(Shown(tooltip->progressBar.text), before) << "the bar counts down";
    Advance(3);
    EXPECT_FALSE(Open(tooltip)) << "closed once the timer has ended";
}

TEST_F(SpeedupTooltipTest, ItemCostFollowsTheTimeLeftUnlessFixed) {
    struct Case {
        const char* name;
        std::int32_t fixed;
        std::int32_t speedupMinutes;
        const char* atStart;
        const char* afterFiveMinutes;
        bool itemButton;
    };
    const Case cases[] = {
        {"by the time left", 0, 10, "3", "2", true},
        {"a fixed cost", 2, 10, "2", "2", true},
        {"a speed-up time of 0", 0, 0, "0", "0", false},
    };
    std::int32_t id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        global->speedupTypes[0].speedupTime = Duration::Minutes(c.speedupMinutes);
        TimedField& field = Field(c.name, SceneId{id++}, 0, 25 * 60);
        field.data.fixed = c.fixed;
        const engine::core::ObjectRef<SpeedupTooltip> tooltip = SpeedupTooltip::Show(field, false);
        ASSERT_TRUE(Open(tooltip));
        EXPECT_EQ(Shown(tooltip->speedupItemText), c.atStart);
        EXPECT_EQ(tooltip->speedupItemButton->Owner().ActiveSelf(), c.itemButton);
        EXPECT_TRUE(tooltip->speedupButton->Owner().ActiveSelf()) << "the cash button stays";
        Advance(5 * 60 + 1);
        EXPECT_EQ(Shown(tooltip->speedupItemText), c.afterFiveMinutes);
        tooltip->Close();
        w.world.Frames(2);
    }
}

TEST_F(SpeedupTooltipTest, ASecondShowOnTheSameEntityReusesTheOpenTooltip) {
    TimedField& field = Field("Field", SceneId{1}, 0, 600);
    SpeedupTooltip* first = SpeedupTooltip::Show(field, false);
    ASSERT_NE(first, nullptr);
    w.world.Frames(1);
    field.header = "Ripe wheat";
    SpeedupTooltip* second = SpeedupTooltip::Show(field, true);
    EXPECT_EQ(second, first);
    EXPECT_EQ(Shown(second->caption), "Ripe wheat") << "its data is set again";
    EXPECT_TRUE(second->showNextTooltip);
    EXPECT_EQ(field.controller()->ui().GetContainerIfExists()->Owner().FindAllInChildren<SpeedupTooltip>(true).size(), 1u);
}

TEST_F(SpeedupTooltipTest, ASpeedUpLeadsOnToTheNearestUnfinishedFieldOrJustCloses) {
    TimedField& own = Field("Own", SceneId{1}, 0, 600);
    TimedField& far = Field("Far", SceneId{2}, 30, 600);
    TimedField& near = Field("Near", SceneId{3}, 10, 600);
    TimedField& ready = Field("Ready", SceneId{4}, 2, 600);
    ready.ready = true;
    TimedField& empty = Field("Empty", SceneId{5}, 3, 600);
    empty.empty = true;

    engine::core::ObjectRef<SpeedupTooltip> tooltip = SpeedupTooltip::Show(own, true);
    ASSERT_TRUE(Open(tooltip));
    EXPECT_EQ(tooltip->FindNearestEntity(), &near) << "skips its own, ready and empty fields";
    tooltip->SpeedupForCashClick();
    EXPECT_EQ(own.speedups.size(), 1u);
    EXPECT_GT(own.speedups.front(), 0) << "the cash price of the time left";
    w.world.Frames(120);
    EXPECT_FALSE(Open(tooltip));
    EXPECT_NE(near.GetUi<SpeedupTooltip>(), nullptr) << "the next tooltip opens over the nearest field";

    // The last unfinished field: the speed-up only closes its tooltip.
    far.ready = true;
    tooltip = near.GetUi<SpeedupTooltip>();
    const engine::math::Vector3 camera = CameraAt();
    tooltip->SpeedupForCashClick();
    w.world.Frames(60);
    EXPECT_FALSE(Open(tooltip));
    EXPECT_EQ(CameraAt(), camera) << "no camera move";
    EXPECT_EQ(far.GetUi<SpeedupTooltip>(), nullptr);
}

// The chain's camera move taken over before it lands: the chain ends there, its screen lock
// released and no tooltip opened over the field it was heading for. One world per way of taking
// the camera over (the fixture's fields live for its whole run).
class SpeedupChainTakeOverTest : public SpeedupTooltipTest,
                                 public ::testing::WithParamInterface<std::pair<const char*, void (*)(WorldCameraController&)>> {};

TEST_P(SpeedupChainTakeOverTest, TheChainReleasesItsLockAndOpensNothing) {
    TimedField& own = Field("Own", SceneId{20}, 0, 600);
    TimedField& next = Field("Next", SceneId{21}, 40, 600);
    const engine::core::ObjectRef<SpeedupTooltip> tooltip = SpeedupTooltip::Show(own, true);
    ASSERT_TRUE(Open(tooltip));
    tooltip->SpeedupForCashClick();
    w.world.Frames(2);
    WorldCameraController& camera = w.world.controller->cameraController;
    ASSERT_TRUE(camera.hasControlRoutineHighPriority()) << "the chain's move runs";
    ASSERT_TRUE(ScreenController::Instance()->locked()) << "under the chain's lock";
    GetParam().second(camera);
    w.world.Frames(300);
    EXPECT_FALSE(ScreenController::Instance()->locked()) << "the lock is released";
    EXPECT_EQ(next.GetUi<SpeedupTooltip>(), nullptr) << "no tooltip over the field it was heading for";
}

INSTANTIATE_TEST_SUITE_P(
    WaysToTakeTheCamera, SpeedupChainTakeOverTest,
    ::testing::Values(std::make_pair("replaced by another move",
                                     +[](WorldCameraController& camera) { camera.MoveCameraTo({-20, 0, 0}, -1, {0, 0}); }),
                      std::make_pair("replaced by a move to the edge",
                                     +[](WorldCameraController& camera) { camera.MoveCameraToEdge({1, 0}); }),
                      std::make_pair("stopped", +[](WorldCameraController& camera) { camera.StopControlRoutine(); })));

TEST_F(SpeedupTooltipTest, ATooltipWhoseEntityIsDestroyedClosesOnTheNextFrameAndUnregisters) {
    TimedField& field = Field("Field", SceneId{1}, 0, 600);
    const engine::core::ObjectRef<SpeedupTooltip> tooltip = SpeedupTooltip::Show(field, false);
    ASSERT_TRUE(Open(tooltip));
    w.world.Frames(1);
    ASSERT_EQ(w.world.controller->allTooltips().size(), 1u);
    w.world.table().DestroyNow(&field);
    w.world.Frames(2);
    EXPECT_FALSE(Open(tooltip));
    EXPECT_TRUE(w.world.controller->allTooltips().empty());
}

TEST_F(SpeedupTooltipTest, TheOverheadBarCountsDownUntilTheEnd) {
    TimedField& field = Field("Field", SceneId{1}, 0, 3);
    engine::core::SceneObject& object = w.world.table().Create("Bar");
    auto& bar = object.Add<ProgressBarTooltip>();
    bar.progressBar.text = &w.world.table().Create("Time", &object).Add<LText>();
    bar.SetData(field);
    const std::string start = Shown(bar.progressBar.text);
    // The tick runs once a second of engine time, so a change shows within two seconds.
    Advance(2);
    EXPECT_NE(Shown(bar.progressBar.text), start);
    Advance(3);
    const std::string ended = Shown(bar.progressBar.text);
    Advance(3);
    EXPECT_EQ(Shown(bar.progressBar.text), ended) << "no update once the timer has ended";
}

// The sample template reads cleanly, its parts wired, and serves as the tooltip.
TEST_F(SpeedupTooltipTest, TheSampleTemplateReadsCleanlyAndShowsTheTimer) {
    const auto read = ReadContent(kTooltipFile);
    EXPECT_TRUE(read.warnings.empty()) << read.warnings.front();
    ASSERT_EQ(read.roots.size(), 1u);
    auto* sample = read.roots[0]->Get<SpeedupTooltip>();
    ASSERT_NE(sample, nullptr);
    EXPECT_FALSE(read.roots[0]->ActiveSelf()) << "a template waits inactive";
    for (const engine::core::Component* part :
         std::initializer_list<const engine::core::Component*>{sample->caption.Get(), sample->subtext.Get(), sample->speedupItemText.Get(),
                                                               sample->progressBar.text.Get(), sample->speedupButton.Get(),
                                                               sample->speedupItemButton.Get(), sample->speedupItemImage.Get()}) {
        EXPECT_NE(part, nullptr);
    }
    GUIProvider::LoadedUIElements()[typeid(SpeedupTooltip)] = sample;

    TimedField& field = Field("Field", SceneId{1}, 0, 25 * 60);
    const engine::core::ObjectRef<SpeedupTooltip> tooltip = SpeedupTooltip::Show(field, false);
    ASSERT_TRUE(Open(tooltip));
    EXPECT_NE(&tooltip->Owner(), read.roots[0]) << "a copy of the template";
    EXPECT_EQ(tooltip->caption->Owner().Parent(), &tooltip->Owner()) << "the copy's parts are its own";
    EXPECT_EQ(Shown(tooltip->speedupItemText), "3");
    tooltip->speedupItemButton->onClick.Invoke();
    w.world.Frames(2);
    EXPECT_FALSE(Open(tooltip)) << "the item button's click runs the item speed-up";
}

// The sample home's stand-in fields: a tap opens the tooltip over the field, and a speed-up ends
// its timer and leads on to the other sample field still growing.
TEST_F(SpeedupTooltipTest, SampleTimedFieldsOpenTheTooltipOnATapAndLeadOnToEachOther) {
    SampleTimedEntity* fields[2] = {};
    for (int i = 0; i < 2; ++i) {
        EntityController& controller = w.Entity(i == 0 ? "Field 6" : "Field 7", SceneId{6 + i});
        controller.Owner().localPosition = {static_cast<float>(4 * i), 0, 0};
        fields[i] = &controller.Owner().Add<SampleTimedEntity>();
        fields[i]->startLeftSeconds = 240 * (i + 1);
        w.Attach(controller);
    }
    w.world.Frames(1);
    EXPECT_EQ(fields[1]->end.value, now + 480) << "the timer starts when the field is attached";
    fields[0]->Tap(nullptr);
    engine::core::ObjectRef<SpeedupTooltip> tooltip = fields[0]->GetUi<SpeedupTooltip>();
    ASSERT_TRUE(Open(tooltip));
    EXPECT_EQ(Shown(tooltip->caption), "Field 6");
    EXPECT_EQ(Shown(tooltip->speedupItemText), "1") << "four minutes at ten minutes per item";
    tooltip->SpeedupForCashClick();
    EXPECT_TRUE(fields[0]->isReady()) << "the speed-up ends the timer";
    w.world.Frames(120);
    EXPECT_FALSE(Open(tooltip));
    EXPECT_NE(fields[1]->GetUi<SpeedupTooltip>(), nullptr) << "the other sample field's tooltip opens";
}

// The path "Root/Child/..." of an object, as scripted taps name it.
std::string PathOf(const engine::core::SceneObject& object) {
    return object.Parent() == nullptr ? object.name : PathOf(*object.Parent()) + "/" + object.name;
}

// The sample home's two timed fields, as authored, under scripted input: a tap on the world where
// a field stands opens the shipped speed-up tooltip over it, a tap on its cash button speeds the
// field up and the tooltip leads on to the other field, whose cash tap then only closes it.
TEST_F(SpeedupTooltipTest, ScriptedTapsOnTheSampleHomesFieldsOpenTheTooltipAndSpeedThemUp) {
    const auto tooltipRead = ReadContent(kTooltipFile);
    ASSERT_EQ(tooltipRead.roots.size(), 1u);
    GUIProvider::LoadedUIElements()[typeid(SpeedupTooltip)] = tooltipRead.roots[0]->Get<SpeedupTooltip>();

    // The home scene read aside, inactive; its fields move into the test's game scene.
    engine::core::SceneObject& aside = w.world.table().Create("Sample home");
    aside.SetActive(false);
    ReadContent(kHomeFile, &aside);
    SampleTimedEntity* fields[2] = {};
    for (int i = 0; i < 2; ++i) {
        engine::core::SceneObject* object = nullptr;
        for (EntityController* entity : aside.FindAllInChildren<EntityController>(true)) {
            if (entity->Owner().name == (i == 0 ? "Field 6" : "Field 7")) object = &entity->Owner();
        }
        ASSERT_NE(object, nullptr);
        object->SetActive(false);
        object->SetParent(w.root, false);
        fields[i] = object->Get<SampleTimedEntity>();
        ASSERT_NE(fields[i], nullptr);
        w.Attach(*object->Get<EntityController>());
    }
    w.world.Frames(1);
    ASSERT_FALSE(fields[0]->isReady());
    ASSERT_FALSE(fields[1]->isReady());

    // A player with cash to pay, spending without a confirmation.
    WidgetProfile profile;
    profile.inventory.CurrencyOf(configs::CurrencyType::Cash).count = 100000;
    UserGlobal::Screens().cashSpendConfirmEnabled = [] { return false; };
    struct ScreensBack {
        ~ScreensBack() { UserGlobal::Screens() = ShortageScreens(); }
    } screensBack;

    // Input: the event system with the game's input module, the world UI canvas hit-tested, and a
    // full-screen transparent surface beneath every other canvas on the world controller's object:
    // presses reach the controller only as UI hits on its object, so where no UI is hit the
    // surface is.
    engine::core::SceneObject& events = w.world.table().Create("Events");
    events.Add<engine::ui::PointerEvents>();
    w.screens->inputModule = &events.Add<InputModuleWithTutorial>();
    w.worldUiCanvas->Add<engine::ui::UiRect>();
    w.worldUiCanvas->Add<engine::ui::GraphicHitTester>();
    engine::core::SceneObject& surface = w.world.controller->Owner();
    surface.Add<engine::ui::UiRect>();
    surface.Add<engine::ui::Canvas>().sortingOrder = -1000;
    surface.Add<engine::ui::GraphicHitTester>();
    surface.Add<engine::ui::UiGraphic>().color = {0, 0, 0, 0};
    // The home moved under the camera's view, the fields as authored relative to each other: their
    // midpoint where the ray through a point low on the screen meets their ground, so the tooltip
    // above them stays on the screen.
    {
        const engine::math::Vector3 mid = (fields[0]->Owner().Position() + fields[1]->Owner().Position()) * 0.5f;
        const engine::math::Ray ray = w.world.controller->ScreenToRay({960, 250});
        const engine::math::Vector3 seen = ray.PointAt((mid.z - ray.origin().z) / ray.direction().z);
        w.root->localPosition = w.root->localPosition + (seen - mid);
    }
    w.world.controller->cameraController.SetSize(10);
    w.world.Frames(1);

    auto tapWorldAt = [&](const SampleTimedEntity& field) {
        const engine::math::Vector3 at = w.world.controller->WorldToScreen(field.Owner().Position());
        engine::host::testing::InputScript script(w.world.host());
        script.Press({at.x, at.y}).Then(6).Release({at.x, at.y}).Then(3);
        script.Run();
        w.world.Frames(1);
    };
    auto tapCash = [&](const SpeedupTooltip& tooltip) {
        engine::host::testing::InputScript script(w.world.host());
        script.TapOn(PathOf(tooltip.speedupButton->Owner())).Then(3);
        script.Run();
        w.world.Frames(1);
    };

    tapWorldAt(*fields[0]);
    engine::core::ObjectRef<SpeedupTooltip> tooltip = fields[0]->GetUi<SpeedupTooltip>();
    ASSERT_TRUE(Open(tooltip)) << "a tap where the field stands opens its tooltip";
    EXPECT_NE(&tooltip->Owner(), tooltipRead.roots[0]) << "a copy of the shipped template";
    EXPECT_EQ(Shown(tooltip->caption), "Field 6");
    EXPECT_EQ(fields[1]->GetUi<SpeedupTooltip>(), nullptr);

    tapCash(*tooltip);
    EXPECT_TRUE(fields[0]->isReady()) << "the cash button's tap speeds the field up";
    w.world.Frames(120);
    EXPECT_FALSE(Open(tooltip));
    tooltip = fields[1]->GetUi<SpeedupTooltip>();
    ASSERT_TRUE(Open(tooltip)) << "the tooltip leads on to the other sample field";
    EXPECT_EQ(Shown(tooltip->caption), "Field 7");
    EXPECT_FALSE(w.screens->locked()) << "the screen takes input again once the camera has moved on";

    // The last unfinished field: a speed-up just closes the tooltip, the camera stays.
    const engine::math::Vector3 camera = CameraAt();
    tapCash(*tooltip);
    EXPECT_TRUE(fields[1]->isReady());
    w.world.Frames(60);
    EXPECT_FALSE(Open(tooltip));
    EXPECT_EQ(fields[0]->GetUi<SpeedupTooltip>(), nullptr);
    EXPECT_EQ(CameraAt(), camera);
}

}  // namespace
}  // namespace testing
}  // namespace tamrows::client
