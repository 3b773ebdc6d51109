/*
 * Shows text, power and inline tooltips and an inline popup on a staged canvas, and checks their
 * texts, colours, position and the way they close. Text and power tooltips are made from a
 * registered template and answer through a task, true from their button and, for the text one,
 * false from a tap elsewhere. The inline ones are scene objects that hide and can be shown again.
 * A test must build its template object before its labels, which by default go on the panel made
 * with it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/widgets/popups/inline_popup.h"
#include "client/widgets/tooltips/inline_tooltip.h"
#include "client/widgets/tooltips/power_tooltip.h"
#include "client/widgets/tooltips/tests/support/tooltip_stage.h"
#include "client/widgets/tooltips/text_tooltip.h"
#include "engine/math/color.h"
#include "engine/ui/controls.h"
#include "shared/modules/home/craft_recipes.h"
#include "shared/runtime/client_profile.h"

namespace tamrows::client::testing {
namespace {

using engine::core::SceneObject;
using engine::math::Vector2;
using engine::ui::UiRect;
using korv::localization::LString;

std::string Shown(const engine::core::ObjectRef<LText>& label) {
    return label->text() ? label->text()->Text().value_or("") : "<none>";
}

// A loaded client profile whose only module is the craft recipes.
// The source text of the key a label shows (none for a plain text).
std::string KeyOf(const engine::core::ObjectRef<LText>& label) {
    const korv::localization::ILkey* key = label->text() ? label->text()->keySource() : nullptr;
    return key != nullptr ? key->debugValue() : "<none>";
}

// Each object makes itself the current profile for as long as it lives. Its destructor leaves no
// current profile instead of restoring an earlier one, so two must not overlap.
class CraftProfile final : public korv::ClientProfile {
public:
    CraftProfile() {
        korv::Profile::SetCurrent(this);
        initialized = true;
    }
    ~CraftProfile() override { korv::Profile::SetCurrent(nullptr); }
    std::string id() const override { return "client"; }
    // Answers with the recipes whatever type is asked for, so it suits only code that wants that
    // one module.
    korv::ModuleBase& GetModule(std::type_index, bool) override { return recipes; }
    korv::Timestamp time() const override { return korv::Timestamp(1); }
    std::string hash() const override { return {}; }
    void setHash(std::string_view) override {}
    void ApplyClientPatch(const korv::ProfileData&) override {}
    modules::CraftRecipes recipes;
};

class ScreenTooltipsTest : public ::testing::Test {
protected:
    ScreenTooltipsTest() { target = stage.Rect("Target", {0, -300}, {100, 100}).Get<UiRect>(); }

    // The object of a template over the whole canvas, and its panel.
    SceneObject& TemplateObject(const std::string& name) {
        SceneObject& tip = stage.Stretched(name, stage.canvas);
        // Stored in the fixture as the default parent for Label, so a later call moves new labels
        // to the newer panel.
        panel = &stage.Rect("Panel", {0, 0}, {300, 200}, &tip);
        return tip;
    }
    // Needs TemplateObject to have run first unless a parent is passed; until then the panel is
    // null.
    LText& Label(const char* name, SceneObject* parent = nullptr) {
        return stage.Rect(name, {0, 0}, {50, 20}, parent != nullptr ? parent : panel, false).Add<LText>();
    }

    TooltipStage stage;
    UiRect* target = nullptr;
    SceneObject* panel = nullptr;
};

// The button and header show only when given; the button closes with true, a tap elsewhere with false.
TEST_F(ScreenTooltipsTest, TextTooltipShowsWhatIsGivenAndItsButtonAnswersTrue) {
    SceneObject& object = TemplateObject("Text tip");
    TextTooltip& templ = stage.AddRead<TextTooltip>(object);
    templ.tooltip = panel->Get<UiRect>();
    templ.text = &Label("Text");
    templ.header = &Label("Header");
    templ.button = &stage.Rect("Button", {100, 0}, {60, 30}, panel);
    templ.button->Add<engine::ui::Button>();
    templ.buttonText = &Label("Caption", templ.button.Get());
    stage.UseTemplate(templ);

    TextTooltip* plain = TextTooltip::Show(LString::FromText("Body"), target).result.Get();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(Shown(plain->text), "Body");
    EXPECT_FALSE(plain->button->ActiveSelf());
    EXPECT_FALSE(plain->header->Owner().ActiveSelf());
    // Taken while the tooltip is open, so that its answer can still be read after the tap has
    // closed it.
    auto dismissed = plain->ToTask();
    stage.Tap("Canvas/Target");
    stage.Frames();
    ASSERT_TRUE(dismissed.IsCompleted());
    EXPECT_FALSE(dismissed.GetResult());

    // The caption comes before the header in the arguments: Go lands on the button and Title on
    // top.
    TextTooltip* full = TextTooltip::Show(LString::FromText("Body"), target, LString::FromText("Go"), LString::FromText("Title"),
                                          TooltipPosition::Bottom)
                            .result.Get();
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->position, TooltipPosition::Bottom);
    EXPECT_EQ(Shown(full->buttonText), "Go");
    EXPECT_EQ(Shown(full->header), "Title");
    // The tooltip listens to its own button.
    auto pressed = full->ToTask();
    stage.Tap("Canvas/Text tip/Panel/Button");
    stage.Frames();
    ASSERT_TRUE(pressed.IsCompleted());
    EXPECT_TRUE(pressed.GetResult());
}

TEST_F(ScreenTooltipsTest, PowerTooltipComparesTheFreePowerWithTheNeed) {
    SceneObject& object = TemplateObject("Power tip");
    PowerTooltip& templ = stage.AddRead<PowerTooltip>(object);
    templ.tooltip = panel->Get<UiRect>();
    templ.title = &Label("Title");
    templ.powerText = &Label("Power text");
    templ.neededPower = &Label("Needed");
    templ.freePower = &Label("Free");
    templ.totalPower = &Label("Total");
    stage.UseTemplate(templ);
    CraftProfile profile;
    // Free power is the maximum less the labor in use: 10 - 4 = 6, the figure expected in both
    // cases.
    profile.recipes.maxLabor = 10;
    profile.recipes.labor = 4;

    struct Case {
        int needed;
        const char* title;
        engine::math::Color32 colour;
    };
    // A need of 10 exceeds the free 6 and gives the shortage title and colour. A need of exactly 6
    // still counts as enough, so the comparison must let equality pass.
    const Case cases[] = {
        {10, "У вас не достаточно *Мощности* для запуска производства", {241, 98, 55, 255}},
        {6, "*Мощность* нужна для запуска производства", {104, 177, 22, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.needed);
        PowerTooltip* tip = PowerTooltip::Show(c.needed, LString::FromText("Mill"), target).result.Get();
        ASSERT_NE(tip, nullptr);
        // Key and text are checked apart, because the text here yields only the argument: the key
        // " / [0]" with 10 reads as "10", without the slash.
        EXPECT_EQ(KeyOf(tip->title), c.title);
        EXPECT_EQ(Shown(tip->title), "0");
        // The title carries the colour in valueColor, the free power in its plain color; both are
        // turned back into bytes to compare exactly.
        EXPECT_EQ(engine::math::Color32::From(tip->title->valueColor), c.colour);
        EXPECT_EQ(Shown(tip->freePower), "6");
        EXPECT_EQ(engine::math::Color32::From(tip->freePower->color), c.colour);
        EXPECT_EQ(Shown(tip->neededPower), std::to_string(c.needed));
        EXPECT_EQ(KeyOf(tip->totalPower), " / [0]");
        EXPECT_EQ(Shown(tip->totalPower), "10");
        EXPECT_EQ(KeyOf(tip->powerText), "Мощности для запуска *[0]* требуется:");
        EXPECT_EQ(Shown(tip->powerText), "Mill");
        auto asked = tip->ToTask();
        tip->OnGetPowerButtonClick();
        stage.Frames();
        ASSERT_TRUE(asked.IsCompleted());
        EXPECT_TRUE(asked.GetResult());
    }
}

// A 200 × 50 target whose bottom-left corner lies at (10, 20) in the parent's space puts the
// tooltip's anchor on the middle of its top edge; a tap outside hides it, keeping it for the next Show.
TEST_F(ScreenTooltipsTest, InlineTooltipShowsAtTheTargetsTopAndHidesWhenTheSelectionLeaves) {
    SceneObject& screen = stage.Rect("Screen", {300, 100}, {1000, 800}, nullptr, false);
    auto& place = stage.Rect("Place", {10, 20}, {200, 50}, &screen).Get<UiRect>()->pivot;
    // With the pivot in the corner, the place's position (10, 20) is its bottom-left corner. The
    // middle of the top edge is then (10 + 200 / 2, 20 + 50) = (110, 70).
    place = {0, 0};
    SceneObject& object = stage.Rect("Inline", {0, 0}, {200, 100}, &screen);
    stage.Rect("Inner", {0, 0}, {50, 50}, &object);
    auto& tooltip = object.Add<InlineTooltip>();
    // Adding the component is enough to hide the object; it stays hidden until shown.
    EXPECT_FALSE(object.ActiveSelf());

    // Child 0 is Place, as it was created under the screen before the tooltip; swapping the two
    // would anchor the tooltip to itself.
    tooltip.ShowAt(*screen.Children()[0]->Get<UiRect>());
    EXPECT_EQ(object.Get<UiRect>()->anchoredPosition, (Vector2{110, 70}));
    EXPECT_TRUE(object.ActiveSelf());
    EXPECT_EQ(stage.Selected(), &object);
    bool closed = false;
    tooltip.OnCompleted([&] { closed = true; });

    // Inner is a child of the tooltip, so the selection stays within it and nothing closes. Only
    // the tap on the target, outside it, completes the tooltip.
    stage.Tap("Canvas/Screen/Inline/Inner");
    stage.Frames();
    EXPECT_TRUE(object.ActiveSelf());
    EXPECT_FALSE(closed);
    stage.Tap("Canvas/Target");
    stage.Frames();
    EXPECT_FALSE(object.ActiveSelf());
    EXPECT_TRUE(closed);
    // Works on the same object, so the closing flag from the first round must have been reset.
    tooltip.Show();
    EXPECT_TRUE(object.ActiveSelf());
    EXPECT_FALSE(tooltip.closing);
}

TEST_F(ScreenTooltipsTest, InlinePopupClosesOnItsBackgroundAndStaysOnItsButtons) {
    SceneObject& object = stage.Rect("Popup", {0, 0}, {400, 400});
    // Placed away from the popup's middle, so that the later tap on the popup itself meets the
    // background and not this button.
    SceneObject& button = stage.Rect("Button", {150, 150}, {50, 50}, &object);
    int clicks = 0;
    const auto listening = button.Add<engine::ui::Button>().onClick.AddListener([&] { ++clicks; });
    auto& popup = object.Add<InlinePopup>();
    // Hidden by hand before Show, so the check that follows proves that Show activates the object.
    object.SetActive(false);
    popup.Show();
    EXPECT_TRUE(object.ActiveSelf());

    stage.Tap("Canvas/Popup/Button");
    stage.Frames();
    EXPECT_EQ(clicks, 1);
    // The click reached the button's listener and did not count as a click on the background, so
    // the popup stays open.
    EXPECT_TRUE(object.ActiveSelf());
    EXPECT_FALSE(popup.closing);
    stage.Tap("Canvas/Popup");
    stage.Frames();
    EXPECT_FALSE(object.ActiveSelf());
    popup.Show();
    EXPECT_TRUE(object.ActiveSelf());
}

}  // namespace
}  // namespace tamrows::client::testing
