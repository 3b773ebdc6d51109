/*
 * Turns PCM WAV bytes or ready samples into a Clip of interleaved floats. FromWav walks the
 * chunks, checks the format before it accepts any data, converts the samples and hands them to
 * FromSamples, which builds the clip. Refusals go through Refuse, which throws an AudioError with
 * the clip's name.
 */
#include "engine/audio/clip.h"

#include <algorithm>

namespace engine::audio {
namespace {

constexpr int kLowestRate = 8000;
constexpr int kHighestRate = 96000;
// Limits the bytes in the file. As floats, 16-bit samples take twice that room and 8-bit ones four
// times, up to 256 MiB.
constexpr std::uint64_t kMostSampleBytes = 64ull << 20;

// Little-endian; the caller makes sure four bytes lie at `at`. The top byte is cast first, as
// shifting it as an int could reach the sign bit.
std::uint32_t U32(std::string_view bytes, std::size_t at) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}
std::uint16_t U16(std::string_view bytes, std::size_t at) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

[[noreturn]] void Refuse(const std::string& name, const std::string& why) {
    throw AudioError("audio clip \"" + name + "\": " + why);
}

void CheckShape(const std::string& name, int channels, int rate) {
    if (channels < 1 || channels > 2) Refuse(name, std::to_string(channels) + " channels (1 or 2 are played)");
    if (rate < kLowestRate || rate > kHighestRate) Refuse(name, "a rate of " + std::to_string(rate) + " Hz (8000 to 96000 are played)");
}

}  // namespace

std::shared_ptr<Clip> Clip::FromSamples(std::string name, int channels, int rate, std::vector<float> samples) {
    // Comes before the modulus below, which would divide by zero for 0 channels.
    CheckShape(name, channels, rate);
    if (samples.size() % static_cast<std::size_t>(channels) != 0) Refuse(name, "the samples are not whole frames");
    // The constructor is private, so std::make_shared cannot reach it.
    std::shared_ptr<Clip> clip(new Clip());
    clip->name_ = std::move(name);
    clip->channels_ = channels;
    clip->rate_ = rate;
    clip->frames_ = static_cast<std::int64_t>(samples.size() / static_cast<std::size_t>(channels));
    clip->samples_ = std::move(samples);
    return clip;
}

std::shared_ptr<Clip> Clip::FromWav(std::string_view bytes, std::string name) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") Refuse(name, "not a RIFF WAVE file");
    // The chunks after the form type; a RIFF size shorter than the file only trims the end.
    const std::uint64_t riffEnd = std::min<std::uint64_t>(bytes.size(), 8ull + U32(bytes, 4));
    bool haveFormat = false;
    int channels = 0, rate = 0, bits = 0;
    std::string_view data;
    bool haveData = false;
    std::uint64_t at = 12;
    while (at + 8 <= riffEnd) {
        const std::string_view id = bytes.substr(at, 4);
        const std::uint64_t size = U32(bytes, at + 4);
        const std::uint64_t body = at + 8;
        // The sums are 64-bit and cannot wrap. Passing this check keeps the reads of the chunk's
        // body in bounds.
        if (body + size > riffEnd) Refuse(name, "chunk \"" + std::string(id) + "\" runs past the end of the file");
        if (id == "fmt ") {
            if (size < 16) Refuse(name, "a format chunk of " + std::to_string(size) + " bytes");
            const std::uint16_t format = U16(bytes, body);
            // 0xFFFE (extensible) is played when its sub-format is PCM.
            bool pcm = format == 1;
            if (format == 0xFFFE && size >= 40) pcm = U16(bytes, body + 24) == 1;
            if (!pcm) Refuse(name, "format " + std::to_string(format) + " (only PCM is played)");
            channels = U16(bytes, body + 2);
            // Clamped so the value stays positive as an int; CheckShape then refuses it as too
            // high.
            rate = static_cast<int>(std::min<std::uint32_t>(U32(bytes, body + 4), 1u << 30));
            bits = U16(bytes, body + 14);
            const std::uint16_t align = U16(bytes, body + 12);
            if (bits != 8 && bits != 16) Refuse(name, std::to_string(bits) + "-bit samples (8 or 16 are played)");
            CheckShape(name, channels, rate);
            // 16-bit stereo needs 2 * 16 / 8 = 4 bytes.
            if (align != channels * bits / 8) Refuse(name, "a block size of " + std::to_string(align) + " bytes for its samples");
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) Refuse(name, "the data chunk comes before the format chunk");
            data = bytes.substr(body, size);
            haveData = true;
            break;
        }
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    if (!haveFormat) Refuse(name, "no format chunk");
    if (!haveData) Refuse(name, "no data chunk");
    if (data.size() > kMostSampleBytes) Refuse(name, "more than 64 MiB of samples");
    const std::size_t frameBytes = static_cast<std::size_t>(channels * bits / 8);
    // Rounds down, dropping a partial last frame: 10 bytes of 16-bit stereo give 2 frames.
    // FromSamples therefore gets whole frames.
    const std::size_t frames = data.size() / frameBytes;
    std::vector<float> samples(frames * static_cast<std::size_t>(channels));
    if (bits == 8) {
        // 8-bit samples are unsigned around 128: 0 becomes -1, 128 becomes 0, 255 about 0.992.
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = (static_cast<float>(static_cast<unsigned char>(data[i])) - 128.0f) / 128.0f;
    } else {
        // 16-bit samples are signed: -32768 becomes -1, and 32767 lands just under 1.
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<float>(static_cast<std::int16_t>(U16(data, i * 2))) / 32768.0f;
    }
    return FromSamples(std::move(name), channels, rate, std::move(samples));
}

}  // namespace engine::audio
