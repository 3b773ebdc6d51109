#include "engine/audio/audio.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/source.h"

namespace engine::audio {

namespace {
// The audios alive now (main thread).
std::vector<Audio*>& Audios() {
    static std::vector<Audio*> audios;
    return audios;
}
}  // namespace

void Device::WriteSilence(int frames) {
    const std::vector<float> silence(static_cast<std::size_t>(frames) * 2, 0.0f);
    Write(silence, frames);
}

void Device::Idle(std::int64_t frames) {
    // In blocks of at most a second, so a long sleep needs no long buffer.
    for (std::int64_t left = frames; left > 0;) {
        const int block = static_cast<int>(std::min<std::int64_t>(left, std::max(1, Rate())));
        WriteSilence(block);
        left -= block;
    }
}

void Device::SetEventNotice(std::function<void()> notice) {
    const std::lock_guard lock(noticeLock_);
    notice_ = std::move(notice);
}

void Device::NoticeEvent() {
    const std::lock_guard lock(noticeLock_);
    if (notice_) notice_();
}

void NullDevice::Write(std::span<const float> samples, int frames) {
    frames_ += frames;
    if (keep_) samples_.insert(samples_.end(), samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(frames) * 2);
}

void NullDevice::WriteSilence(int frames) {
    frames_ += frames;
    if (keep_) samples_.resize(samples_.size() + static_cast<std::size_t>(frames) * 2, 0.0f);
}

std::vector<DeviceEvent> NullDevice::TakeEvents() { return std::exchange(events_, {}); }

Audio::Audio(loop::FrameLoop& loop, Device& device)
    : loop_(loop), device_(device), accounted_(loop.clock.realTimeSinceStart) {
    events_ = loop.AttachAsleep(loop::Phase::PlatformEvents, [this] { EventsPhase(); });
    render_ = loop.AttachAsleep(loop::Phase::Render, [this] { RenderPhase(); });
    Audios().push_back(this);
    device_.SetEventNotice([this, self = std::weak_ptr<Audio*>(self_)] {
        if (std::this_thread::get_id() == mainThread_) {
            events_.Wake();
            return;
        }
        loop_.queue.Post([self] {
            if (const auto audio = self.lock(); audio && *audio != nullptr) (*audio)->events_.Wake();
        });
    });
    // Events scripted before it was made, and sources already playing, are taken up at once.
    events_.Wake();
    render_.Wake();
}

Audio::~Audio() {
    device_.SetEventNotice(nullptr);
    *self_ = nullptr;
    std::erase(Audios(), this);
}

void Audio::WakeRenders() {
    for (Audio* audio : Audios()) audio->render_.Wake();
}

void Audio::AddMixer(std::shared_ptr<Mixer> mixer) {
    if (mixer && std::find(mixers_.begin(), mixers_.end(), mixer) == mixers_.end()) mixers_.push_back(std::move(mixer));
    render_.Wake();
}

void Audio::EventsPhase() {
    // Asleep before taking, so an event reported meanwhile wakes it for the next frame.
    events_.Sleep();
    for (const DeviceEvent& event : device_.TakeEvents()) {
        if (event.kind == DeviceEvent::Kind::ConfigurationChanged)
            configurationChanged.Emit(event.value);
        else
            muteChanged.Emit(event.value);
    }
}

bool Audio::Busy() const {
    for (const auto& entry : Source::All())
        if (entry.item->playing()) return true;
    return std::any_of(mixers_.begin(), mixers_.end(), [](const auto& mixer) { return mixer->Transitioning(); });
}

void Audio::RenderPhase() {
    const loop::FrameClock& clock = loop_.clock;
    for (const auto& mixer : mixers_) mixer->Advance(clock.unscaledDuration);
    const double rate = device_.Rate();
    const double now = clock.realTimeSinceStart;
    // Before this frame's step lies the time no render covered (the render slept through it).
    const double start = std::max(accounted_, now - clock.realDuration);
    carry_ += (start - accounted_) * rate;
    const double idle = std::floor(carry_ + 1e-9);
    carry_ = std::max(0.0, carry_ - idle);
    if (idle > 0) device_.Idle(static_cast<std::int64_t>(idle));
    carry_ += (now - start) * rate;
    const double whole = std::floor(carry_ + 1e-9);
    carry_ = std::max(0.0, carry_ - whole);
    accounted_ = now;
    // A frame longer than a second renders its last second (a stall does not build a backlog).
    Render(static_cast<int>(std::min(whole, rate)));
    if (!Busy()) render_.Sleep();
}

void Audio::Render(int frames) {
    if (frames <= 0) return;
    if (Source::All().empty()) {
        device_.WriteSilence(frames);
        return;
    }
    block_.assign(static_cast<std::size_t>(frames) * 2, 0.0f);
    const int rate = device_.Rate();
    for (const auto& entry : Source::All()) entry.item->MixInto(block_, frames, rate);
    device_.Write(block_, frames);
}

}  // namespace engine::audio
