#pragma once

#include <boost/describe.hpp>

#include "client/gui/core/main_screen.h"
#include "client/gui/core/ui_screen.h"
#include "engine/content/content_types.h"

namespace tamrows::client {

// A plain screen that fades in on activation and out on deactivation; its scene is listed in the
// singletons catalogue under its full type name.
class SampleScreen final : public UIScreen<> {
public:
    bool fadeOnActivate() const override { return true; }
};
BOOST_DESCRIBE_STRUCT(SampleScreen, (), ())

// A popup that closes with a yes or no answer.
class SamplePopup final : public UIScreen<bool> {};
BOOST_DESCRIBE_STRUCT(SamplePopup, (), ())

// The main screen until the home HUD replaces it: a root screen of the screen controller's scene
// with a banner container.
class SampleMainScreen final : public UIScreen<>, public IMainScreen {
public:
    engine::core::ObjectRef<engine::core::SceneObject> banners;

    engine::core::SceneObject* bannerContainer() override { return banners.Get(); }
    bool safeToPushAutoScreen() const override { return true; }
};
BOOST_DESCRIBE_STRUCT(SampleMainScreen, (), (banners))

// Registers the sample screens' component types; the client's start-up registration calls it
// after the GUI's own.
void RegisterGuiSampleTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
