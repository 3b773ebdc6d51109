#pragma once

#include <boost/describe.hpp>

#include <memory>

#include "client/gui/components/ui_animations.h"
#include "client/gui/core/main_screen.h"
#include "client/gui/core/main_screen_notification.h"
#include "client/gui/core/tooltip_position.h"
#include "client/gui/core/ui_blueprint.h"
#include "client/gui/core/ui_screen.h"
#include "engine/loop/routine_task.h"
#include "engine/content/content_types.h"

namespace tamrows::client {

// A plain screen that fades in on activation and out on deactivation; its scene is listed in the
// singletons catalogue under its full type name.
class SampleScreen final : public UIScreen<> {
public:
    bool fadeOnActivate() const override { return true; }
};
BOOST_DESCRIBE_STRUCT(SampleScreen, (), ())

// The sample of the GUI's controls: buttons, tabs with their bodies, a check button, a long-tap
// button, a drop target and a draggable icon, an animated column, a grid of five, a limited fitter,
// a notch expander, and the screen's UI animations ("appear" and "pulse" one-shots, a looping
// "idle"). Opening it plays "appear" once its clips are there.
class SampleControlsScreen final : public UIScreen<> {
public:
    engine::core::ObjectRef<UIAnimations> animations;

    void OnEnabled() override;
};
BOOST_DESCRIBE_STRUCT(SampleControlsScreen, (), (animations))

// A popup that closes with a yes or no answer.
class SamplePopup final : public UIScreen<bool> {};
BOOST_DESCRIBE_STRUCT(SamplePopup, (), ())

// The main screen until the home HUD replaces it: a root screen of the screen controller's scene
// with a banner container and a button opening the sample message box. It fades on activation,
// lets the world be played under it and lets automatic popups be pushed over it.
class SampleMainScreen final : public UIScreen<>, public IMainScreen {
public:
    // The texts of the sample message box.
    static constexpr const char* kMessageHeader = "Welcome home";
    static constexpr const char* kMessageText = "This box was opened from the main screen.";

    engine::core::ObjectRef<engine::core::SceneObject> banners;
    // The button that opens the sample message box (a button control is added when it has none).
    engine::core::ObjectRef<engine::core::SceneObject> messageButton;

    engine::core::SceneObject* bannerContainer() override { return banners.Get(); }
    bool fadeOnActivate() const override { return true; }
    bool allowWorldInteractions() const override { return true; }
    bool safeToPushAutoScreen() const override { return true; }

    void OnCreated() override;
    // Opens the message box with the sample header and text.
    void ShowMessageBox();

private:
    engine::core::Subscription click_;
};
BOOST_DESCRIBE_STRUCT(SampleMainScreen, (), (banners, messageButton))

// A sample main-screen banner pointing at one element of the main screen.
class SampleBanner final : public MainScreenNotification {
public:
    explicit SampleBanner(engine::core::SceneObject* target) : target(target) {}
    engine::core::ObjectRef<engine::core::SceneObject> target;

    engine::core::SceneObject* GetTargetingElementAndPosition(UIScreen<>&, TooltipPosition&) override { return target.Get(); }
    void DisposeWithoutShowing() override {}
};

// The sample banner view: set up on its target, shown for `showSeconds`, then closed with true.
class SampleBannerView final : public UIBlueprint<bool> {
public:
    TooltipPosition position = TooltipPosition::Bottom;
    engine::core::ObjectRef<engine::core::SceneObject> target;
    float showSeconds = 2;

    void Setup(engine::core::SceneObject& element, TooltipPosition where);
    engine::loop::RoutineTask DisplaySequence(std::shared_ptr<SampleBanner> banner);
};
BOOST_DESCRIBE_STRUCT(SampleBannerView, (), (showSeconds))

// Registers the sample screens' component types; the client's start-up registration calls it
// after the GUI's own.
void RegisterGuiSampleTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
