/*
 * Runs the HUD counters, the level widget and the energy bar against a test profile, and checks
 * their texts, bar positions, sounds and what a click opens. A widget is built on an inactive
 * object, gets its fields, and is then activated, so its first display already sees the labels and
 * amounts. Later changes to the inventory or to reservations reach a widget while frames run,
 * which is why the tests call Frames between a change and its check. Clicks end in hooks of shared
 * services, which the tests replace with lambdas that count or record.
 */
#include "client/widgets/hud_widgets.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/gui/core/gui_provider.h"
#include "client/widgets/tooltips/text_tooltip.h"
#include "client/widgets/energy_widget.h"
#include "client/widgets/tests/support/recording_text_tooltip.h"
#include "client/widgets/tests/support/widget_world.h"
#include "client/widgets/widget_services.h"
#include "client/presentation/main_audio.h"
#include "client/presentation/presentation_services.h"
#include "client/presentation/tests/support/presentation_world.h"
#include "shared/economy/energy_amount.h"

namespace tamrows::client::testing {

namespace {

using configs::EnergyType;
using configs::ItemStack;

class HudWidgetsTest : public WidgetTest {
protected:
    // A test stores a lambda in these services that captures its locals by reference, so the
    // services are reset before the next test could call it.
    ~HudWidgetsTest() override { WidgetServices::Reset(); }

    // A widget of type T on a new object, its fields set by `setup` before it is enabled.
    template <class T, class Setup>
    T& Widget(std::string name, Setup setup) {
        engine::core::SceneObject& object = Tappable(std::move(name));
        // The object goes inactive before the component is added; on an active one the widget
        // would be enabled while its label pointers are still unset.
        object.SetActive(false);
        T& widget = object.Add<T>();
        setup(widget, object);
        object.SetActive(true);
        return widget;
    }
    LText& Label(engine::core::SceneObject& parent, std::string name) {
        return world.gui.Object(std::move(name), &parent).Add<LText>();
    }
    // Holds the subscription that a test gets for a button listener until the fixture is
    // destroyed.
    engine::core::Subscription clicks_;
};

TEST_F(HudWidgetsTest, CountersShowTheDisplayedAmountsAndClicksWaitForTheTutorial) {
    SetCash(40);
    SetMoney(70);
    auto& cash = Widget<CashWidget>("Cash", [&](CashWidget& w, engine::core::SceneObject& o) { w.amount = &Label(o, "Amount"); });
    auto& money = Widget<MoneyWidget>("Money", [&](MoneyWidget& w, engine::core::SceneObject& o) { w.amount = &Label(o, "Amount"); });
    EXPECT_EQ(cash.amount->text()->Text(), "40");
    // Holds back 20 of the 70 without changing the profile, so the counter is expected to go to 70
    // - 20 = 50.
    auto reservation = std::make_unique<ResourceFake>(ItemStack::Money(20));
    world.Frames();
    EXPECT_EQ(money.amount->text()->Text(), "50") << "the money less what the icons in flight hold back";
    reservation->Dispose();
    // The two clicks are counted apart because they lead to different hooks: cash to the bank,
    // money to the purchase of money.
    int banks = 0, packages = 0;
    UserGlobal::Screens().showBank = [&](const ISourceTag* source) {
        EXPECT_EQ(source, nullptr);
        ++banks;
        return korv::Task<void>::Completed();
    };
    WidgetServices::Current().purchaseMoney = [&] { ++packages; };
    bool tutorial = true;
    // The flag is captured by reference, so setting the local to false further down opens the gate
    // without installing the hook again.
    GuiServices::Current().tutorialRunning = [&] { return tutorial; };
    cash.OnClick();
    money.OnClick();
    // Neither counter can go below zero, so a sum of 0 shows that both stayed at 0.
    EXPECT_EQ(banks + packages, 0) << "nothing opens while a tutorial runs";
    tutorial = false;
    cash.OnClick();
    money.OnClick();
    EXPECT_EQ(banks, 1);
    EXPECT_EQ(packages, 1);
}

TEST_F(HudWidgetsTest, WebTokensStayHiddenAndDeafWithoutTheConfig) {
    engine::core::SceneObject* group = nullptr;
    auto& tokens = Widget<WebTokensWidget>("Tokens", [&](WebTokensWidget& w, engine::core::SceneObject& o) {
        group = &world.gui.Object("Visible", &o);
        w.visibleGroup = group;
        w.amount = &Label(o, "Amount");
    });
    EXPECT_FALSE(group->ActiveSelf());
    // Kept for the comparison after the change: a widget that listened would have put a text for
    // the 5 tokens in its place.
    const auto before = tokens.amount->text();
    profile.inventory.CurrencyOf(configs::CurrencyType::WebTokens).count = 5;
    profile.inventory.NotifyChanges();
    world.Frames();
    EXPECT_EQ(tokens.amount->text(), before) << "not listening to changes";
}

TEST_F(HudWidgetsTest, TheLevelTooltipTellsTheMissingExperienceOrTheTopLevel) {
    profile.inventory.level = 3;
    auto& level = Widget<LevelWidget>("Level", [&](LevelWidget& w, engine::core::SceneObject& o) { w.level = &Label(o, "Level"); });
    // The widget is what is tapped: its click runs OnClick, as the content wires it.
    auto& button = level.Owner().Add<engine::ui::Button>();
    clicks_ = button.onClick.AddListener([&level] { level.OnClick(); });
    EXPECT_EQ(level.level->text()->Text(), "3");
    RecordingTextTooltip::Load(world.gui.Object("TextTooltip", &canvas));
    Tap("Canvas/Level");
    // The table is static and its entry belongs to an object of this test's world, so it is taken
    // out here. That happens before the ASSERT below, which would leave the function on failure
    // and skip the removal.
    GUIProvider::LoadedUIElements().erase(typeid(TextTooltip));
    const std::vector<std::string> seen = RecordingTextTooltip::KeyValues();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], LevelWidget::LevelTooltipMax.debugValue()) << "no level data: the top level";
    // Below the top level: the experience still needed towards the next one.
    balance->levels = 5;
    profile.inventory.experience = 150;
    profile.inventory.NotifyChanges();
    world.Frames();
    using Needed = korv::localization::LParamString<std::int32_t>;
    const auto text = level.TooltipText();
    // Reading the parameter out of the typed string keeps the test independent of the wording. The
    // cast gives null if the tooltip is still the fixed top-level text.
    const auto* needed = dynamic_cast<const Needed*>(text.get());
    ASSERT_NE(needed, nullptr);
    EXPECT_EQ(needed->data(), 250) << "level 4 needs 400, 150 are there";
}

