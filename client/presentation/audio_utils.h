#pragma once

#include <memory>

#include "client/presentation/audio_clip.h"
#include "engine/audio/source.h"
#include "engine/math/vector.h"

namespace tamrows::client {

// The client's short ways to play sounds through the sound manager (MainAudio), each doing
// nothing while there is none. Main thread.
class AudioUtils {
public:
    // A loaded clip as a UI sound, not unique; the source that plays it, or none.
    static engine::audio::Source* PlayUi(const std::shared_ptr<const AudioClip>& clip, bool looped);
    // A referenced clip as a UI sound, not looped, not unique, not awaited.
    static void PlayUi(const AssetReference<AudioClip>& reference);
    // A referenced clip as a world sound at a position: volume 1, pitch 1, not audible.
    static void PlayWorld(const AssetReference<AudioClip>& reference, engine::math::Vector3 position, bool unique);
    // Plays or stops the source only when its playing state differs.
    static void SetIsPlaying(engine::audio::Source& source, bool isPlaying);

    // Installs the sound manager into the slots of the screen framework (UI sounds and clips, the
    // audio mode, screen loops and music overrides) and of the shortage flows (the cash purchase
    // sound). Start-up, after the GUI services are in place.
    static void InstallServices();
};

}  // namespace tamrows::client
