#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <atomic>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_phase.h"
#include "engine/audio/audio.h"
#include "engine/assets/asset_store.h"
#include "engine/assets/built_in.h"
#include "engine/assets/scenes.h"
#include "engine/content/content_types.h"
#include "engine/core/object_table.h"
#include "engine/host/frame_record.h"
#include "engine/host/render_device.h"
#include "engine/render/pipeline.h"
#include "engine/loop/frame_loop.h"
#include "engine/nav/nav.h"
#include "engine/particles/particle_phase.h"
#include "engine/platform/device_bridge.h"
#include "engine/platform/local_notifications.h"
#include "engine/platform/sharing.h"
#include "engine/platform/device_info.h"
#include "engine/platform/folders.h"
#include "engine/platform/headless_platform.h"
#include "engine/input/input_state.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_layout.h"
#include "engine/platform/platform_runner.h"
#include "engine/platform/preferences.h"
#include "engine/web/scripted_web_transport.h"
#include "engine/view/project_settings.h"
#include "engine/web/web_module.h"

namespace engine::host {

// A host that cannot start or a condition that did not hold in time; the message names the path,
// or the condition and the frame.
class HostError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How a host runs.
struct HostOptions {
    // Seeds the global random generator, so presentation draws repeat run after run.
    std::uint64_t seed = 0;
    // Virtual seconds each frame takes (scaled, unscaled and real time alike).
    double step = 1.0 / 60;
    // Frames Run takes at most (0: until the application quits).
    std::uint64_t frameLimit = 0;
    // The package folder (the built-in "resources.zip" and the bundles under "b/"); empty: the
    // platform's default under the run folder.
    std::string packageFolder;
    // The folder the headless data, cache and (by default) package folders sit under.
    std::string runFolder = "run";
    // The frame (its counter after the frame) whose record is handed to the dump sink.
    std::optional<std::uint64_t> dumpFrame;
    // Loads the build's boot scene (index 0 of "project.json") as the first scene; the host then
    // refuses a package without one.
    bool bootScene = false;
    // Records every frame and keeps the records (Records); otherwise only the dumped frame is
    // recorded, so an unrecorded frame costs no tree walk.
    bool keepRecords = false;
    // The headless display's size in pixels (all safe, no cut-outs, 60 Hz); tests script other
    // facts with Platform().SetDisplay.
    int screenWidth = 1920;
    int screenHeight = 1080;
    // The headless device's region (DeviceInfo::region; "" for a locale that names none).
    std::string region = "US";
    // Real microseconds a frame may wait, after it ran, for work posted to the main thread from
    // other threads (a server, a reading thread) before the next frame starts; 0: none. Virtual
    // time is untouched, so waiting for an answer does not use up frames.
    std::uint32_t idleWaitMicroseconds = 0;
    // Lockstep with the threads the frames hand work to, so a run repeats frame for frame however
    // the machine schedules them: while a frame runs, work handed to the asset store's threads and
    // to every AddBackground source waits, and what other threads post to the main thread is held.
    // After the frame (and its record) the host starts that work, waits in real time until every
    // thread reports idle, and releases what they posted: work handed over in one frame reports in
    // the next frame's main-thread phase. Virtual time is untouched.
    bool lockstep = false;
    // The device frames draw through (it must outlive the host); null: a NullRenderDevice of the
    // host's own, whose record each recorded frame's "draws" hold.
    RenderDevice* device = nullptr;
    // The platform frames run on (it must outlive the host); null: the host's headless platform
    // (Platform()).
    platform::PlatformHost* platform = nullptr;
    // The device sound renders into (it must outlive the host); null: a NullDevice of the host's
    // own at 48 kHz that counts frames but keeps no samples.
    audio::Device* audioDevice = nullptr;
    // The clipboard and the URL opener (they must outlive the host); null: headless ones of the
    // host's own (platform::HeadlessClipboard, platform::HeadlessBrowser), which only record.
    platform::Clipboard* clipboard = nullptr;
    platform::Browser* browser = nullptr;
};

// Work on another thread that lockstep frames wait for (see HostOptions::lockstep).
struct BackgroundWork {
    // After each frame: starts what the frame handed the thread (may be empty). Main thread.
    std::function<void()> start;
    // Whether the thread has finished everything it was handed. Main thread.
    std::function<bool()> idle;
};

// What Run did.
struct RunResult {
    // Frames run.
    std::uint64_t frames = 0;
    // The application quit (otherwise the frame limit ended the run).
    bool quit = false;
    // Why the run failed (a start hook threw); empty when it did not.
    std::string failure;
    // 0 when the run ended without a failure, 1 otherwise.
    int ExitCode() const { return failure.empty() ? 0 : 1; }
};

// The engine headless in one object: the object table, the frame loop, the headless platform with
// its folders, preferences and device facts, the content types, the asset store with the built-in
// resources and scene loading, and the web requests over a given transport or a scripted one. It
// advances the loop on virtual time (each frame `step` seconds), seeds the global random
// generator, records every frame (FrameRecord) and keeps the phase attachments made through it.
// It registers the asset kind "font" and points text::Fonts at the built-in "Fonts/<name>.ttf"
// for its life (a test that sets another font source sets it after making the host).
// Nothing else reads a wall clock or device randomness. Main thread; one host at a time.
class Host {
public:
    // A host with `options`; `transport` carries web requests when given (it must outlive the
    // host), a ScriptedWebTransport otherwise. Throws platform::FolderError naming the folder when
    // the package folder is missing or the persistent one cannot be made, and HostError naming the
    // archive when bootScene is set and the package has no boot scene.
    explicit Host(HostOptions options, web::WebTransport* transport = nullptr);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    const HostOptions& Options() const { return options_; }
    core::ObjectTable& Table() { return table_; }
    loop::FrameLoop& Loop() { return loop_; }
    platform::HeadlessPlatform& Platform() { return platform_; }
    platform::Folders& Folders() { return folders_; }
    platform::Preferences& Preferences() { return *preferences_; }
    // The device facts of the headless platform (from its default options), with the render
    // device's graphics device name when it has one.
    const platform::DeviceInfo& Device() const { return device_; }
    // The registrar start-up functions fill before the first frame.
    content::ContentTypes& Types() { return types_; }
    assets::AssetStore& Store() { return store_; }
    assets::BuiltIn& BuiltIn() { return builtIn_; }
    assets::Scenes& Scenes() { return scenes_; }
    web::WebModule& Web() { return *web_; }
    // The display facts of the current frame (the headless display's before the first).
    const platform::DisplayFacts& Display() const { return runner_->Display(); }
    // Raised in phase 2 of a frame whose display facts changed (see PlatformRunner).
    core::Signal<const platform::DisplayFacts&>& DisplayChanged() { return runner_->displayChanged; }
    // The input of the current frame (rebuilt in phase 2 from the platform's input events; the
    // current event system turns it into pointer events in phase 6).
    const input::InputState& Input() const { return input_->State(); }
    // The layer names and default ray-cast layers, and the quality levels, of the build's
    // "project.json", read on first use; a missing entry gives the defaults, a malformed one is
    // logged ("[Host] ...") and gives the defaults.
    const view::Layers& Layers();
    view::Quality& Quality();
    // The rendering of phase 13: the pipeline (the registered settings "project.json" "pipeline"
    // names, read at the first frame; else the default pipeline) over the enabled cameras, the
    // canvases and the displays' visibility.
    render::Rendering& Rendering() { return *rendering_; }
    RenderDevice& GraphicsDevice() { return *renderDevice_; }
    // The sound: sources render in phase 13 into the audio device; its device and mute changes
    // are raised in phase 2.
    audio::Audio& Audio() { return *audio_; }
    audio::Device& AudioDevice() { return audio_->device(); }
    // The navigation: registered data, queries and the agents, which step in the animation phase
    // before the animation module (NavWorld::Of of the host's table finds it).
    nav::NavWorld& Nav() { return *nav_; }
    // The native side of the device: the desktop's (no native classes, API level 0, no exit
    // records) until SetBridge gives another.
    platform::DeviceBridge& Bridge() { return *bridge_; }
    // Uses `bridge` (made over Loop().queue and Table()) from now on; null: the desktop's again.
    // Class handles taken from the previous bridge keep working as that bridge's handles do.
    void SetBridge(std::unique_ptr<platform::DeviceBridge> bridge);
    // The clipboard, the share sheet (the desktop's: it copies to the clipboard) and the URL opener.
    platform::Clipboard& Clipboard() { return *clipboard_; }
    platform::ShareSheet& Share() { return *share_; }
    platform::Browser& Browser() { return *browser_; }
    // The local notifications, on the loop's real time (virtual in headless runs).
    platform::LocalNotifications& Notifications() { return *notifications_; }
    // The scripted transport, or null when a transport was given.
    web::ScriptedWebTransport* Scripted() { return scripted_.get(); }

