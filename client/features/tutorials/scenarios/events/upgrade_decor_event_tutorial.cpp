/*
 * Leads the player through the decor-upgrade event: placing the decor, returning to the event's
 * screen from its home icon, looking at the last state's rewards and the upgrade cost, and finally
 * clicking the placed decor. It is one coroutine whose steps run strictly in order, each awaited
 * before the next is built. The event object is fetched once and used to the end, while the screen
 * is fetched again after all screens are closed. The keys have to be named through the install
 * function for the texts to be localized.
 */
#include "client/features/tutorials/scenarios/events/upgrade_decor_event_tutorial.h"

#include <memory>
#include <vector>

#include "client/features/tutorials/configs/tutorial_config_types.h"
#include "client/features/tutorials/scenarios/events/event_tutorial_steps.h"
#include "client/features/tutorials/steps/tutorial_steps.h"
#include "client/features/tutorials/tutorial_text_anchor.h"
#include "client/gui/core/gui_utils.h"
#include "client/screens/home/hud/main_screen.h"
#include "client/screens/home/hud/side_bar_icon_view.h"
#include "client/screens/home/tools/edit_entity_tool_screen.h"
#include "client/world/entity/entity_behaviour.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/catalog/core/global_configs.h"

namespace tamrows::client {

namespace {

using namespace tutorial_anchor;

// Lets a missing component travel on as a null target, leaving the step that receives it to deal
// with that.
engine::core::SceneObject* ObjectOf(const engine::core::Component* component) {
    return component != nullptr ? &component->Owner() : nullptr;
}

using Steps = EventTutorialSteps;

}  // namespace

korv::localization::StaticKeyClass UpgradeDecorEventTutorial::KeyClass() {
    using korv::localization::StaticKeyField;
    // Each name is paired with its key by hand; a new text needs an entry here to be included in
    // the key pass.
    return TutorialKeyClass("UpgradeDecorEventTutorial",
                            {StaticKeyField::Key("UpgradeDecorText2", *UpgradeDecorText2),
                             StaticKeyField::Key("UpgradeDecorText3", *UpgradeDecorText3),
                             StaticKeyField::Key("UpgradeDecorText4", *UpgradeDecorText4),
                             StaticKeyField::Key("UpgradeDecorText5", *UpgradeDecorText5),
                             StaticKeyField::Key("UpgradeDecorText6", *UpgradeDecorText6),
                             StaticKeyField::Key("UpgradeDecorText7", *UpgradeDecorText7),
                             StaticKeyField::Key("UpgradeDecorText8", *UpgradeDecorText8),
                             StaticKeyField::Key("UpgradeDecorText9", *UpgradeDecorText9)});
}

DelayedTask UpgradeDecorEventTutorial::StartTutorial() {
    const configs::GlobalConfigs* global = configs::GlobalConfigs::Instance();
    // Without global configs the speaker is null, and the tutorial still runs.
    const configs::CharacterData* speaker = global != nullptr ? global->thomas.get() : nullptr;

    IGameEventUpgradeDecorScreen* screen = co_await TutorialSteps::WaitForScreen<IGameEventUpgradeDecorScreen>();
    IUpgradeDecorEvent* event = screen->current();
    // Later lines use the event with no further test, so this relies on Abort ending the task.
    if (event == nullptr) TutorialSteps::Abort("No event");

    co_await Steps::WithText(TutorialSteps::AnyTap(), UpgradeDecorText2, kLowerLeft, speaker);
    co_await Steps::WithText(TutorialSteps::AnyTap(), UpgradeDecorText3, kLowerLeft, speaker);
    // The click starts the placement of the decor.
    co_await *TutorialSteps::ForceClickUI(screen->putButton());

    // The player places the decor with the camera free: only the tool's confirm button takes UI
    // events meanwhile.
    EditEntityToolScreen* tool = co_await TutorialSteps::WaitForScreen<EditEntityToolScreen>();
    // The step ends when the event reports the decor as received, not on the confirm click itself,
    // so a click that doesn't complete the placement keeps the player in this step. The
    // permissions below are added before the await, so they hold from the step's start.
    std::shared_ptr<ITutorialStep> placing = TutorialSteps::Condition([event] { return event->IsDecorReceived(); });
    TutorialStepExtensions::AllowUIObject(*placing, ObjectOf(tool->confirmButton.Get()), InputEvent::All);
    TutorialStepExtensions::AllowCameraControl(*placing);
    co_await *placing;

    MainScreen* main = co_await TutorialSteps::CloseAllScreens();
    // The icon is looked up by the event's data on the main screen; a missing main screen or icon
    // leaves the next click without a target.
    SideBarIconView* icon = main != nullptr ? main->GetEventIcon(event->eventData()) : nullptr;
    // The click opens the event's screen again.
    co_await Steps::WithText(TutorialSteps::ForceClickUI(ObjectOf(icon), TutorialFocusMode::Arrow, -90, true, false, false, true),
                             UpgradeDecorText4, kLowerRight, speaker);
    // The earlier pointer dates from before CloseAllScreens, so the reopened screen is fetched
    // anew.
    screen = co_await TutorialSteps::WaitForScreen<IGameEventUpgradeDecorScreen>();
    co_await Steps::WithText(TutorialSteps::AnyTap(), UpgradeDecorText5, kLowerLeft, speaker);

    const std::vector<IUpgradeDecorItemView*> states = screen->decorStates();
    // With no states, `last` stays null, and both the scroll and the rewards click below receive
    // null instead of reading an empty list.
    IUpgradeDecorItemView* last = states.empty() ? nullptr : states.back();
    engine::core::SceneObject* lastView = last != nullptr ? last->view() : nullptr;
    // The scroll isn't awaited: the rewards step is set up while the list may still be gliding.
    GUIUtils::ScrollToSmooth(screen->decorStatesScroll(), lastView != nullptr ? lastView->Get<engine::ui::UiRect>() : nullptr,
                             kScrollPosition, kScrollSpeed);
    engine::core::SceneObject* rewards = last != nullptr ? last->GetRewardsButton() : nullptr;
    co_await Steps::WithText(TutorialSteps::ForceClickUI(rewards, TutorialFocusMode::Arrow, -90), UpgradeDecorText6, kLowerLeft, speaker);
    // No text and no arrow: the tutorial just holds after the rewards click until the player taps
    // once more.
    co_await *TutorialSteps::AnyTap();

    const std::vector<engine::core::SceneObject*> cost = screen->upgradeCost();
    // Both cost texts point at this same first entry.
    engine::core::SceneObject* firstCost = cost.empty() ? nullptr : cost.front();
    co_await Steps::WithText(Steps::AnyTapWithArrow(firstCost, 90), UpgradeDecorText7, kUpperRight, speaker);
    co_await Steps::WithText(Steps::AnyTapWithArrow(firstCost, 90), UpgradeDecorText8, kUpperRight, speaker);
    co_await Steps::WithText(TutorialSteps::ForceClickUI(screen->upgradeButton()), UpgradeDecorText9, kMiddleLeft, speaker);
    (void)co_await TutorialSteps::CloseAllScreens();

    // The placed decor; ForceClickEntity aborts with "No entity" without one.
    EntityBehaviour* decor = event->decorBehavior();
    // This comes after the screens are closed because the target is an entity in the world, not a
    // part of a screen.
    co_await TutorialSteps::ForceClickEntity(decor != nullptr ? decor->controller() : nullptr);
}

// Runs the naming pass over this tutorial's keys, the same call the test world's UseTexts makes
// for each class it is given.
void InstallUpgradeDecorEventTutorial() {
    korv::localization::StaticLocalization::LocalizeStaticKeys(UpgradeDecorEventTutorial::KeyClass());
}

}  // namespace tamrows::client
