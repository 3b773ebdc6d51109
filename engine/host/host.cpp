#include "engine/host/host.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>

#include <algorithm>
#include <cmath>

#include <boost/json.hpp>

#include "engine/anim/anim_assets.h"
#include "engine/anim/animation_phase.h"
#include "engine/audio/audio_assets.h"
#include "engine/content/content_error.h"
#include "engine/core/enabled_set.h"
#include "engine/math/global_random.h"
#include "engine/render/render_assets.h"
#include "engine/render/sorting_layers.h"
#include "engine/text/fonts.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_content_types.h"
#include "engine/ui/ui_graphic.h"
#include "engine/view/camera.h"

namespace engine::host {

namespace {

// How long a lockstep frame waits for its background work; once one wait ran out, later frames
// wait only briefly (a thread that never reports idle leaves the run slow, not hung).
constexpr auto kLockstepWait = std::chrono::seconds(10);
constexpr auto kLateLockstepWait = std::chrono::milliseconds(2);

// Called twice in the constructor, for the folders and for the device facts, so both are built
// from the same values. An empty packageFolder is left unset here, which keeps the platform's own
// default.
platform::PlatformOptions PlatformOptionsOf(const HostOptions& options) {
    platform::PlatformOptions platform;
    platform.headless = true;
    platform.runFolder = options.runFolder;
    if (!options.packageFolder.empty()) platform.packageFolder = options.packageFolder;
    platform.screenWidth = options.screenWidth;
    platform.screenHeight = options.screenHeight;
    platform.region = options.region;
    return platform;
}

// Copies the object and, by recursion, its whole subtree in child order. Inactive objects are not
// skipped; they are recorded with their own active flag.
RecordedObject RecordObject(const core::SceneObject& object) {
    RecordedObject recorded{object.name, object.ActiveSelf(), object.localPosition, object.localRotation,
                            object.localScale, {}};
    for (const core::SceneObject* child : object.Children()) recorded.children.push_back(RecordObject(*child));
    return recorded;
}

// The UI graphics of the canvases `camera` shows (null: the overlay canvases), canvas by canvas in
// sorting order, then creation order; each canvas's graphics in its draw order.
void ListCanvases(const view::Camera* camera, std::vector<render::UiDrawCall>& out) {
    std::vector<ui::Canvas*> canvases;
    for (const auto& entry : core::EnabledSet<ui::Canvas>::Members()) {
        ui::Canvas* canvas = entry.item;
        // A nested canvas is listed on its own only when it has its own sorting; an inactive or
        // disabled one is left out.
        if (!canvas->ActiveAndEnabled() || (!canvas->IsRoot() && !canvas->ownSorting)) continue;
        // A plain pointer comparison, so a null camera selects exactly the canvases that no camera
        // shows.
        if (canvas->ShownBy() != camera) continue;
        canvases.push_back(canvas);
    }
    if (canvases.empty()) return;
    // std::sort does not keep the order of equal elements, so the creation number settles ties and
    // the order repeats from run to run. Canvases with orders 1, 0, 0 and creation numbers 1, 5, 3
    // come out as numbers 3, 5, 1.
    std::sort(canvases.begin(), canvases.end(), [](const ui::Canvas* a, const ui::Canvas* b) {
        if (a->EffectiveSortingOrder() != b->EffectiveSortingOrder())
            return a->EffectiveSortingOrder() < b->EffectiveSortingOrder();
        return a->CreationNumber() < b->CreationNumber();
    });
    for (ui::Canvas* canvas : canvases) {
        const std::string canvasPath = canvas->Owner().Path();
        // One depth for the whole canvas, taken at its owner's position, so all its draws share
        // it; an overlay canvas gets 0.
        const float depth = camera != nullptr ? camera->WorldToScreen(canvas->Owner().Position()).z : 0;
        for (const ui::UiDrawItem& item : canvas->DrawList()) {
            render::UiDrawCall draw;
            draw.camera = camera;
            draw.canvas = canvasPath;
            draw.object = item.graphic->Owner().Path();
            // An item without vertices keeps the default rect, since there is no first vertex to
            // start the bounds from.
            if (!item.vertices.empty()) {
                // The bounds start at the first vertex and grow over all of them: (10,20), (50,20)
                // and (50,60) give lo (10,20) and hi (50,60), so the rect is {10, 20, 40, 40}.
                math::Vector2 lo{item.vertices.front().position.x, item.vertices.front().position.y}, hi = lo;
                for (const ui::UiVertex& v : item.vertices) {
                    lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
                    hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
                }
                draw.rect = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
            }
            draw.color = item.graphic->color;
            if (const auto* label = dynamic_cast<const ui::TextLabel*>(item.graphic)) {
                draw.text = label->text();
                // A label's item counts as glyphs only when it draws with the shared atlas
                // texture; one drawn with another texture keeps the text but not the mark.
                draw.glyphs = item.texture == &ui::TextLabel::AtlasTexture();
            }
            draw.vertices.reserve(item.vertices.size());
            for (const ui::UiVertex& v : item.vertices) draw.vertices.push_back({v.position, v.color, v.uv0});
            draw.triangles = item.triangles;
            if (item.clipped) {
                // The clip from the canvas's plane to pixels of what the canvas draws into.
                const math::Matrix4x4& toWorld = canvas->Owner().LocalToWorld();
                const math::Rect r = item.clipRect;
                // Inverted infinities let the first corner set both bounds, whatever its sign.
                math::Vector2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
                // All four corners are mapped because a rotated canvas can have its extremes at
                // any of them. A 2 by 2 clip at the origin turned by 45 degrees puts min and max
                // both at x = 0; the other two corners, at about -1.41 and 1.41, give the real
                // width of 2.83. The result is the upright box around the turned clip.
                for (const math::Vector2 corner : {r.min(), r.max(), math::Vector2{r.x, r.y + r.height}, math::Vector2{r.x + r.width, r.y}}) {
                    const math::Vector3 world = toWorld.MapPoint({corner.x, corner.y, 0});
                    // Without a camera the world coordinates are taken as pixels directly.
                    const math::Vector3 p = camera != nullptr ? camera->WorldToScreen(world) : world;
                    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
                    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
                }
                draw.clip = math::Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
            }
            // The draw holds pointers to the material, texture and camera and owns none of them,
            // so it must not be used after they are gone.
            draw.material = &item.graphic->DrawnMaterial();
            draw.texture = item.texture;
            draw.layer = item.graphic->Owner().Layer();
            draw.sortingOrder = canvas->EffectiveSortingOrder();
            draw.depth = depth;
            out.push_back(std::move(draw));
        }
    }
}

}  // namespace

// Records each request's method and address for the frame record, then hands it on.
class Host::RecordingTransport final : public web::WebTransport {
public:
    // Keeps references to both, so the host and the inner transport must outlive this object.
    RecordingTransport(Host& host, web::WebTransport& inner) : host_(host), inner_(inner) {}

