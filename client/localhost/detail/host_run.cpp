#include "client/localhost/detail/host_run.h"

#include <chrono>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <thread>

#include "client/bundles/bundle_seams.h"
#include "client/bundles/directory_bundle_loader.h"
#include "client/kernel/engine_seams.h"
#include "client/kernel/frame_schedule.h"
#include "client/kernel/local_storage.h"
#include "client/kernel/main_thread_queue.h"
#include "client/startup/initialization.h"
#include "client/localhost/json_text.h"

namespace tamrows::client::detail {

namespace {

// Real time a frame waits for the server's next post before the next frame starts, so waiting for
// an answer does not burn through the frame limit.
constexpr auto kIdleFrameWait = std::chrono::milliseconds(2);

// One frame: the posted work, then the frame scheduler.
void Step(HostClock& clock) {
    MainThreadQueue::Shared()->Drain();
    clock.Step();
    FrameSchedule::Get().Update();
}

void WaitForPost() {
    const auto until = std::chrono::steady_clock::now() + kIdleFrameWait;
    while (MainThreadQueue::Shared()->pending() == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::microseconds(50));
}

}  // namespace

HostRun::HostRun(const LocalHostOptions& options, std::ostream& out) : options(options), out(out) {
    std::filesystem::create_directories(options.PersistentDirectory());
    // Before pre-initialisation: the entry point installs the local services' logger, and the
    // kernel's support logger must win.
    auto tally = std::make_shared<LogTally>();
    auto services = std::make_shared<HostServices>(options.contentDirectory / "configs.bin", RunLogger(options), tally);

    Engine::Reset();
    Engine::SetClock(clock);
    Engine::SetFolders(std::make_shared<HostFolders>(options.PersistentDirectory(), options.contentDirectory,
                                                     HostFolders::LaunchParameters()));
    quarnel::bundler::BundleEngine::SetLoader(quarnel::bundler::DirectoryBundleLoader::WithBundlerTypes());

    KernelSessionFrames frames;
    frames.seconds = [clock = clock] { return clock->seconds(); };
    // The host's device clock: the system clock's time of the start, moved on by the virtual frames.
    const std::int64_t start =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    frames.unixTime = [clock = clock, start] { return start + static_cast<std::int64_t>(clock->seconds()); };
    frames.step = [clock = clock] {
        Step(*clock);
        WaitForPost();
    };
    // What the application does when it quits: the pause handling (local storage is saved), then
    // the close handlers.
    frames.quit = [] { FrameSchedule::Get().OnApplicationQuit(); };
    session = std::make_unique<KernelSession>(options, std::move(services), std::move(tally), std::move(frames));
}

HostRun::~HostRun() {
    // The session first: it ends over the seams it ran on.
    session.reset();
    quarnel::bundler::BundleEngine::Reset();
    Engine::Reset();
}

void HostRun::StartUp() {
    Initialization::PreInitialization();
    LocalStorage::LoadData();
    auto first = Initialization::FirstInitializationSequence();
    // A failed step of the start-up (an error dialog, a failed server session) ends it at once,
    // with the same cause as a start-up that ended in another state.
    const auto failed = [this] { return session->services->FirstDialog() || session->server->FirstError(); };
    Frames([&failed] {
        const InitializationState state = Initialization::state;
        return failed() || (state != InitializationState::EarlyInitialization && state != InitializationState::Initialization);
    });
    if (Initialization::state == InitializationState::Normal && !failed()) {
        started = true;
        return;
    }
    session->closeWait = std::chrono::seconds(2);
    session->Close();
    throw std::runtime_error(session->StartUpFailure());
}

void HostRun::Frames(const std::function<bool()>& done) {
    while (!done()) {
        // Nobody answers a dialog in batch mode, and a failed server session answers nothing: the
        // run cannot go on, so it ends at once rather than at the frame limit.
        if (started) {
            const std::optional<std::string> serverError = session->server->FirstError();
            const std::optional<std::string> dialog = session->services->FirstDialog();
            if (serverError || dialog)
                throw std::runtime_error("[LocalHost] The run ended while it waited on " + waitingOn + ": " +
                                         (serverError ? "the local server failed: " + *serverError : "an error dialog was shown: " + *dialog));
        }
        // After the start-up, a failure the connection does not recover from ends in a dialog.
        if (started && Initialization::state != InitializationState::Normal)
            throw std::runtime_error("[LocalHost] The connection failed while the run waited on " + waitingOn + ": " +
                                     session->tally->FirstCause().value_or(
                                         session->services->FirstDialog().value_or("see the log")));
        if (clock->frameCount() >= options.frameLimit)
            throw std::runtime_error("[LocalHost] The run did not finish within " + std::to_string(options.frameLimit) +
                                     " frames; it waited on " + waitingOn);
        Step(*clock);
        if (!done()) WaitForPost();
    }
}

void HostRun::Print(const std::string& name, const boost::json::object& block, bool skipped) {
    LocalHostStep step{name, PrettyJson(block), skipped};
    out << step.json << "\n" << std::flush;
    result.steps.push_back(std::move(step));
}

}  // namespace tamrows::client::detail