    // Runs `fn` in `phase` of every frame for the host's life (see FrameLoop::Attach).
    void Attach(loop::Phase phase, std::function<void()> fn);
    // Start hooks (see StartHooks), each with a name for the log. One that throws is logged as an
    // exception ("[Host] start hook <name>: ...") and fails the run: the hooks after it do not
    // start (those after the first scene build on those before it), Run stops and reports it,
    // Step and RunUntil throw it as HostError.
    void BeforeFirstScene(std::string name, std::function<void()> fn);
    void AfterFirstScene(std::string name, std::function<void()> fn);
    // Where the record of `dumpFrame` goes as JSON (default: standard output, one line).
    void SetDumpSink(std::function<void(const std::string& json)> sink) { dump_ = std::move(sink); }
    // Records every frame from now on and hands each record to `sink` (none: only the kept and
    // dumped frames are recorded again).
    void SetRecordSink(std::function<void(const FrameRecord&)> sink);
    // A thread lockstep frames wait for, for the host's life (nothing without lockstep).
    void AddBackground(BackgroundWork work);

    // Runs frames until the application quits, `frameLimit` frames have run or a start hook failed.
    RunResult Run();
    // Runs up to `frames` frames; false once the application has quit. Throws HostError when a
    // start hook failed.
    bool Step(std::uint64_t frames = 1) { return frames == 1 ? StepOne() : StepFrames(frames); }
    // Runs frames until `condition` holds (checked before each frame). Throws HostError naming
    // `name` and the frame when it still does not after `maxFrames` frames, or the application quit.
    void RunUntil(const std::function<bool()>& condition, std::uint64_t maxFrames,
                  std::string_view name = "the condition");

