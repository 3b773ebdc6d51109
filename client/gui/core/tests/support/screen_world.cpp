/*
 * Prepares the shared GUI provider and services for a screen test, adds the controller to a fresh
 * GUI world, and resets both again on destruction so that one test's registrations do not reach
 * the next.
 */
#include "client/gui/core/tests/support/screen_world.h"

namespace tamrows::client::testing {

ScreenWorld::ScreenWorld() { SetUp(); }

ScreenWorld::ScreenWorld(engine::assets::BundleContents resources) : gui(std::move(resources)) { SetUp(); }

void ScreenWorld::SetUp() {
    GUIProvider::Reset();
    GuiServices::Reset();
    controller = &gui.Object("Screen controller").Add<ScreenController>();
}

ScreenWorld::~ScreenWorld() {
    GUIProvider::Reset();
    GuiServices::Reset();
}

void ScreenWorld::Frames(int frames, float seconds) {
    for (int i = 0; i < frames; ++i) gui.engine.Frame(seconds);
}

// An entry that contains `text` twice still counts once.
int ScreenWorld::Count(const std::string& text) const {
    int count = 0;
    for (const auto& entry : gui.engine.logger->Entries()) {
        if (entry.text.find(text) != std::string::npos) ++count;
    }
    return count;
}

}  // namespace tamrows::client::testing
