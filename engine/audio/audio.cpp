#include "engine/audio/audio.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/source.h"

namespace engine::audio {

void Device::WriteSilence(int frames) {
    const std::vector<float> silence(static_cast<std::size_t>(frames) * 2, 0.0f);
    Write(silence, frames);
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
    : loop_(loop), device_(device), lastReal_(loop.clock.realTimeSinceStart), lastUnscaled_(loop.clock.unscaledTime) {
    events_ = loop.Attach(loop::Phase::PlatformEvents, [this] {
        for (const DeviceEvent& event : device_.TakeEvents()) {
            if (event.kind == DeviceEvent::Kind::ConfigurationChanged)
                configurationChanged.Emit(event.value);
            else
                muteChanged.Emit(event.value);
        }
    });
    render_ = loop.Attach(loop::Phase::Render, [this] { RenderPhase(); });
}

void Audio::AddMixer(std::shared_ptr<Mixer> mixer) {
    if (mixer && std::find(mixers_.begin(), mixers_.end(), mixer) == mixers_.end()) mixers_.push_back(std::move(mixer));
}

void Audio::RenderPhase() {
    const loop::FrameClock& clock = loop_.clock;
    const double unscaled = std::max(0.0, static_cast<double>(clock.unscaledTime) - lastUnscaled_);
    const double real = std::max(0.0, clock.realTimeSinceStart - lastReal_);
    lastUnscaled_ = clock.unscaledTime;
    lastReal_ = clock.realTimeSinceStart;
    for (const auto& mixer : mixers_) mixer->Advance(unscaled);
    carry_ += real * device_.Rate();
    const double whole = std::floor(carry_ + 1e-9);
    carry_ = std::max(0.0, carry_ - whole);
    // A frame longer than a second renders its last second (a stall does not build a backlog).
    Render(static_cast<int>(std::min<double>(whole, device_.Rate())));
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
