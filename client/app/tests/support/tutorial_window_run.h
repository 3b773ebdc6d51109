#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "client/app/client_app.h"
#include "client/app/tests/support/start_screens.h"
#include "client/features/tutorials/tutorial_system.h"
#include "client/gui/core/screen_controller.h"
#include "client/kernel/delayed_task.h"
#include "client/screens/home/hud/main_screen.h"
#include "engine/host/host.h"

// A run of the client in its window that starts one tutorial over the home and reads what it
// shows.
namespace tamrows::client::testing {

// What the run gave: its result and the tutorial's run (none when it never started).
struct TutorialWindowRun {
    ClientRunResult result;
    std::optional<korv::Task<TutorialSystem::Result>> run;
};

// Runs the client with `options`, closing the start's pop-ups; in the first frame in which the
// main screen is fully open and `start` gives a tutorial, starts it; `shownFrames` frames later,
// after that frame is drawn, calls `readAndEnd` (which reads the frame and ends the tutorial, so
// no flow is left waiting when the client goes) and quits.
inline TutorialWindowRun RunTutorialInWindow(const ClientOptions& options, std::function<std::optional<DelayedTask>(MainScreen&)> start,
                                             std::uint64_t shownFrames, std::function<void()> readAndEnd) {
    TutorialWindowRun out;
    std::uint64_t frame = 0, startedAt = 0;
    out.result = ClientApp::Run(options, [&](engine::host::Host& host) {
        host.Attach(engine::loop::Phase::Clocks, [&] { ++frame; });
        host.Attach(engine::loop::Phase::FrameHooks, [&] {
            CloseStartPopup();
            if (out.run) return;
            auto* main = ScreenController::Current<MainScreen>();
            if (main == nullptr || main->state() != UIScreen<>::State::Normal || TutorialSystem::Instance() == nullptr) return;
            std::optional<DelayedTask> tutorial = start(*main);
            if (!tutorial) return;
            out.run = TutorialSystem::StartTutorial(std::move(*tutorial));
            startedAt = frame;
        });
        host.Attach(engine::loop::Phase::EndOfFrame, [&] {
            if (!out.run || frame != startedAt + shownFrames) return;
            readAndEnd();
            host.Loop().app.Quit();
        });
    });
    return out;
}

}  // namespace tamrows::client::testing
