#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/core/signal.h"
#include "engine/core/subscription.h"
#include "engine/loop/frame_loop.h"

namespace engine::audio {

// Something a device reported since the last frame.
struct DeviceEvent {
    enum class Kind { ConfigurationChanged, MuteChanged };
    Kind kind;
    // Whether the device itself changed (ConfigurationChanged), or the new mute state (MuteChanged).
    bool value = false;
};

// Where rendered sound goes: stereo at Rate() frames per second.
class Device {
public:
    virtual ~Device() = default;
    virtual int Rate() const = 0;
    // Takes `frames` interleaved stereo frames (2 × frames samples).
    virtual void Write(std::span<const float> samples, int frames) = 0;
    // Takes `frames` silent frames (nothing plays).
    virtual void WriteSilence(int frames);
    // The events reported since the last call, in order. Main thread.
    virtual std::vector<DeviceEvent> TakeEvents() = 0;
};

// The headless device: keeps every sample written (or, without `keepSamples`, only counts the
// frames, so a long run holds no sound), and reports the events scripted on it.
class NullDevice final : public Device {
public:
    explicit NullDevice(int rate = 48000, bool keepSamples = true) : rate_(rate), keep_(keepSamples) {}
    int Rate() const override { return rate_; }
    void Write(std::span<const float> samples, int frames) override;
    void WriteSilence(int frames) override;
    std::vector<DeviceEvent> TakeEvents() override;

    // Reports a device change (arrival or removal) or a mute change at the next frame.
    void ScriptConfigurationChange(bool deviceWasChanged) { events_.push_back({DeviceEvent::Kind::ConfigurationChanged, deviceWasChanged}); }
    void ScriptMute(bool muted) { events_.push_back({DeviceEvent::Kind::MuteChanged, muted}); }

    // Every sample kept so far (interleaved stereo), and how many frames were written.
    const std::vector<float>& Samples() const { return samples_; }
    std::int64_t Frames() const { return frames_; }
    void Clear() {
        samples_.clear();
        frames_ = 0;
    }

private:
    int rate_;
    bool keep_;
    std::int64_t frames_ = 0;
    std::vector<float> samples_;
    std::vector<DeviceEvent> events_;
};

// The sound of the process: raises the device's events in phase 2 and, in phase 13, advances the
// mixers' transitions by the frame's unscaled step and renders the frame's real step of every
// playing source into the device (whole frames; the remainder carries over). Rendering happens on
// the main thread. `loop` and `device` must outlive it.
class Audio {
public:
    Audio(loop::FrameLoop& loop, Device& device);
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Raised in phase 2: the audio configuration changed (with whether the device did), the
    // device's mute state changed (with the new state).
    core::Signal<bool> configurationChanged;
    core::Signal<bool> muteChanged;

    // Adds a mixer whose transitions advance each frame (sources are heard through their mixer's
    // groups whether or not it was added; only its transitions need the adding).
    void AddMixer(std::shared_ptr<Mixer> mixer);
    // Renders `frames` frames of the playing sources into the device now.
    void Render(int frames);
    Device& device() const { return device_; }

private:
    void RenderPhase();

    loop::FrameLoop& loop_;
    Device& device_;
    std::vector<std::shared_ptr<Mixer>> mixers_;
    std::vector<float> block_;
    double carry_ = 0;
    // The clocks at the last render (or when made).
    double lastReal_ = 0;
    float lastUnscaled_ = 0;
    core::Subscription events_;
    core::Subscription render_;
};

}  // namespace engine::audio
