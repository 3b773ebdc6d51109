#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine::audio {

// A clip or mixer file that cannot be used; the text names the asset.
class AudioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Decoded sound: `frames` frames of `channels` samples each (interleaved, full scale ±1), played
// at `rate` frames per second. Immutable once decoded; shared by the sources that play it.
class Clip {
public:
    // Decodes a RIFF WAVE file of PCM samples (8 or 16 bits, 1 or 2 channels, 8 to 96 kHz, at most
    // 64 MiB of samples). Throws AudioError naming `name` for anything else.
    static std::shared_ptr<Clip> FromWav(std::string_view bytes, std::string name);
    // A clip of the given samples (interleaved); throws AudioError for a channel count outside 1–2,
    // a rate outside 8–96 kHz or a sample count that is not whole frames.
    static std::shared_ptr<Clip> FromSamples(std::string name, int channels, int rate, std::vector<float> samples);

    const std::string& name() const { return name_; }
    std::int64_t frames() const { return frames_; }
    int channels() const { return channels_; }
    int rate() const { return rate_; }
    // Seconds: frames / rate.
    double length() const { return static_cast<double>(frames_) / rate_; }
    const std::vector<float>& Samples() const { return samples_; }

private:
    Clip() = default;
    std::string name_;
    std::int64_t frames_ = 0;
    int channels_ = 1;
    int rate_ = 44100;
    std::vector<float> samples_;
};

}  // namespace engine::audio
