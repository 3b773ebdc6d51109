#include "client/features/tutorials/scenarios/events/treasure_hunt_tutorial.h"

#include <memory>
#include <string>
#include <vector>

#include "client/features/tutorials/configs/tutorial_config_types.h"
#include "client/features/tutorials/scenarios/events/event_screen_parts.h"
#include "client/features/tutorials/steps/tutorial_steps.h"
#include "client/features/tutorials/tutorial_arrow.h"
#include "client/features/tutorials/tutorial_system_step.h"
#include "client/features/tutorials/tutorial_text_anchor.h"
#include "client/gui/components/ui_utilities.h"
#include "client/gui/core/gui_context.h"
#include "client/gui/core/gui_utils.h"
#include "client/screens/home/hud/main_screen.h"
#include "shared/configs/live/events/treasure_hunt_event.h"

namespace tamrows::client {

namespace {

using engine::core::SceneObject;
using event_screens::Part;
using korv::localization::LStringPtr;
using Screen = event_screens::LiveScreen<ITreasureHunterScreen>;

using namespace tutorial_anchor;
// The point of a list element brought to the same point of the viewport (its centre).
constexpr float kScrollPosition = 0.5f;

LStringPtr Text(const TreasureHuntTutorial::Key& key) { return std::make_shared<TreasureHuntTutorial::Key>(key); }

// Awaits the forced click on `target` (Arrow at `angle`) with `text` at `anchor`.
korv::Task<void> ForceClick(SceneObject* target, float angle, const TreasureHuntTutorial::Key& text, int anchor) {
    std::shared_ptr<ITutorialStep> step = TutorialSteps::ForceClickUI(target, TutorialFocusMode::Arrow, angle, true);
    TutorialStepExtensions::AddText(*step, Text(text), anchor);
    co_await *step;
}

// A tap anywhere, with an arrow at `target` (none: no arrow) at `angle` and `text` at `anchor`.
korv::Task<void> TapWithArrow(SceneObject* target, float angle, const TreasureHuntTutorial::Key& text, int anchor) {
    std::shared_ptr<ITutorialStep> step = TutorialSteps::AnyTap();
    TutorialArrow* arrow = nullptr;
    step->AddArrow(target, arrow, angle);
    TutorialStepExtensions::AddText(*step, Text(text), anchor);
    co_await *step;
}

// A dig: any click inside the grid finishes the step and reaches the tile clicked; the arrow
// shows the tile at (`x`, `x`).
korv::Task<void> Dig(const Screen& screen, int x, const TreasureHuntTutorial::Key& text) {
    ITreasureHunterScreen* open = screen.Get();
    std::shared_ptr<ITutorialStep> step =
        TutorialSteps::ForceClickUI(Part(open, &ITreasureHunterScreen::grid), TutorialFocusMode::None, 0, true, false, true);
    TutorialArrow* arrow = nullptr;
    step->AddArrow(open != nullptr ? open->GetTile(x, x) : nullptr, arrow, 0);
    TutorialStepExtensions::AddText(*step, Text(text), kUpperLeft);
    co_await *step;
}

// Shows the shop's length: at once to its last element, then smoothly back to the first; the step
// ends once the shop is within kShopSweepEnd of its start, whether or not the glide has ended.
korv::Task<void> SweepShop(const Screen& screen) {
    ITreasureHunterScreen* open = screen.Get();
    IGameEventShopView* shop = open != nullptr ? open->GetShopWidget(GameEventShopType::Main) : nullptr;
    if (shop == nullptr) co_return;
    const std::vector<SceneObject*> items = shop->shopItems();
    engine::ui::ScrollView* scroll = open->shopScroll();
    if (!items.empty()) {
        UIUtilities::ScrollTo(scroll, event_screens::RectOf(items.back()), kScrollPosition);
        GUIUtils::ScrollToSmooth(scroll, event_screens::RectOf(items.front()), kScrollPosition, TreasureHuntTutorial::kShopSweepSpeed);
    }
    const engine::core::ObjectRef<engine::ui::ScrollView> view(scroll);
    // A view that is gone reads as at its start.
    co_await *TutorialSteps::Condition([view] {
        const engine::ui::ScrollView* live = view.Get();
        return live == nullptr || live->NormalizedPosition(engine::ui::Axis::Horizontal) <= TreasureHuntTutorial::kShopSweepEnd;
    });
}

}  // namespace

korv::localization::StaticKeyClass TreasureHuntTutorial::KeyClass() {
    using korv::localization::StaticKeyField;
    return TutorialKeyClass("TreasureHuntTutorial",
                            {StaticKeyField::Key("IntroText", IntroText), StaticKeyField::Key("Start1Text", Start1Text),
                             StaticKeyField::Key("Start2Text", Start2Text), StaticKeyField::Key("Start3Text", Start3Text),
                             StaticKeyField::Key("Start4Text", Start4Text), StaticKeyField::Key("Start5Text", Start5Text),
                             StaticKeyField::Key("Start6Text", Start6Text), StaticKeyField::Key("GetShovels1Text", GetShovels1Text),
                             StaticKeyField::Key("GetShovels2Text", GetShovels2Text), StaticKeyField::Key("GetPremium1Text", GetPremium1Text)});
}

DelayedTask TreasureHuntTutorial::IntroEventTutorial(std::shared_ptr<const configs::TreasureHuntGameEventData> data) {
    MainScreen* main = co_await TutorialSteps::CloseAllScreens();
    SideBarIconView* icon = main != nullptr && data != nullptr ? main->GetEventIcon(data.get()) : nullptr;
    if (icon == nullptr) TutorialSteps::Abort("Event icon does not exist for event " + (data != nullptr ? data->ToString() : std::string()));
    std::shared_ptr<ITutorialStep> step = TutorialSteps::ForceClickUI(&icon->Owner(), TutorialFocusMode::ArrowAndFocus, -90, true, false, false, true);
    TutorialStepExtensions::AddText(*step, Text(IntroText), kMiddleCentre);
    co_await *step;
}

DelayedTask TreasureHuntTutorial::StartEvenTutorial() {
    // The screen is read again after every wait: once it is gone it has no parts, and a forced
    // click on none aborts by the step rules.
    const Screen screen(co_await TutorialSteps::WaitForScreen<ITreasureHunterScreen>());
    screen.Get()->Select(screen.Get()->mainTab());
    co_await *TutorialSteps::Condition([&screen] {
        const ITreasureHunterScreen* open = screen.Get();
        return open == nullptr || open->IsTileInited();
    });
    co_await Dig(screen, 0, Start1Text);
    co_await TapWithArrow(Part(screen.Get(), &ITreasureHunterScreen::allRewardsButton), 180, Start2Text, kLowerCentre);
    co_await Dig(screen, 1, Start3Text);
    co_await ForceClick(Part(screen.Get(), &ITreasureHunterScreen::shopTab), 180, Start4Text, kUpperLeft);
    co_await SweepShop(screen);
    co_await TapWithArrow(nullptr, 0, Start5Text, kUpperLeft);
    co_await ForceClick(Part<ICommonGameEventScreen, SceneObject>(screen.Get(), &ICommonGameEventScreen::mainTab), 180, Start6Text,
                        kUpperRight);
}

DelayedTask TreasureHuntTutorial::ShovelsShopTutorial() {
    const Screen screen(co_await TutorialSteps::WaitForScreen<ITreasureHunterScreen>());
    co_await ForceClick(Part(screen.Get(), &ITreasureHunterScreen::shovelTab), 180, GetShovels1Text, kLowerRight);
    ITreasureHunterScreen* open = screen.Get();
    if (engine::ui::ScrollView* scroll = Part(open, &ITreasureHunterScreen::shovelsScroll)) {
        engine::ui::UiRect* content = scroll->content.Get();
        if (content != nullptr && !content->Owner().Children().empty()) {
            UIUtilities::ScrollTo(scroll, event_screens::RectOf(content->Owner().Children().back()), kScrollPosition);
        }
        // A smooth scroll still running there would move the list away again.
        if (GuiContext* context = GuiContext::Existing()) context->routines().StopAll(*scroll);
    }
    SceneObject* take = Part(open, &ITreasureHunterScreen::dailyPackTakeButton);
    if (take == nullptr || !take->ActiveInHierarchy()) co_return;
    co_await ForceClick(take, 90, GetShovels2Text, kUpperLeft);
}

DelayedTask TreasureHuntTutorial::PremiumCurrencyTutorial() {
    const Screen screen(co_await TutorialSteps::WaitForScreen<ITreasureHunterScreen>());
    co_await TapWithArrow(Part(screen.Get(), &ITreasureHunterScreen::avatarView), 90, GetPremium1Text, kUpperLeft);
}

}  // namespace tamrows::client
