#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

#include "client/app/client_app.h"
#include "client/characters/cutscenes/cutscene_screen.h"
#include "client/features/tutorials/tutorial_system.h"
#include "client/gui/core/screen_controller.h"
#include "client/gui/core/ui_screen.h"
#include "engine/host/host.h"

// The screens a first start of the sample opens over the main screen, closed for runs of the
// client in-process (tests and benchmarks).
namespace tamrows::client::testing {

// A first start plays the sample's intro cutscene, and the start-up waits for it to close. A frame
// hook that calls this skips it, as a player would, once it is open; true in the frame it does.
inline bool CloseIntroCutscene() {
    CutsceneScreen* intro = CutsceneScreen::cutsceneActive();
    if (intro == nullptr || intro->closing || intro->state() != UIScreen<>::State::Normal) return false;
    intro->SkipCutscene();
    return true;
}

// `prepare` with the intro skipped in every frame's hooks, for runs that do not close the start's
// pop-up (CloseStartPopup skips it too).
inline std::function<void(engine::host::Host&)> ClosingTheIntro(std::function<void(engine::host::Host&)> prepare = {}) {
    return [prepare = std::move(prepare)](engine::host::Host& host) {
        host.Attach(engine::loop::Phase::FrameHooks, [] { CloseIntroCutscene(); });
        if (prepare) prepare(host);
    };
}

// The sample home's tailor brings the running clothing set's pop-up over the main screen at the
// start. A frame hook that calls this closes it as soon as it is on top, so that a test finds the
// main screen free; true in the frame it closes one. It skips the intro before (which it does not
// count), so such a hook needs nothing more.
// Closes the top screen when it is the named one and fully open; true in the frame it does.
inline bool CloseTopScreenNamed(const char* name) {
    ScreenController* screens = ScreenController::Instance();
    UIScreen<>* top = screens != nullptr ? screens->currentTopScreen() : nullptr;
    if (top == nullptr || top->Owner().name != name || top->state() != UIScreen<>::State::Normal) return false;
    top->Close();
    return true;
}

inline bool CloseStartPopup() {
    CloseIntroCutscene();
    return CloseTopScreenNamed("ClothingSetScreen");
}

// The sample's lagoon trip points at the home's bush once the start's screens have closed (its
// tutorial node "PointAtBush": the camera moves to the bush, then the arrow shows for five seconds
// or until the first touch). A frame hook that calls this skips the tutorial, as a player would;
// true in the frame it does.
inline bool SkipStartTutorial() {
    TutorialSystem* layer = TutorialSystem::Instance();
    if (layer == nullptr || !layer->active() || layer->currentStep() == nullptr) return false;
    layer->Skip();
    return true;
}

// The sample's short expedition closes five seconds after the start and brings its resource
// conversion screen over the main screen. A frame hook that calls this closes it once it is on top
// (as the player's OK would); true in the frame it closes one.
inline bool CloseConversionScreen() { return CloseTopScreenNamed("ResourceConversionScreen"); }

// A run of the sample in a 640 x 360 window with local play from the fixed start second, its run
// folder under `folder` and its last frame saved to `shot`; `frames` is a cap only (a window runs
// on real time, and a loaded machine draws slowly).
inline ClientOptions SmallWindowRun(const std::filesystem::path& folder, const std::filesystem::path& shot, std::uint64_t frames) {
    ClientOptions options;
    options.window = options.local = true;
    options.frames = frames;
    options.screenshot = shot.string();
    options.runFolder = (folder / "run").string();
    options.screenWidth = 640;
    options.screenHeight = 360;
    options.screenGiven = true;
    options.startTime = 1690000000;
    return options;
}

}  // namespace tamrows::client::testing
