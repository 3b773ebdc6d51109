/*
 * Makes the audio tests' input in memory, as WAV bytes and mixer JSON, and checks how a decode is
 * refused. Wav gathers the sample bytes first and the headers after them, because each size field
 * is taken from bytes already built.
 */
#include "engine/audio/tests/support/audio_fixture.h"

#include <gtest/gtest.h>

#include "engine/audio/clip.h"

namespace engine::audio::testing {

std::string U32(std::uint32_t value) {
    std::string out(4, '\0');
    // Shifting picks the low byte first whatever the host's byte order: 48000 (0xBB80) becomes 80
    // BB 00 00.
    for (int i = 0; i < 4; ++i) out[static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

std::string U16(std::uint16_t value) { return U32(value).substr(0, 2); }

std::string Wav(int bits, int channels, int rate, const std::vector<int>& samples, const std::string& extraChunk, int format) {
    std::string data;
    for (int sample : samples) {
        // An 8-bit sample is one unsigned byte; otherwise it is two bytes in two's complement, so
        // -1 becomes FF FF.
        if (bits == 8)
            data += static_cast<char>(sample);
        else
            data += U16(static_cast<std::uint16_t>(static_cast<std::int16_t>(sample)));
    }
    // Bytes per sample frame: 16-bit stereo gives 4, and at 48000 Hz a byte rate of 192000.
    const auto align = static_cast<std::uint16_t>(channels * bits / 8);
    std::string fmt = "fmt " + U32(16) + U16(static_cast<std::uint16_t>(format)) + U16(static_cast<std::uint16_t>(channels)) +
                      U32(static_cast<std::uint32_t>(rate)) + U32(static_cast<std::uint32_t>(rate) * align) + U16(align) +
                      U16(static_cast<std::uint16_t>(bits));
    std::string body = "WAVE" + fmt + extraChunk + "data" + U32(static_cast<std::uint32_t>(data.size())) + data;
    // RIFF chunks start on even offsets. The pad byte counts in the RIFF size but not in the data
    // size: three 8-bit samples give a data size of 3 and, with no extra chunk, a RIFF size of 40.
    if (data.size() % 2 == 1) body += '\0';
    return "RIFF" + U32(static_cast<std::uint32_t>(body.size())) + body;
}

std::string MixerJson() {
    return R"({"type": "audio.mixer",
  "groups": [{"name": "Master", "volume": 0}, {"name": "world", "parent": "Master"},
             {"name": "worldAudible", "parent": "Master"}],
  "parameters": [{"name": "worldVolume", "group": "world"}],
  "snapshots": [{"name": "worldClose", "volumes": {"world": 0, "worldAudible": 0}},
                {"name": "worldFar", "volumes": {"world": -20, "worldAudible": -10}},
                {"name": "worldClouds", "volumes": {"world": -40, "worldAudible": -30}}]})";
}

void ExpectRefused(const std::function<void()>& decode, const std::string& asset, const std::string& says) {
    try {
        decode();
        // Reached only when `decode` returns normally; an exception that is not an AudioError
        // leaves this function uncaught.
        ADD_FAILURE() << "decoded";
    } catch (const AudioError& e) {
        EXPECT_NE(std::string(e.what()).find("\"" + asset + "\""), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(says), std::string::npos) << e.what();
    }
}

}  // namespace engine::audio::testing
