/*
 * Brings up an engine world, installs the GUI context taken from its host, and clears the shared
 * GUI state again when the world goes away.
 */
#include "client/gui/core/tests/support/gui_world.h"

#include "client/gui/core/bundler_image_utils.h"
#include "client/gui/core/gui_context.h"
#include "client/gui/core/simple_tween.h"

namespace tamrows::client::testing {

GuiWorld::GuiWorld(engine::host::HostOptions options) : GuiWorld(engine::assets::BundleContents{}, std::move(options)) {}

GuiWorld::GuiWorld(engine::assets::BundleContents resources, engine::host::HostOptions options)
    : engine(std::move(resources), std::move(options)) {
    GuiContext::Install(GuiContext::Of(engine.host()));
}

// This body runs before the `engine` member is destroyed, so tweens and image jobs are dropped
// while the host still exists.
GuiWorld::~GuiWorld() {
    SimpleTween::Reset();
    BundlerImageUtils::ClearImageLoadingJobs();
    GuiContext::Install(nullptr);
}

engine::core::SceneObject& GuiWorld::Object(std::string name, engine::core::SceneObject* parent) {
    return host().Table().Create(std::move(name), parent);
}

void GuiWorld::Frames(int frames) {
    for (int i = 0; i < frames; ++i) engine.Frame(1.0f / 60);
}

}  // namespace tamrows::client::testing