    // Frames run so far.
    std::uint64_t Frame() const { return loop_.clock.frameCounter; }
    // The last recorded frame's record (empty before any).
    const FrameRecord& LastRecord() const { return last_; }
    // Every frame's record with keepRecords, in order.
    const std::vector<FrameRecord>& Records() const { return records_; }
    // Why a start hook failed, or empty.
    const std::string& Failure() const { return failure_; }

private:
    class RecordingTransport;
    void StartOnce();
    // One frame, which Step, Run and RunUntil step through.
    bool StepOne();
    // Step's frames other than one at a time.
    bool StepFrames(std::uint64_t frames);
    // What a frame that is kept, dumped or waited on, or that logged or started a request, does
    // after it ran: the record or the dropping of its lines and requests, then the wait.
    [[gnu::noinline]] void AfterFrame();
    FrameRecord Record();
    void WaitForPost() const;
    // Lockstep: starts the background work the frame handed over, waits for it and releases what
    // it posted.
    void RunBackground();
    // After the application quit: what other threads still finish reaches the main thread, so
    // the flows awaiting a load or a request end instead of being dropped with the queue.
    void SettleAfterQuit();
    void ReadProjectSettings();
    // Uses the pipeline settings "project.json" names; throws content::ContentError for a name
    // that is not a text or not registered.
    void UsePipelineOf(std::string_view projectJson, const std::string& file);
    std::function<void()> Guarded(std::string name, std::function<void()> fn);

    HostOptions options_;
    core::ObjectTable table_;
    loop::FrameLoop loop_{table_};
    platform::HeadlessPlatform platform_;
    platform::Folders folders_;
    std::unique_ptr<platform::Preferences> preferences_;
    platform::DeviceInfo device_;
    content::ContentTypes types_;
    assets::AssetStore store_{types_, loop_.queue};
    assets::BuiltIn builtIn_;
    assets::Scenes scenes_;
    std::unique_ptr<web::ScriptedWebTransport> scripted_;
    std::unique_ptr<RecordingTransport> recording_;
    std::unique_ptr<web::WebModule> web_;
    std::unique_ptr<platform::PlatformRunner> runner_;
    std::optional<view::Layers> layers_;
    view::Quality quality_;
    std::vector<core::Subscription> attachments_;
    std::unique_ptr<ui::UiLayoutAttachment> uiLayout_;
    // Made before the animation module, whose phase work comes after the agents' step.
    std::unique_ptr<nav::NavWorld> nav_;
    std::unique_ptr<anim::AnimationPhase> animation_;
    std::unique_ptr<particles::ParticlePhase> particles_;
    std::unique_ptr<input::InputReader> input_;
    std::unique_ptr<ui::PointerEventsAttachment> pointer_;
    std::unique_ptr<platform::DeviceBridge> bridge_;
    std::unique_ptr<platform::HeadlessClipboard> headlessClipboard_;
    std::unique_ptr<platform::HeadlessBrowser> headlessBrowser_;
    platform::Clipboard* clipboard_ = nullptr;
    platform::Browser* browser_ = nullptr;
    std::unique_ptr<platform::ShareSheet> share_;
    std::unique_ptr<platform::LocalNotifications> notifications_;
    std::unique_ptr<NullRenderDevice> nullDevice_;
    RenderDevice* renderDevice_ = nullptr;
    std::unique_ptr<render::Rendering> rendering_;
    std::unique_ptr<audio::NullDevice> nullAudio_;
    std::unique_ptr<audio::Audio> audio_;
    core::Signal<>::Gate renderPhase_;
    // The frame counter of the last frame phase 13 rendered (before its end raised the counter).
    std::uint64_t renderedFrame_ = ~std::uint64_t{0};
    core::Subscription logListener_;
    std::function<void(const std::string&)> dump_;
    std::function<void(const FrameRecord&)> recordSink_;
    std::vector<BackgroundWork> background_;
    // A lockstep wait that ran out was logged (once per run).
    bool backgroundLate_ = false;

    std::mutex pendingLock_;
    // Set under the lock whenever a line or request is added, so unrecorded frames with nothing to
    // drop take no lock.
    std::atomic<bool> pendingAny_{false};
    std::vector<RecordedLog> pendingLog_;
    std::vector<RecordedRequest> pendingRequests_;
    FrameRecord last_;
    std::vector<FrameRecord> records_;
    std::string failure_;
    // Start ran without a failing hook.
    bool started_ = false;
    bool quit_ = false;
    // Every frame needs AfterFrame (kept or dumped frames, an idle wait); fixed by the options.
    bool afterFrame_ = false;
};

}  // namespace engine::host
