/*
 * Ties the audio kind and component names used in content files to the decoders and types behind
 * them.
 */
#include "engine/audio/audio_assets.h"

#include "engine/audio/clip.h"
#include "engine/audio/mixer.h"
#include "engine/audio/source.h"

namespace engine::audio {

void RegisterAssetKinds(content::ContentTypes& types) {
    // The decoder receives only the bytes, so an AudioError from it carries the kind's name.
    types.Asset<std::shared_ptr<Clip>>("audio.clip", [](std::string_view bytes) { return Clip::FromWav(bytes, "audio.clip"); });
    types.Asset<std::shared_ptr<Mixer>>("audio.mixer", [](std::string_view bytes) { return Mixer::FromJson(bytes, "audio.mixer"); });
}

void RegisterComponentTypes(content::ContentTypes& types) { types.Component<Source>("Source"); }

}  // namespace engine::audio
