#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine::audio::testing {

// A RIFF WAVE file of PCM `samples` (already in the file's integer scale: 0–255 for 8 bits,
// −32768–32767 for 16), with `extraChunk` placed before the data chunk when given.
std::string Wav(int bits, int channels, int rate, const std::vector<int>& samples, const std::string& extraChunk = {},
                int format = 1);
// A 4-byte little-endian number, and a 2-byte one.
std::string U32(std::uint32_t value);
std::string U16(std::uint16_t value);
// The three-group mixer of the tests: "world" and "worldAudible" under "Master", parameter
// "worldVolume" for "world", snapshots "worldClose" (world 0, worldAudible 0), "worldFar" (world
// −20, worldAudible −10) and "worldClouds" (world −40, worldAudible −30).
std::string MixerJson();
// Expects `decode` to throw an AudioError whose text names `asset` (in quotes) and holds `says`.
void ExpectRefused(const std::function<void()>& decode, const std::string& asset, const std::string& says);

}  // namespace engine::audio::testing