// An energy widget over 100 normal energy with a bar and a timer group, and the sound manager
// with one not-full clip and two overflow clips of a second each.
class EnergyWidgetTest : public HudWidgetsTest {
protected:
    EnergyWidgetTest() {
        audio = &AddMainAudio(world.gui);
        audio->ui.emplace_back(&world.gui.Object("Ui2", &audio->Owner()).Add<engine::audio::Source>());
        // The profile and the fixture share this one object. Tests set the stored energy through
        // it, and would also see it if a widget wrote to it.
        stored = std::make_shared<EnergyAmount>();
        // Counting from the present moment means no unit has accrued yet, so a widget shows just
        // the amount that was set.
        stored->ts = korv::Timestamp(profile.now);
        profile.inventory.energy[EnergyType::Normal] = stored;
    }
    ~EnergyWidgetTest() override { PresentationServices::Reset(); }

    EnergyWidget& Energy(std::int32_t amount) {
        // The amount goes in before the widget is enabled, so the first display already uses it. A
        // second call makes another widget and points fill and timer at the newer one's parts.
        stored->amount = amount;
        return Widget<EnergyWidget>("Energy", [&](EnergyWidget& w, engine::core::SceneObject& o) {
            w.autoEnergyType = false;
            fill = &world.gui.Object("Fill", &o);
            w.energy.bar = &fill->Add<engine::ui::UiRect>();
            timer = &world.gui.Object("Timer", &o);
            w.timerGroup = timer;
            w.timerText = &Label(*timer, "Text");
            w.soundFillNotFull = notFull;
            // The order matters to the tests: currentOverflowIndex 0 stands for overflow A and 1
            // for overflow B.
            w.soundFillOverflow = {overflowA, overflowB};
        });
    }
    bool Playing(const AssetReference<AudioClip>& clip) const { return audio->IsPlayingUi(library.Loaded(clip)); }

    // Members are built in the order they are declared, so the library has to stay above the
    // references that are made from it.
    ClipLibrary library;
    AssetReference<AudioClip> notFull = library.Clip("not full");
    AssetReference<AudioClip> overflowA = library.Clip("overflow A");
    AssetReference<AudioClip> overflowB = library.Clip("overflow B");
    MainAudio* audio = nullptr;
    std::shared_ptr<EnergyAmount> stored;
    engine::core::SceneObject* fill = nullptr;
    engine::core::SceneObject* timer = nullptr;
};

TEST_F(EnergyWidgetTest, AReservationAboveTheStockShowsAnEmptyBarNeverNegative) {
    EnergyWidget& widget = Energy(25);
    // The filled part starts at 0.1 and spans 0.9 of the bar: 25 of 100 gives 0.1 + 0.9 * 0.25 =
    // 0.325.
    EXPECT_FLOAT_EQ(widget.energy.anchorValue(), 0.1f + 0.9f * 0.25f);
    EXPECT_TRUE(timer->ActiveSelf()) << "below the cap a unit is being restored";
    EXPECT_EQ(widget.refreshTime(), korv::Timestamp(profile.now + 60));
    // Reserving 30 of 25 would leave -5. The bar is expected to go to 0, below the 0.1 where a
    // filled part starts, and the fill object to be hidden.
    auto reservation = std::make_unique<ResourceFake>(ItemStack::Energy(EnergyType::Normal, 30));
    world.Frames();
    EXPECT_TRUE(static_cast<bool>(widget.energy.animation())) << "the bar moves at its speed";
    // The bar moves over several frames, so its end position can be checked only after enough of
    // them have run.
    world.Frames(60);
    EXPECT_FLOAT_EQ(widget.energy.anchorValue(), 0);
    EXPECT_FALSE(fill->ActiveSelf());
    reservation->Dispose();
}

