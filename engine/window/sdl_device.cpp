/*
 * Plays stereo float audio through SDL by way of a ring shared by two threads. Write adds frames
 * and Fill, reached from SDL's callback, takes them; each moves its own counter and only reads the
 * other's, so the ring needs no lock. The counters just grow, and a frame's slot is its count
 * modulo the capacity. Device events go through a separate, locked list.
 */
#include "engine/window/sdl_device.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include <SDL.h>

#include "engine/window/window_platform.h"

namespace engine::window {
namespace {

void Callback(void* self, std::uint8_t* stream, int bytes) { static_cast<SdlDevice*>(self)->Fill(stream, bytes); }

int Watch(void* self, SDL_Event* event) {
    if (event->type == SDL_AUDIODEVICEADDED || event->type == SDL_AUDIODEVICEREMOVED) static_cast<SdlDevice*>(self)->DevicesChanged();
    return 1;
}

}  // namespace

SdlDevice::SdlDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) throw WindowError(std::string("no audio: ") + SDL_GetError());
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Only the rate may differ from what was asked; SDL converts the rest, so Fill can count on
    // stereo floats.
    id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id_ == 0) {
        // The text is copied before the subsystem shuts down, which happens here because a
        // throwing constructor runs no destructor.
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw WindowError("no audio device: " + why);
    }
    rate_ = have.freq;
    // At 48000 Hz this is 12000 frames, or 24000 floats. It must be sized before the device is
    // unpaused, as Fill takes slots modulo its capacity.
    ring_.assign(static_cast<std::size_t>(std::max(1, rate_ / 4)) * 2, 0.0f);
    SDL_AddEventWatch(&Watch, this);
    SDL_PauseAudioDevice(id_, 0);
}

SdlDevice::~SdlDevice() {
    SDL_DelEventWatch(&Watch, this);
    SDL_CloseAudioDevice(id_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlDevice::Write(std::span<const float> samples, int frames) {
    const std::uint64_t capacity = ring_.size() / 2;
    const std::uint64_t write = write_.load(std::memory_order_relaxed);
    // With capacity 12000, write 13000 and read 2000, 11000 frames are unread and 1000 fit,
    // starting at slot 13000 % 12000 = 1000.
    const std::uint64_t room = capacity - (write - read_.load(std::memory_order_acquire));
    const auto count = std::min<std::uint64_t>(room, static_cast<std::uint64_t>(std::max(0, frames)));
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::size_t at = static_cast<std::size_t>((write + i) % capacity) * 2;
        ring_[at] = samples[static_cast<std::size_t>(i) * 2];
        ring_[at + 1] = samples[static_cast<std::size_t>(i) * 2 + 1];
    }
    // Released after the samples are stored, so Fill, which acquires write_, never sees a count
    // ahead of its data.
    write_.store(write + count, std::memory_order_release);
}

void SdlDevice::Fill(std::uint8_t* stream, int bytes) {
    SdlDevice& device = *this;
    const std::uint64_t capacity = device.ring_.size() / 2;
    const std::uint64_t wanted = static_cast<std::uint64_t>(bytes) / (2 * sizeof(float));
    const std::uint64_t read = device.read_.load(std::memory_order_relaxed);
    const std::uint64_t count = std::min(wanted, device.write_.load(std::memory_order_acquire) - read);
    auto* out = reinterpret_cast<float*>(stream);
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::size_t at = static_cast<std::size_t>((read + i) % capacity) * 2;
        out[i * 2] = device.ring_[at];
        out[i * 2 + 1] = device.ring_[at + 1];
    }
    std::memset(out + count * 2, 0, static_cast<std::size_t>(wanted - count) * 2 * sizeof(float));
    device.read_.store(read + count, std::memory_order_release);
    // Counts ring frames only, not the silence that pads a short buffer.
    device.played_.fetch_add(count);
}

void SdlDevice::DevicesChanged() {
    {
        const std::lock_guard lock(eventsLock_);
        events_.push_back({audio::DeviceEvent::Kind::ConfigurationChanged, true});
    }
    NoticeEvent();
}

std::vector<audio::DeviceEvent> SdlDevice::TakeEvents() {
    const std::lock_guard lock(eventsLock_);
    return std::exchange(events_, {});
}

}  // namespace engine::window
