#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "client/kernel/engine_seams.h"
#include "client/kernel/frame_schedule.h"
#include "client/kernel/log_collector.h"
#include "client/kernel/routine.h"
#include "client/kernel/user_device_info.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/memory_logger.h"
#include "shared/runtime/client_profile.h"

namespace tamrows::client::testing {

// Engine clocks the test moves by hand.
class FakeClock final : public IEngineClock {
public:
    float time() const override { return now; }
    double unscaledTime() const override { return unscaled; }
    float frameDuration() const override { return delta; }
    std::int32_t frameCount() const override { return frames; }
    float sinceStartup() const override { return realtime; }
    std::int64_t allocatedMemory() const override { return memory; }

    float now = 0;
    double unscaled = 0;
    float delta = 0;
    std::int32_t frames = 0;
    float realtime = 0;
    std::int64_t memory = 0;
};

// Data folders in a fresh temporary folder, removed with the object; resources by name from a map.
class TempFolders final : public IDataFolders {
public:
    TempFolders();
    ~TempFolders() override;
    std::string dataFolder() const override { return root + "/persistent"; }
    std::string packagePath() const override { return root + "/package"; }
    std::string cacheFolder() const override { return root + "/cache"; }
    std::optional<std::vector<std::uint8_t>> LoadResource(std::string_view name) const override;

    std::string root;
    std::map<std::string, std::vector<std::uint8_t>, std::less<>> resources;
};

// A routine host that steps its routines when the test calls Tick: a routine that yielded no value
// is stepped at every tick, one that yielded a wait is stepped at the first tick at or after the
// clock's time reached the wait's end.
class FakeRoutineHost final : public IRoutineHost {
public:
    explicit FakeRoutineHost(const FakeClock& clock) : clock_(clock) {}

    RoutineHandle StartRoutine(std::shared_ptr<IRoutine> routine) override;
    void StopRoutine(RoutineHandle handle) override;
    void StopAllRoutines() override { running_.clear(); }
    bool isActiveAndEnabled() const override { return active; }

    // Steps every running routine that is due.
    void Tick();
    std::size_t runningCount() const { return running_.size(); }

    bool active = true;
    std::int32_t starts = 0;

private:
    struct Running {
        RoutineHandle handle;
        std::shared_ptr<IRoutine> routine;
        float resumeAt;
    };
    bool Step(Running& running);

    const FakeClock& clock_;
    std::vector<Running> running_;
    RoutineHandle next_ = 1;
};

// Device facts the test sets by hand.
class FakeDevicePlatform final : public IDevicePlatform {
public:
    DeviceFacts Facts() const override { return facts; }
    ChangingDeviceFacts Refresh() const override { return changing; }
    DeviceFacts facts;
    ChangingDeviceFacts changing;
};

// The engine's threaded log callback as a framework logger: each entry reaches every subscribed
// handler once, on the logging thread, with its kernel type (debug entries as Log). Any thread.
class FakeEngineLog final : public korv::ILogger {
public:
    using Handler = std::function<void(const std::string& text, const std::string& stack, LogType type)>;

    void Log(std::string_view text) override { Emit(text, LogType::Log); }
    void LogWarning(std::string_view text) override { Emit(text, LogType::Warning); }
    void LogError(std::string_view text) override { Emit(text, LogType::Error); }
    void LogException(const std::exception& error) override { Emit(error.what(), LogType::Exception); }
    // Calls `handler` with every entry while the returned token lives.
    korv::Subscription Subscribe(Handler handler);

private:
    void Emit(std::string_view text, LogType type);

    std::mutex lock_;
    std::map<int, Handler> handlers_;
    int next_ = 0;
};

// The kernel with a fake clock, a memory logger, this thread as main client thread and a fresh
// global object; Frame advances the clock and runs one frame step.
class KernelTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    FrameSchedule& schedule() { return *FrameSchedule::Instance(); }
    // Advances engine time (and the frame length) by seconds, then runs a frame step.
    void Frame(float seconds = 1.0f / 60);
    // Makes a client profile current whose frame time starts at the given second; SetGameTime moves it.
    void UseClientProfile(std::int32_t startSecond);
    void SetGameTime(std::int32_t second);
    std::int32_t GameTime() const;

    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<korv::MemoryLogger> logger = std::make_shared<korv::MemoryLogger>();
    std::unique_ptr<korv::ClientProfile> profile;
    std::int64_t elapsedSeconds = 0;
};

}  // namespace tamrows::client::testing
