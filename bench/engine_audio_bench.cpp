/*
 * Times the mixing of one second of stereo sound from 32 looping sources, once through the
 * engine's Audio with a mixer and a NullDevice, once through a bare interpolating loop. Both play
 * the clip made by Noise and alternate the same two pitches over the sources. Clip, sources and
 * buffers are set up before the timed loop, and playback carries on from one iteration to the next
 * in the plain loop.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/clip.h"
#include "engine/audio/mixer.h"
#include "engine/audio/source.h"
#include "engine/core/object_table.h"
#include "engine/loop/frame_loop.h"

namespace {

constexpr int kRate = 48000;
constexpr int kSources = 32;

// A 2-s stereo clip at 44.1 kHz, so every source resamples.
std::shared_ptr<engine::audio::Clip> Noise() {
    std::vector<float> samples(44100 * 2 * 2);
    // The index counts both channels, so left takes the even steps of the sine and right the odd
    // ones.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = std::sin(static_cast<float>(i) * 0.01f) * 0.1f;
    return engine::audio::Clip::FromSamples("noise", 2, 44100, std::move(samples));
}

const char* kMixer = R"({"groups": [{"name": "Master", "volume": -3}, {"name": "world", "volume": -6},
  {"name": "near", "parent": "world", "volume": -2}]})";

// One second of 48 kHz stereo from 32 looping sources (half at pitch 1, half at 1.5) through
// three groups, rendered as Audio renders a frame.
void BM_MixSecond(benchmark::State& state) {
    engine::core::ObjectTable table;
    engine::loop::FrameLoop loop(table);
    engine::audio::NullDevice device(kRate);
    // Declared after the loop and the device it is built on, so it is destroyed before them.
    engine::audio::Audio audio(loop, device);
    const auto clip = Noise();
    const auto mixer = engine::audio::Mixer::FromJson(kMixer, "bench");
    for (int i = 0; i < kSources; ++i) {
        auto& source = table.Create("source").Add<engine::audio::Source>();
        source.clip = clip;
        source.loop = true;
        source.SetPitch(i % 2 == 0 ? 1.0f : 1.5f);
        // Groups go by thirds and pitches by halves, so each group gets sources of both pitches:
        // Master has source 0 at pitch 1 and source 3 at 1.5.
        source.SetOutput(mixer, i % 3 == 0 ? "Master" : i % 3 == 1 ? "world" : "near");
        source.Play();
    }
    for (auto _ : state) {
        device.Clear();
        audio.Render(kRate);
        benchmark::DoNotOptimize(device.Samples().data());
    }
}
BENCHMARK(BM_MixSecond);

// The same samples summed by a plain loop: the same positions, interpolation and gains, precomputed.
void BM_PlainSumSecond(benchmark::State& state) {
    const auto clip = Noise();
    const float* samples = clip->Samples().data();
    const std::int64_t frames = clip->frames();
    std::vector<double> positions(kSources, 0.0);
    std::vector<float> out(static_cast<std::size_t>(kRate) * 2);
    for (auto _ : state) {
        // The sources are added onto this buffer, so the last iteration's second has to be cleared
        // first.
        std::fill(out.begin(), out.end(), 0.0f);
        for (int s = 0; s < kSources; ++s) {
            // Clip frames to move per output frame: 0.91875 at pitch 1 and 1.378125 at pitch 1.5.
            const double step = 44100.0 * (s % 2 == 0 ? 1.0 : 1.5) / kRate;
            const float gain = 0.5f;
            double position = positions[static_cast<std::size_t>(s)];
            for (int i = 0; i < kRate; ++i) {
                // One subtraction is enough, as a step is far shorter than the clip's 88,200
                // frames. It comes before the reads, which keeps the index in range.
                if (position >= static_cast<double>(frames)) position -= static_cast<double>(frames);
                const auto at = static_cast<std::int64_t>(position);
                // The last frame blends into frame 0, so the loop's seam is interpolated like any
                // other place and nothing is read past the end.
                const std::int64_t next = at + 1 < frames ? at + 1 : 0;
                const float share = static_cast<float>(position - static_cast<double>(at));
                const float* a = samples + at * 2;
                const float* b = samples + next * 2;
                out[static_cast<std::size_t>(i) * 2] += (a[0] + (b[0] - a[0]) * share) * gain;
                out[static_cast<std::size_t>(i) * 2 + 1] += (a[1] + (b[1] - a[1]) * share) * gain;
                position += step;
            }
            // Kept for the next iteration: a source at pitch 1 moves on 44,100 frames, half the
            // clip, each time.
            positions[static_cast<std::size_t>(s)] = position;
        }
        std::vector<float> kept(out);
        benchmark::DoNotOptimize(kept.data());
    }
}
BENCHMARK(BM_PlainSumSecond);

}  // namespace

// pair: audio_mix BM_MixSecond BM_PlainSumSecond 2