    Id Start(web::WebTransportRequest request, std::shared_ptr<web::WebBodySource> body,
             std::shared_ptr<web::WebAnswerSink> answer, Done done) override {
        {
            const std::lock_guard guard(host_.pendingLock_);
            // Copies the method and address before the request is moved on below. The lock's scope
            // ends before the inner transport starts, so a transport that logs while starting can
            // enter the log listener, which takes the same lock.
            host_.pendingRequests_.push_back({request.method, request.url});
            host_.pendingAny_.store(true, std::memory_order_release);
        }
        return inner_.Start(std::move(request), std::move(body), std::move(answer), std::move(done));
    }
    void Cancel(Id id) override { inner_.Cancel(id); }

private:
    Host& host_;
    web::WebTransport& inner_;
};

// The initializers rely on the order in which the header declares the members: options_ comes
// first because folders_ is built from it, and the loop and the store exist before the scenes that
// use them.
Host::Host(HostOptions options, web::WebTransport* transport)
    : options_(std::move(options)),
      folders_(PlatformOptionsOf(options_), "tamrows"),
      builtIn_(store_, folders_.Package()),
      scenes_(loop_, store_, builtIn_) {
    // May be called on any thread that logs, hence the lock. It is installed before the rest of
    // the setup, so lines logged during construction reach the first record, or are dropped with
    // the first unrecorded frame.
    logListener_ = core::Log::Listen([this](core::LogType type, const std::string& text, const std::string&) {
        const std::lock_guard guard(pendingLock_);
        pendingLog_.push_back({type, text});
        pendingAny_.store(true, std::memory_order_release);
    });
    math::GlobalRandom::Seed(options_.seed);
    platform_.frameSeconds = options_.step;
    platform_.SetDisplay(platform::HeadlessPlatform::PlainDisplay(options_.screenWidth, options_.screenHeight));
    preferences_ = std::make_unique<platform::Preferences>(folders_.Persistent());
    device_ = platform::DeviceInfo::Headless(PlatformOptionsOf(options_), folders_);
    // The recording wrapper goes round whichever transport is chosen, so scripted and given
    // transports are recorded alike.
    if (transport == nullptr) {
        scripted_ = std::make_unique<web::ScriptedWebTransport>(loop_);
        transport = scripted_.get();
    }
    recording_ = std::make_unique<RecordingTransport>(*this, *transport);
    web_ = std::make_unique<web::WebModule>(loop_, *recording_);
    text::RegisterTextTypes(types_);
    // The source captures this host and loads from its built-in archive. The name is set on a new
    // Font built from the loaded one, so the stored asset keeps its own; a font that is not found
    // gives null.
    text::Fonts::SetSource([this](std::string_view name) -> std::shared_ptr<const text::Font> {
        const auto handle = builtIn_.Load<text::Font>("Fonts/" + std::string(name) + ".ttf");
        if (!handle) return nullptr;
        auto font = std::make_shared<text::Font>(*handle);
        font->SetName(std::string(name));
        return font;
    });
    if (options_.bootScene) {
        const std::string archive = folders_.Package() + "/" + std::string(assets::BuiltIn::kArchiveName);
        const auto& build = builtIn_.BuildScenes();
        // An archive that could not be read and one that lists no scene both end here; the
        // archive's own problem text is preferred when there is one.
        if (build.empty()) {
            const auto& problem = builtIn_.Problem();
            throw HostError("[Host] No boot scene: " + (problem ? *problem : archive + " lists no scene"));
        }
        if (!builtIn_.HasScene(build.front()))
            throw HostError("[Host] The boot scene " + build.front() + " is not in " + archive);
        scenes_.UseBootScene();
    }
    runner_ = std::make_unique<platform::PlatformRunner>(
        loop_, options_.platform != nullptr ? *options_.platform : platform_, preferences_.get());
    // The cameras keep a pointer into the runner, which the destructor takes back.
    view::Cameras::UseDisplay(&runner_->Display());
    uiLayout_ = std::make_unique<ui::UiLayoutAttachment>(loop_);
    input_ = std::make_unique<input::InputReader>(loop_, *runner_);
    // Built on the input reader's state, so the reader has to be made first and, in the
    // destructor, reset last.
    pointer_ = std::make_unique<ui::PointerEventsAttachment>(loop_, input_->State());
    render::RegisterAssetKinds(types_);
    render::RegisterComponentTypes(types_);
    anim::RegisterAssetKinds(types_);
    anim::RegisterComponentTypes(types_);
    nav_ = std::make_unique<nav::NavWorld>(loop_);
    animation_ = std::make_unique<anim::AnimationPhase>(loop_, types_);
    // Attached after the animation, so particles follow this frame's poses.
    particles_ = std::make_unique<particles::ParticlePhase>(loop_);
    audio::RegisterAssetKinds(types_);
    audio::RegisterComponentTypes(types_);
    ui::RegisterComponentTypes(types_);
    if (options_.audioDevice == nullptr) nullAudio_ = std::make_unique<audio::NullDevice>(48000, false);
    audio_ = std::make_unique<audio::Audio>(loop_, options_.audioDevice != nullptr ? *options_.audioDevice : *nullAudio_);
    // Null builds the default bridge, so Bridge() has something to return from here on.
    SetBridge(nullptr);
    if (options_.clipboard == nullptr) headlessClipboard_ = std::make_unique<platform::HeadlessClipboard>();
    clipboard_ = options_.clipboard != nullptr ? options_.clipboard : headlessClipboard_.get();
    if (options_.browser == nullptr) headlessBrowser_ = std::make_unique<platform::HeadlessBrowser>();
    browser_ = options_.browser != nullptr ? options_.browser : headlessBrowser_.get();
    // The share sheet is bound to the clipboard chosen just above, so that choice has to come
    // first.
    share_ = std::make_unique<platform::ShareSheet>(*clipboard_);
    notifications_ = std::make_unique<platform::LocalNotifications>([this] { return loop_.clock.realTimeSinceStart; });
    if (options_.device == nullptr) nullDevice_ = std::make_unique<NullRenderDevice>();
    renderDevice_ = options_.device != nullptr ? options_.device : nullDevice_.get();
    // A device that reports an empty name leaves the headless device facts as they are.
    if (std::string name = renderDevice_->GraphicsDeviceName(); !name.empty()) device_.graphicsDeviceName = std::move(name);
    rendering_ = std::make_unique<render::Rendering>(*renderDevice_);
    rendering_->SetUiSource(&ListCanvases);
    // Asleep while there is nothing to draw: an enabled camera or canvas or an immediate draw wakes it.
    renderPhase_ = loop_.AttachAsleep(loop::Phase::Render, [this] {
        // Stamped before the frame's end raises the counter, and compared in Record. Rendering in
        // frame 7 stores 7; the record then sees counter 8, and 7 + 1 matches. If rendering then
        // sleeps until counter 10, 8 does not match and no draws are taken.
        renderedFrame_ = loop_.clock.frameCounter;
        if (!rendering_->RenderFrame(view::Cameras::Enabled())) renderPhase_.Sleep();
    });
    rendering_->SetWake([this] { renderPhase_.Wake(); });
    // The phase was attached asleep, so this wake makes the first frame try to render; after that
    // it sleeps whenever RenderFrame reports nothing drawn.
    renderPhase_.Wake();
    dump_ = [](const std::string& json) { std::cout << json << "\n" << std::flush; };
    // Any of these needs work after every frame. A dump frame counts too, because the frame number
    // has to be compared each time.
    afterFrame_ = options_.keepRecords || options_.dumpFrame.has_value() || options_.idleWaitMicroseconds != 0 ||
                  options_.lockstep;
    if (options_.lockstep) {
        // The queue and the store are held together: the store's threads wait for the frame's end,
        // and posts from other threads stay out of the running frame. RunBackground releases both.
        loop_.queue.HoldOtherThreads(true);
        store_.HoldBackground(true);
    }
}

Host::~Host() {
    // The threads work freely again (what they hold may still finish into the queue).
    if (options_.lockstep) {
        store_.HoldBackground(false);
        loop_.queue.HoldOtherThreads(false);
    }
    // The listener may run on other threads until it is removed; it uses the members below.
    logListener_ = {};
    // The attached functions go first, while the modules they may use still exist.
    attachments_.clear();
    uiLayout_.reset();
    pointer_.reset();
    input_.reset();
    // The phase callback uses rendering_, so it is detached before the rendering is destroyed.
    renderPhase_ = {};
    rendering_.reset();
    // Cleared only if it still points at this host's display, so a display set by someone else
    // since then stays.
    if (view::Cameras::Display() == &runner_->Display()) view::Cameras::UseDisplay(nullptr);
    // The font source reads through this host's built-in archive, so the clear runs while that
    // archive still exists.
    text::Fonts::Clear();
}

void Host::SetBridge(std::unique_ptr<platform::DeviceBridge> bridge) {
    // The new bridge is complete before the assignment destroys the old one. References obtained
    // earlier from Bridge() end here.
    bridge_ = bridge != nullptr ? std::move(bridge) : std::make_unique<platform::DeviceBridge>(loop_.queue, table_);
}

void Host::ReadProjectSettings() {
    // Filled before anything can fail, because a set layers_ also marks the settings as read.
    // Without it, a package with no project entry would be searched again on every call to Layers
    // or Quality.
    layers_.emplace();
    try {
        const auto archive = builtIn_.Archive();
        const auto project = archive ? archive->ReadAsset(assets::BuiltIn::kProjectName) : std::nullopt;
        if (!project) return;
        const std::string file = std::string(assets::BuiltIn::kArchiveName) + ": " + std::string(assets::BuiltIn::kProjectName);
        layers_ = view::Layers::Read(*project, file);
        quality_ = view::Quality::Read(*project, file);
        // Each of these falls back on its own default, keeping the settings read before it.
        try {
            // Only a ContentError is handled here, so bad sorting layers do not stop the pipeline
            // from being read; any other exception goes to the outer handler.
            render::SortingLayers::Use(render::SortingLayers::Read(*project, file));
        } catch (const content::ContentError& error) {
            core::Log::Error(std::string("[Host] ") + error.what());
        }
        try {
            UsePipelineOf(*project, file);
        } catch (const content::ContentError& error) {
            core::Log::Error(std::string("[Host] ") + error.what());
        }
    } catch (const std::exception& error) {
        // A damaged entry (BundleError) or malformed settings (ContentError).
        core::Log::Error(std::string("[Host] ") + error.what());
        // Resets everything the outer block may have half set. If the layers read well but the
        // quality levels throw, the layers go back to defaults too, so the two never come from a
        // partly read file.
        layers_.emplace();
        quality_ = view::Quality();
        render::SortingLayers::Use({});
    }
}

void Host::UsePipelineOf(std::string_view projectJson, const std::string& file) {
    boost::system::error_code error;
    const boost::json::value root = boost::json::parse(projectJson, error);
    // Text that does not parse, a root that is not an object and a missing key all give null, and
    // the current pipeline stays. Only a key that is present but unusable throws.
    const boost::json::value* name = !error && root.is_object() ? root.as_object().if_contains("pipeline") : nullptr;
    if (name == nullptr) return;
    if (!name->is_string()) throw content::ContentError(file + ": pipeline: must be the name of registered pipeline settings");
    std::unique_ptr<render::PipelineSettings> settings = render::PipelineSettings::Create(name->as_string());
    if (settings == nullptr) {
        throw content::ContentError(file + ": pipeline: no pipeline settings are registered as " +
                                    std::string(name->as_string()) + "; the default pipeline draws");
    }
    rendering_->UseSettings(std::move(settings));
}

const view::Layers& Host::Layers() {
    if (!layers_) ReadProjectSettings();
    return *layers_;
}

view::Quality& Host::Quality() {
    // Tests layers_ rather than quality_ because one read fills both.
    if (!layers_) ReadProjectSettings();
    return quality_;
}

void Host::Attach(loop::Phase phase, std::function<void()> fn) { attachments_.push_back(loop_.Attach(phase, std::move(fn))); }

// Wraps a hook so that its exception becomes text in failure_ instead of passing through the
// loop's start. StartOnce turns that text into a HostError once the loop has returned. Only
// exceptions derived from std::exception are caught.
std::function<void()> Host::Guarded(std::string name, std::function<void()> fn) {
    return [this, name = std::move(name), fn = std::move(fn)] {
        // A failed hook ends the start: what follows it would run on half-made state.
        if (!failure_.empty()) return;
        try {
            fn();
        } catch (const std::exception& error) {
            const std::string text = "[Host] start hook " + name + ": " + error.what();
            core::Log::Write(core::LogType::Exception, text);
            failure_ = text;
        }
    };
}

void Host::BeforeFirstScene(std::string name, std::function<void()> fn) {
    loop_.startHooks.BeforeFirstScene(Guarded(std::move(name), std::move(fn)));
}

void Host::AfterFirstScene(std::string name, std::function<void()> fn) {
    loop_.startHooks.AfterFirstScene(Guarded(std::move(name), std::move(fn)));
}

// Started is set last, so after a failed hook the host still counts as not started and a further
// step comes back here; hooks that run again return at once because failure_ is set.
void Host::StartOnce() {
    if (started_) return;
    // The sorting layers and the pipeline come from "project.json" before the first frame (a package
    // without the built-in archive keeps the defaults, and its warning waits for a reader).
    if (!layers_ && std::filesystem::exists(folders_.Package() + "/" + std::string(assets::BuiltIn::kArchiveName)))
        ReadProjectSettings();
    loop_.Start();
    if (!failure_.empty()) throw HostError(failure_);
    started_ = true;
}

bool Host::StepOne() {
    if (!started_) StartOnce();
    if (quit_) return false;
    // The frame in which the application quits still passes through AfterFrame below, so it is
    // recorded like the others; later calls return false without running a frame.
    quit_ = !runner_->Step();
    // One test for the frames that need nothing more: neither kept, dumped nor waited on, and
    // no line or request came in.
    if (afterFrame_ || pendingAny_.load(std::memory_order_relaxed)) AfterFrame();
    return !quit_;
}

// Removing the sink leaves afterFrame_ set: frames still pass through AfterFrame, which then finds
// nothing to record for a sink.
void Host::SetRecordSink(std::function<void(const FrameRecord&)> sink) {
    recordSink_ = std::move(sink);
    if (recordSink_) afterFrame_ = true;
}

void Host::AddBackground(BackgroundWork work) {
    if (options_.lockstep) background_.push_back(std::move(work));
}

// The record is taken before background work is released, so in lockstep what that work logs falls
// into the next frame's record.
void Host::AfterFrame() {
    // The counter has already been raised here, so a dumpFrame of 3 matches the frame after which
    // the counter reads 3.
    const bool dumped = options_.dumpFrame && *options_.dumpFrame == loop_.clock.frameCounter && dump_;
    if (options_.keepRecords || dumped || recordSink_) {
        last_ = Record();
        if (dumped) dump_(last_.ToJson());
        if (recordSink_) recordSink_(last_);
        // The cheap load avoids an atomic write when nothing came in. The flag is lowered before
        // the lists are cleared: a line added in between is dropped with the rest and merely
        // leaves the flag raised for one more pass. Clearing first could lower the flag over a
        // line that is still in the list.
        if (options_.keepRecords) records_.push_back(last_);
    } else if (pendingAny_.load(std::memory_order_relaxed) && pendingAny_.exchange(false, std::memory_order_acq_rel)) {
        // Unrecorded frames drop their lines and requests, so nothing builds up.
        const std::lock_guard guard(pendingLock_);
        pendingLog_.clear();
        pendingRequests_.clear();
    }
    if (options_.lockstep) RunBackground();
    if (options_.idleWaitMicroseconds != 0) WaitForPost();
}

// Releases the held work, polls until it is done, then lets its posts into the queue.
// SettleAfterQuit calls it without lockstep as well; background_ is empty then, and the wait
// covers just the store.
void Host::RunBackground() {
    store_.ReleaseBackground();
    for (const BackgroundWork& work : background_) {
        if (work.start) work.start();
    }
    // A source without an idle function counts as finished. The store is asked first, and the
    // others are not asked while it is busy.
    const auto idle = [this] {
        if (!store_.BackgroundIdle()) return false;
        return std::all_of(background_.begin(), background_.end(), [](const BackgroundWork& work) { return !work.idle || work.idle(); });
    };
    // A thread that never finishes (a hung server) must not hang the run: after the wait the frame
    // goes on, out of lockstep, and says so once.
    const auto until = std::chrono::steady_clock::now() + (backgroundLate_ ? std::chrono::steady_clock::duration(kLateLockstepWait)
                                                                           : std::chrono::steady_clock::duration(kLockstepWait));
    while (!idle()) {
        // Tested after idle(), so work that finished right at the deadline is not reported as
        // late.
        if (std::chrono::steady_clock::now() >= until) {
            if (!backgroundLate_) core::Log::Warning("[Host] Lockstep: background work still runs after the frame's wait");
            // Stays set for the host's life, so one stuck thread costs a single wait of 10 s and
            // then about 2 ms a frame.
            backgroundLate_ = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
    // Runs after a timeout too, so the posts that did arrive are delivered.
    loop_.queue.ReleaseHeld();
}

void Host::WaitForPost() const {
    if (options_.idleWaitMicroseconds == 0 || quit_) return;
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(options_.idleWaitMicroseconds);
    // Polls every 50 microseconds and stops at the first pending post, which is left in the queue
    // for the next frame to handle.
    while (loop_.queue.Pending() == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::microseconds(50));
}

// Only a HostError becomes the result's failure; other exceptions pass to the caller. A failed
// start throws before the count goes up, so it reports 0 frames. With a limit of 3 and no quit,
// three frames run and quit stays false.
RunResult Host::Run() {
    RunResult result;
    try {
        while (options_.frameLimit == 0 || result.frames < options_.frameLimit) {
            const bool goesOn = StepOne();
            ++result.frames;
            if (!goesOn) break;
        }
    } catch (const HostError& error) {
        result.failure = error.what();
    }
    result.quit = quit_;
    if (quit_) SettleAfterQuit();
    return result;
}

void Host::SettleAfterQuit() {
    // Bounded: a delivery may start further work, and a thread that never finishes must not hang
    // the end of the run (each round's wait is bounded too).
    constexpr int kRounds = 16;
    // With a thread that never goes idle, the first wait takes up to 10 s and the other fifteen 2
    // ms each, so the waits add up to about 10.03 s at most.
    for (int round = 0; round < kRounds; ++round) {
        RunBackground();
        if (loop_.queue.Pending() == 0) return;
        // Runs the deliveries on this thread. They may hand out new work, which is why another
        // round follows.
        loop_.queue.Drain();
    }
}

bool Host::StepFrames(std::uint64_t frames) {
    // Each frame that ran reported whether the application goes on, so the last one's answer is
    // the result (with none run, whether it has not quit).
    for (; frames != 0; --frames) {
        if (!StepOne()) return false;
    }
    return !quit_;
}

// The condition is tested once more than frames are run: with maxFrames 3 it is tested before each
// of the three frames and again after the last. With 0 it is tested once and no frame runs.
void Host::RunUntil(const std::function<bool()>& condition, std::uint64_t maxFrames, std::string_view name) {
    for (std::uint64_t ran = 0;; ++ran) {
        if (condition()) return;
        if (ran == maxFrames || quit_) {
            throw HostError("[Host] RunUntil: " + std::string(name) + " did not hold within " + std::to_string(maxFrames) +
                            " frames (frame " + std::to_string(Frame()) + (quit_ ? ", the application quit)" : ")"));
        }
        StepOne();
    }
}

FrameRecord Host::Record() {
    FrameRecord record;
    record.frame = loop_.clock.frameCounter;
    record.time = loop_.clock.frameTimeDouble;
    record.unscaledTime = loop_.clock.unscaledTime;
    record.frameDuration = loop_.clock.frameDuration;
    record.realTime = loop_.clock.realTimeSinceStart;
    const auto loaded = scenes_.Loaded();
    for (const core::SceneHandle handle : table_.Scenes()) {
        RecordedScene scene;
        if (handle.id == core::ObjectTable::DefaultScene().id) {
            scene.name = "(default)";
        } else if (handle.id == core::ObjectTable::KeptScene().id) {
            scene.name = "(kept)";
        } else {
            // A scene in the table that the loader does not list keeps this numbered name and an
            // empty path.
            scene.name = "(scene " + std::to_string(handle.id) + ")";
            for (const auto& info : loaded) {
                if (info->handle().id != handle.id) continue;
                scene.name = info->name();
                scene.path = info->path();
            }
        }
        for (const core::SceneObject* root : table_.Roots(handle)) scene.roots.push_back(RecordObject(*root));
        record.scenes.push_back(std::move(scene));
    }
    // Taken after the object walk, so threads that log are not held up while a large tree is
    // copied.
    const std::lock_guard guard(pendingLock_);
    // The exchange leaves the list empty, so a line lands in one record only. pendingAny_ stays
    // raised, which at worst sends a later unrecorded frame through AfterFrame once to clear empty
    // lists.
    record.log = std::exchange(pendingLog_, {});
    record.requests = std::exchange(pendingRequests_, {});
    // A frame whose rendering slept drew nothing.
    if (renderedFrame_ + 1 == record.frame) renderDevice_->TakeFrame(record);
    return record;
}

}  // namespace engine::host
