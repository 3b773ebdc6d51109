#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "engine/audio/audio.h"

namespace engine::window {

// The audio device over SDL: the default output, stereo 32-bit float at 48 kHz (or what the
// driver gives). The main thread fills a ring of a quarter second; SDL's callback thread only
// reads it (silence when it runs dry; frames written to a full ring are dropped). An audio device
// arriving or going away reports configurationChanged(true). Throws WindowError with SDL's text
// when no device opens.
class SdlDevice final : public audio::Device {
public:
    SdlDevice();
    ~SdlDevice() override;
    SdlDevice(const SdlDevice&) = delete;
    SdlDevice& operator=(const SdlDevice&) = delete;

    int Rate() const override { return rate_; }
    void Write(std::span<const float> samples, int frames) override;
    // The device played silence by itself while nothing was written.
    void Idle(std::int64_t) override {}
    std::vector<audio::DeviceEvent> TakeEvents() override;

    // Frames the callback has taken from the ring so far. Any thread.
    std::uint64_t FramesPlayed() const { return played_.load(); }

    // SDL's callback thread: fills `bytes` of `stream` from the ring.
    void Fill(std::uint8_t* stream, int bytes);
    // Any thread: an audio device arrived or went away.
    void DevicesChanged();

private:

    std::uint32_t id_ = 0;
    int rate_ = 48000;
    // The ring in frames (two samples each); `read_` moves on the callback thread only, `write_`
    // on the main thread only.
    std::vector<float> ring_;
    std::atomic<std::uint64_t> read_{0};
    std::atomic<std::uint64_t> write_{0};
    std::atomic<std::uint64_t> played_{0};
    std::mutex eventsLock_;
    std::vector<audio::DeviceEvent> events_;
};

}  // namespace engine::window
