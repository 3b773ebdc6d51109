/*
 * Implements the fakes that a test drives by hand and the fixture that installs the clock and
 * logger. Engine time moves only when the clock's fields are changed: KernelTest::Frame advances
 * them and updates the schedule, but a FakeRoutineHost steps waiting routines only in Tick, by
 * comparing their wake time with the clock. Game time is separate, and the client profile reads it
 * through elapsedSeconds.
 */
#include "client/kernel/tests/support/kernel_fixture.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <thread>
#include <variant>

#include "client/kernel/global_scripts.h"
#include "shared/runtime/profile.h"
#include "shared/economy/shared_utils.h"

namespace tamrows::client::testing {

korv::Subscription FakeEngineLog::Subscribe(Handler handler) {
    const std::lock_guard guard(lock_);
    const int id = next_++;
    handlers_.emplace(id, std::move(handler));
    // The token refers to the log by address, so the log must outlive it.
    return korv::Subscription([this, id] {
        const std::lock_guard unsubscribing(lock_);
        handlers_.erase(id);
    });
}

void FakeEngineLog::Emit(std::string_view text, LogType type) {
    std::vector<Handler> handlers;
    {
        // Handlers are copied under the lock and called outside it, so one may log, subscribe or
        // drop its token without deadlocking on the non-recursive mutex. One removed after the
        // copy still gets this entry.
        const std::lock_guard guard(lock_);
        for (const auto& entry : handlers_) handlers.push_back(entry.second);
    }
    const std::string message(text);
    for (const Handler& handler : handlers) handler(message, {}, type);
}

TempFolders::TempFolders() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kernel-XXXXXX").string();
    root = ::mkdtemp(pattern.data()) ? pattern : std::string();
    for (const char* folder : {"/persistent", "/package", "/cache"}) std::filesystem::create_directories(root + folder);
}

TempFolders::~TempFolders() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

std::optional<std::vector<std::uint8_t>> TempFolders::LoadResource(std::string_view name) const {
    const auto found = resources.find(name);
    if (found == resources.end()) return std::nullopt;
    return found->second;
}

RoutineHandle FakeRoutineHost::StartRoutine(std::shared_ptr<IRoutine> routine) {
    ++starts;
    Running running{next_++, std::move(routine), 0};
    const RoutineHandle handle = running.handle;
    // The first step runs at the start itself; a routine that ends in it is not stored, and its
    // handle then matches nothing.
    if (Step(running)) running_.push_back(std::move(running));
    return handle;
}

void FakeRoutineHost::StopRoutine(RoutineHandle handle) {
    std::erase_if(running_, [&](const Running& running) { return running.handle == handle; });
}

bool FakeRoutineHost::Step(Running& running) {
    if (!running.routine->MoveNext()) return false;
    const RoutineYield current = running.routine->Current();
    running.resumeAt = clock_.now;
    // A wait of 2 seconds yielded at time 10 resumes at 12: a Tick at 11.5 skips it, one at 12
    // steps it. A yield of another kind keeps the current time and is due at the next Tick.
    if (const auto* wait = std::get_if<WaitSeconds>(&current)) running.resumeAt = clock_.now + wait->seconds;
    return true;
}

void FakeRoutineHost::Tick() {
    // A step may start or stop routines; walk a snapshot of the handles.
    std::vector<RoutineHandle> handles;
    for (const auto& running : running_) handles.push_back(running.handle);
    for (RoutineHandle handle : handles) {
        auto found = std::find_if(running_.begin(), running_.end(), [&](const Running& r) { return r.handle == handle; });
        if (found == running_.end() || found->resumeAt > clock_.now) continue;
        // Steps a copy, since the step may start or stop routines and so leave found dangling. For
        // the same reason the entry is looked up again afterwards; if it is gone, the routine was
        // stopped during its own step and is not put back.
        Running copy = *found;
        const bool goesOn = Step(copy);
        found = std::find_if(running_.begin(), running_.end(), [&](const Running& r) { return r.handle == handle; });
        if (found == running_.end()) continue;
        if (goesOn) {
            *found = copy;
        } else {
            running_.erase(found);
        }
    }
}

void KernelTest::SetUp() {
    Engine::Reset();
    Engine::SetClock(clock);
    korv::Logger::SetCurrent(logger);
    GlobalScripts::Destroy();
    korv::Profile::SetCurrent(nullptr);
    SharedUtils::mainThread = std::this_thread::get_id();
    korv::ClientProfile::SetElapsedClock([this] { return elapsedSeconds; });
}

void KernelTest::TearDown() {
    GlobalScripts::Destroy();
    // Cleared before the profile it may point to is destroyed.
    korv::Profile::SetCurrent(nullptr);
    profile.reset();
    korv::ClientProfile::SetElapsedClock(nullptr);
    SharedUtils::mainThread.reset();
    korv::Logger::SetCurrent(nullptr);
    Engine::Reset();
}

// The clock's realtime is left alone, so sinceStartup stands still unless the test sets it.
void KernelTest::Frame(float seconds) {
    clock->now += seconds;
    clock->delta = seconds;
    clock->unscaled += seconds;
    ++clock->frames;
    schedule().Update();
}

void KernelTest::UseClientProfile(std::int32_t startSecond) {
    profile = std::make_unique<korv::ClientProfile>();
    elapsedSeconds = 0;
    profile->SyncWithServerTime(korv::Timestamp(startSecond), false);
    profile->SetAsGlobal();
}

// elapsedSeconds counts from the last sync: after UseClientProfile(1000), SetGameTime(1060) stores
// 60. It needs that profile, so UseClientProfile must come first.
void KernelTest::SetGameTime(std::int32_t second) { elapsedSeconds = second - profile->serverSyncedTime().value; }

std::int32_t KernelTest::GameTime() const { return profile->time().value; }

}  // namespace tamrows::client::testing
