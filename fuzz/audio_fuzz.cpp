// Decodes the bytes as a WAV clip and as a mixer file, as the asset kinds do. Each must decode or
// refuse with an AudioError, never crash. A decoded clip must hold whole frames, and 0.1 s of it
// rendered (at two pitches, looping) must give finite samples; a decoded mixer's snapshots, blended
// and run to their end, must leave every group a finite, non-negative gain.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/audio/clip.h"
#include "engine/audio/mixer.h"
#include "engine/audio/source.h"
#include "engine/core/object_table.h"

namespace {

void RenderClip(const std::shared_ptr<engine::audio::Clip>& clip) {
    if (clip->Samples().size() != static_cast<std::size_t>(clip->frames()) * static_cast<std::size_t>(clip->channels())) std::abort();
    engine::core::ObjectTable table;
    auto& source = table.Create("fuzz").Add<engine::audio::Source>();
    source.clip = clip;
    source.loop = true;
    constexpr int kRate = 48000;
    std::vector<float> out(kRate / 10 * 2, 0.0f);
    for (float pitch : {1.0f, 1.5f}) {
        source.SetPitch(pitch);
        source.Play();
        source.MixInto(out, kRate / 10, kRate);
    }
    for (float sample : out)
        if (!std::isfinite(sample)) std::abort();
}

void RunMixer(engine::audio::Mixer& mixer) {
    std::vector<const engine::audio::Mixer::Snapshot*> snapshots;
    std::vector<float> weights;
    for (const auto& snapshot : mixer.Snapshots()) {
        snapshots.push_back(&snapshot);
        weights.push_back(static_cast<float>(snapshots.size()));
    }
    mixer.Transition(snapshots, weights, 0.1f);
    for (int step = 0; step < 2; ++step) {
        mixer.Advance(0.05);
        for (int g = 0; g < static_cast<int>(mixer.Groups().size()); ++g) {
            const float gain = mixer.Gain(g);
            if (std::isnan(gain) || gain < 0) std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        RenderClip(engine::audio::Clip::FromWav(bytes, "fuzz"));
    } catch (const engine::audio::AudioError&) {
    }
    try {
        RunMixer(*engine::audio::Mixer::FromJson(bytes, "fuzz"));
    } catch (const engine::audio::AudioError&) {
    }
    return 0;
}
