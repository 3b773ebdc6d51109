/*
 * Makes clip references from GUID text and decodes "AudioClip" asset records into engine clips for
 * the bundler. The decoder checks the whole record before it builds a clip and reports bad input
 * as std::invalid_argument.
 */
#include "client/presentation/audio_clip.h"

#include <stdexcept>
#include <vector>

#include "client/bundles/directory_bundle_loader.h"
#include "shared/framework/core/guid.h"

namespace tamrows::client {

AssetReference<AudioClip> AudioClipByGuid(const std::string& guid) {
    const auto parsed = korv::Guid::TryParse(guid);
    return parsed ? AssetReference<AudioClip>(*parsed) : AssetReference<AudioClip>();
}

void RegisterPresentationAssetKinds(quarnel::bundler::DirectoryBundleLoader& loader) {
    loader.RegisterType("AudioClip", [](const boost::json::object& record) {
        const auto* name = record.if_contains("name");
        const auto* rate = record.if_contains("rate");
        const auto* channels = record.if_contains("channels");
        const auto* samples = record.if_contains("samples");
        // The numbers must be written as integers: a rate of 48000 passes, 48000.0 is refused.
        if (rate == nullptr || !rate->is_int64() || channels == nullptr || !channels->is_int64() || samples == nullptr ||
            !samples->is_array()) {
            throw std::invalid_argument("AudioClip needs integer \"rate\" and \"channels\" and a \"samples\" array");
        }
        std::vector<float> values;
        values.reserve(samples->get_array().size());
        for (const auto& sample : samples->get_array()) {
            if (!sample.is_number()) throw std::invalid_argument("AudioClip samples must be numbers");
            // Samples may be integers or fractions, since the conversion takes any JSON number.
            values.push_back(static_cast<float>(sample.to_number<double>()));
        }
        // The name is optional: a missing or non-text one falls back to "AudioClip".
        std::string text = name != nullptr && name->is_string() ? std::string(name->get_string()) : std::string("AudioClip");
        try {
            auto clip = engine::audio::Clip::FromSamples(std::move(text), static_cast<int>(channels->get_int64()),
                                                         static_cast<int>(rate->get_int64()), std::move(values));
            return quarnel::bundler::Asset::Of(std::make_shared<AudioClip>(std::move(clip)));
        } catch (const engine::audio::AudioError& error) {
            // The engine's refusal is turned into the exception type of the checks above, so
            // callers handle one type for a bad record.
            throw std::invalid_argument(error.what());
        }
    });
}

}  // namespace tamrows::client
