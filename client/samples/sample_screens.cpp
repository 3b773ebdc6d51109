/*
 * Registers the component types of the GUI samples and gives the sample screens their behaviour.
 * The main screen connects a button to a message box when created, the controls screen plays its
 * opening clip when enabled, and the banner view closes itself after a delay.
 */
#include "client/samples/sample_screens.h"

#include "client/samples/sample_hud.h"
#include "client/samples/sample_lists.h"
#include "client/samples/sample_long_list.h"
#include "client/samples/sample_main_screen_icon.h"
#include "client/samples/sample_timed_entity.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/message_box_popup.h"
#include "engine/ui/controls.h"

namespace tamrows::client {

void RegisterGuiSampleTypes(engine::content::ContentTypes& types) {
    types.Component<SampleScreen>("SampleScreen");
    types.Component<SamplePopup>("SamplePopup");
    types.Component<SampleMainScreen>("SampleMainScreen");
    types.Component<SampleBannerView>("SampleBannerView");
    types.Component<SampleControlsScreen>("SampleControlsScreen");
    RegisterSampleListTypes(types);
    RegisterSampleLongListTypes(types);
    RegisterSampleHudTypes(types);
    RegisterSampleWorldTypes(types);
    RegisterSampleMainScreenIconTypes(types);
}

void SampleMainScreen::OnCreated() {
    UIScreen<>::OnCreated();
    engine::core::SceneObject* object = messageButton.Get();
    if (object == nullptr) return;
    engine::ui::Button* button = object->Get<engine::ui::Button>();
    // An object without a button control gets one here, so the listener below always has something
    // to attach to.
    if (button == nullptr) button = &object->Add<engine::ui::Button>();
    // The lambda captures `this`, so the listener must not outlive the screen; the subscription is
    // kept in a member for that reason.
    click_ = button->onClick.AddListener([this] { ShowMessageBox(); });
}

void SampleMainScreen::ShowMessageBox() {
    using korv::localization::LString;
    (void)MessageBoxPopup::Show(std::make_shared<MessageBoxPopupParams>(LString::FromText(kMessageText), LString::FromText(kMessageHeader)));
}

void SampleControlsScreen::OnEnabled() {
    UIScreen<>::OnEnabled();
    UIAnimations* played = animations.Get();
    if (played == nullptr) return;
    for (const auto& clip : played->animations) {
        // Empty clip entries are skipped, and the loop does not stop at the first match, so every
        // clip named "appear" is triggered.
        if (clip && clip->name == "appear") played->PlayTrigger(clip);
    }
}

void SampleBannerView::Setup(engine::core::SceneObject& element, TooltipPosition where) {
    target = &element;
    position = where;
    // Activation comes last, so the target and position are already set when the object becomes
    // active.
    Owner().SetActive(true);
}

engine::loop::RoutineTask SampleBannerView::DisplaySequence(std::shared_ptr<SampleBanner> /*banner*/) {
    co_yield engine::loop::Seconds(showSeconds);
    CloseWithResult(true);
}

}  // namespace tamrows::client
