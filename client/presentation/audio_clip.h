#pragma once

#include <memory>
#include <string>

#include "engine/audio/clip.h"
#include "shared/profile/asset_reference.h"

namespace quarnel::bundler {
class DirectoryBundleLoader;
}

namespace tamrows {

// The client's audio clip asset: a decoded engine clip, so that AssetReference<AudioClip> of the
// shared configs loads through the bundler. Its asset file (kind "AudioClip") is
// {"type": "AudioClip", "name", "rate", "channels", "samples": [interleaved samples, ±1]}.
class AudioClip {
public:
    explicit AudioClip(std::shared_ptr<const engine::audio::Clip> clip) : clip(std::move(clip)) {}

    // Seconds; 0 without a clip.
    double length() const { return clip ? clip->length() : 0; }

    std::shared_ptr<const engine::audio::Clip> clip;
};

}  // namespace tamrows

namespace tamrows::client {

// A clip reference from a clip asset's GUID text (empty or malformed: an unbound reference).
AssetReference<AudioClip> AudioClipByGuid(const std::string& guid);

// Registers the presentation's asset kinds ("AudioClip") with the bundle decoders. Start-up.
void RegisterPresentationAssetKinds(quarnel::bundler::DirectoryBundleLoader& loader);

}  // namespace tamrows::client
