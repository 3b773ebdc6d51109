#include "engine/platform/platform_runner.h"

namespace engine::platform {
namespace {

// The whole comparison and assignment, out of the frame's way; whether anything changed.
[[gnu::noinline]] bool AssignDisplay(DisplayFacts& to, const DisplayFacts& from) {
    if (to == from) return false;
    to = from;
    return true;
}

// `to = from`, without the vector's assignment when neither has cut-outs (a headless frame, and
// most frames of a device); whether anything changed. The bindings name every field, so a new one
// fails to compile here.
bool CopyDisplay(DisplayFacts& to, const DisplayFacts& from) {
    if (!to.cutouts.empty() || !from.cutouts.empty()) return AssignDisplay(to, from);
    const auto& [width, height, safeArea, cutouts, orientation, refreshRate] = from;
    const bool changed = to.width != width || to.height != height || to.safeArea != safeArea ||
                         to.orientation != orientation || to.refreshRate != refreshRate;
    to.width = width;
    to.height = height;
    to.safeArea = safeArea;
    to.orientation = orientation;
    to.refreshRate = refreshRate;
    return changed;
}

}  // namespace

PlatformRunner::PlatformRunner(loop::FrameLoop& loop, PlatformHost& host, Preferences* preferences)
    : loop_(loop), host_(host), preferences_(preferences) {
    loop_.app.launchUrl = host_.LaunchUrl();
    loop_.app.batchMode = host_.BatchMode();
    display_ = host_.Display();
    displayRaise_ = loop_.AttachAsleep(loop::Phase::PlatformEvents, [this] {
        displayRaise_.Sleep();
        displayChanged.Emit(display_);
    });
    if (preferences_ == nullptr) return;
    // Save results are logged by Save itself; a failed one is retried at the next point.
    save_ = loop_.AttachAsleep(loop::Phase::Destroy, [this] {
        if (preferences_->Save()) save_.Sleep();
    });
    preferences_->SetChangeHook([this] { save_.Wake(); });
    if (preferences_->Dirty()) save_.Wake();
    subscriptions_.push_back(loop_.app.paused.Subscribe([this](bool paused) {
        if (paused) preferences_->Save();
    }));
    subscriptions_.push_back(loop_.app.quitting.Subscribe([this] { preferences_->Save(); }));
}

PlatformRunner::~PlatformRunner() {
    if (preferences_ != nullptr) preferences_->SetChangeHook(nullptr);
}

bool PlatformRunner::Step() {
    if (!input_.events.empty() || !rawInput_.empty()) ClearEvents();
    const HostFrame frame = host_.BeginFrame(input_.events, rawInput_);
    input_.realStep = lastRealTime_ < 0 ? 0 : frame.realTime - lastRealTime_;
    input_.step = input_.realStep;
    lastRealTime_ = frame.realTime;
    if (frame.displayVersion != displayVersion_) {
        displayVersion_ = frame.displayVersion;
        if (CopyDisplay(display_, *frame.display)) displayRaise_.Wake();
    }
    if (!rawInput_.empty() && inputHook_) inputHook_();
    return loop_.Step(input_);
}

void PlatformRunner::ClearEvents() {
    input_.events.clear();
    rawInput_.clear();
}

}  // namespace engine::platform
