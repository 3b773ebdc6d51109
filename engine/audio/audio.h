#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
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
    // Takes the `frames` frames that went by while nothing played and nothing was written: a device
    // that counts its frames takes them as silence (the default); a live device, which played
    // silence by itself meanwhile, skips them.
    virtual void Idle(std::int64_t frames);
    // The events reported since the last call, in order. Main thread.
    virtual std::vector<DeviceEvent> TakeEvents() = 0;

    // Has `notice` called, on the reporting thread, each time an event is reported (null: none).
    // Any thread.
    void SetEventNotice(std::function<void()> notice);

protected:
    // Calls the event notice; a device calls it after queuing an event. Any thread.
    void NoticeEvent();

private:
    std::mutex noticeLock_;
    std::function<void()> notice_;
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
    void ScriptConfigurationChange(bool deviceWasChanged) {
        events_.push_back({DeviceEvent::Kind::ConfigurationChanged, deviceWasChanged});
        NoticeEvent();
    }
    void ScriptMute(bool muted) {
        events_.push_back({DeviceEvent::Kind::MuteChanged, muted});
        NoticeEvent();
    }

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
// An idle audio costs a frame nothing: the event phase runs only after the device reported an
// event (one reported on another thread waits for the main-thread phase, so it is raised a frame
// later), and the render sleeps while no source plays and no added mixer transitions. A source's
// Play or a mixer's Transition wakes it; its first render gives the device the real time slept as
// Idle frames, then renders the frame's real step, so a counting device's frames follow real time
// up to the last render.
class Audio {
public:
    Audio(loop::FrameLoop& loop, Device& device);
    ~Audio();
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

    // Wakes the render of every audio (a source started playing, a mixer began a transition).
    static void WakeRenders();

private:
    void EventsPhase();
    void RenderPhase();
    // A source plays or an added mixer transitions.
    bool Busy() const;

    loop::FrameLoop& loop_;
    Device& device_;
    std::thread::id mainThread_ = std::this_thread::get_id();
    std::vector<std::shared_ptr<Mixer>> mixers_;
    std::vector<float> block_;
    double carry_ = 0;
    // The real time the device has been given frames up to.
    double accounted_ = 0;
    core::Signal<>::Gate events_;
    core::Signal<>::Gate render_;
    // This audio while it lives, for event notices posted to the main thread that run later.
    std::shared_ptr<Audio*> self_ = std::make_shared<Audio*>(this);
};

}  // namespace engine::audio
