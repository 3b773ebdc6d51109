#pragma once

#include "engine/content/content_types.h"

namespace engine::audio {

// Registers the asset kinds "audio.clip" (a WAV file, decoded to std::shared_ptr<Clip>) and
// "audio.mixer" (a mixer file, decoded to std::shared_ptr<Mixer>).
void RegisterAssetKinds(content::ContentTypes& types);
// Registers the component type "Source" (see Source for its file form).
void RegisterComponentTypes(content::ContentTypes& types);

}  // namespace engine::audio