// Showing the energy leaves the stored amount as the server has it: a regenerated one (five
// minutes since its start, five units accrued) and a fresh profile's empty entry (counted from the
// epoch: 16 units at the test clock's 1000 s). A widget
// that collapsed it would make the next request that changes the inventory, run locally and on
// the server, end with different inventories.
TEST_F(EnergyWidgetTest, ShowingTheEnergyLeavesTheStoredAmountAsTheServerHasIt) {
    struct Case {
        const char* name;
        std::int32_t amount;
        korv::Timestamp ts;
        float shown;
        korv::Timestamp refresh;
    };
    const auto at = [this](std::int64_t shift) { return korv::Timestamp(profile.now + shift); };
    // One unit accrues per 60 s. In the first case 310 s have passed: 5 whole units and 10 s, so
    // 40 + 5 = 45 is shown and the next unit is due in 50 s. In the second, 1000 s make 16 units
    // (960 s) and 40 s, so 16 is shown and the next is due in 20 s.
    for (const Case& c : {Case{"regenerating", 40, at(-5 * 60 - 10), 0.1f + 0.9f * 0.45f, at(50)},
                          Case{"fresh entry", 0, korv::Timestamp::Null, 0.1f + 0.9f * 0.16f, at(20)}}) {
        SCOPED_TRACE(c.name);
        // The start time has to be set before Energy enables the widget, because the first display
        // is computed from it.
        stored->ts = c.ts;
        EnergyWidget& widget = Energy(c.amount);
        EXPECT_FLOAT_EQ(widget.energy.anchorValue(), c.shown);
        EXPECT_EQ(widget.refreshTime(), c.refresh);
        // Amount and start time are both compared, since a collapsed pair looks the same on
        // screen: 45 units started 10 s ago give the same bar and the same refresh time as 40
        // units started 310 s ago.
        EXPECT_EQ(stored->amount, c.amount);
        EXPECT_EQ(stored->ts, c.ts);
    }
}

TEST_F(EnergyWidgetTest, AFullBarPlaysTheOverflowClipsInTurnNeverRestartingAPlayingOne) {
    EnergyWidget& widget = Energy(100);
    EXPECT_FLOAT_EQ(widget.energy.anchorValue(), 1);
    EXPECT_FALSE(timer->ActiveSelf()) << "at the cap nothing is being restored";
    // The index is -1 until an overflow clip has been chosen, so the first call moves it to 0.
    widget.PlayIncreaseAnim();
    EXPECT_EQ(widget.currentOverflowIndex, 0);
    EXPECT_TRUE(Playing(overflowA));
    widget.PlayIncreaseAnim();
    EXPECT_EQ(widget.currentOverflowIndex, 0) << "the first clip still plays: nothing more";
    EXPECT_FALSE(Playing(overflowB));
    // Ninety frames outlast the one-second clip, which frees the turn for the next one.
    world.Frames(90);
    EXPECT_FALSE(Playing(overflowA));
    widget.PlayIncreaseAnim();
    EXPECT_EQ(widget.currentOverflowIndex, 1);
    EXPECT_TRUE(Playing(overflowB));
    world.Frames(90);
    widget.PlayIncreaseAnim();
    EXPECT_EQ(widget.currentOverflowIndex, 0) << "the turn wraps round";
    EXPECT_TRUE(Playing(overflowA));
}

TEST_F(EnergyWidgetTest, BelowFullTheFillSoundPlaysAndAClickOpensTheBankWithTheWidgetsTag) {
    EnergyWidget& widget = Energy(40);
    widget.PlayIncreaseAnim();
    EXPECT_TRUE(Playing(notFull));
    // The not-full sound does not take a turn: the overflow index keeps its starting value.
    EXPECT_EQ(widget.currentOverflowIndex, -1);
    std::vector<std::string> banks;
    UserGlobal::Screens().showEnergyBank = [&](EnergyType type, const ISourceTag* source) {
        // One text per call, made of the energy type, then the source's type, id and extra value.
        // The source is dereferenced here, so this click has to pass a tag, unlike the cash
        // counter's, which passes null.
        banks.push_back(std::to_string(static_cast<int>(type)) + " " + source->sourceType().value_or("") + " " +
                        std::to_string(source->sourceId()) + " " + std::to_string(source->sourceExtra()));
        return korv::Task<void>::Completed();
    };
    Tap("Canvas/Energy");
    EXPECT_EQ(banks, std::vector<std::string>{"0 EnergyWidget 0 0"});
}

}  // namespace
}  // namespace tamrows::client::testing
