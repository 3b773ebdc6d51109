#pragma once

#include <boost/describe/class.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/gui/core/gui_services.h"
#include "client/presentation/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/audio/source.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/subscription.h"
#include "engine/loop/routine_runner.h"
#include "engine/loop/routine_task.h"
#include "engine/math/vector.h"
#include "shared/framework/core/task.h"

namespace tamrows::configs {
class SoundCollection;
}

namespace tamrows::client {

class WaterAudio;

// The client's one sound manager, a component on the object that holds the authored mixer and
// sources: one source each for music, ambience, screen sounds and water, two for random scene
// sounds, and two pools (UI up to 4 sources, world up to 8 audible or 5 others) that grow by
// copying their first source. It switches the mixer's snapshots for the world, full-screen UI,
// loading and jingles, blends the three world snapshots by cloud cover and camera distance,
// cross-fades music, ambience and screen loops, and switches music and sound by fading the
// exposed volumes "MusicVolume" and "SoundVolume" (0 dB on, −100 dB off). Main thread; its fades
// are routines on this component stepped once per frame.
class MainAudio final : public engine::core::Component {
public:
    enum class VolumeControl : std::int32_t { Music = 0, Sound = 1 };

    // The live object (set when it is created, cleared when it is destroyed), or null.
    static MainAudio* Instance();

    // Authored: the mixer (inline, in the mixer file's form), the sources and the pools (each pool
    // starts with at least one source; a source that names an output group of the mixer is routed
    // to it on creation), the water player, the blend ranges and the ambient loop's volume.
    std::shared_ptr<engine::audio::Mixer> mixer;
    engine::core::ObjectRef<engine::audio::Source> music;
    engine::core::ObjectRef<engine::audio::Source> ambient;
    engine::core::ObjectRef<engine::audio::Source> screenSounds;
    engine::core::ObjectRef<WaterAudio> waterAudio;
    std::vector<engine::core::ObjectRef<engine::audio::Source>> ui;
    std::vector<engine::core::ObjectRef<engine::audio::Source>> worldSounds;
    engine::core::ObjectRef<engine::audio::Source> randomSource;
    engine::core::ObjectRef<engine::audio::Source> randomAmbientSource;
    float cloud0 = 50;
    float cloud1 = 80;
    float distance0 = 10;
    float distance1 = 20;
    float ambientVolume = 0.3f;

    // The last world blend inputs after normalisation; −1 forces the next blend.
    float worldCloudCoverage = -1;
    float worldDistance = 0;
    // The weights of (worldClose, worldFar, worldClouds) of the last world blend.
    std::array<float, 3> worldWeights{};
    AssetReference<AudioClip> currentAmbient;
    AssetReference<AudioClip> activeMusic;
    AssetReference<AudioClip> currentMusic;
    AssetReference<AudioClip> musicOverride;
    bool soundOff = false;
    bool modeLocked = false;
    // The mode (an AudioMode, or −1 while a jingle's end re-applies it).
    std::int32_t mode = static_cast<std::int32_t>(AudioMode::World);

    // A UI sound of a loaded clip: none while sound is off, without a clip, or when `unique` and a
    // UI source already plays it, or when the pool is full; else the source that plays it.
    engine::audio::Source* PlayUi(const std::shared_ptr<const AudioClip>& clip, bool looped, bool unique);
    // The same after loading the reference (nothing while sound is off or for an empty reference;
    // a failed load gives none).
    korv::Task<engine::audio::Source*> PlayUi(const AssetReference<AudioClip>& clip, bool looped, bool unique);
    // A world sound of a loaded clip at a world position; dropped without a clip, while sound is
    // off, outside the world mode, during a jingle, when the camera's fast visibility test of the
    // position (size 2) fails, during a scene load, when `unique` and a world source plays it, or
    // when its pool is full. It plays on the ground plane under the position's view position.
    void PlayWorld(engine::math::Vector3 position, const std::shared_ptr<const AudioClip>& clip, float volume, float pitch,
                   bool audible, bool unique);
    // The same after loading the reference (not awaited; checked again once loaded).
    void PlayWorld(engine::math::Vector3 position, const AssetReference<AudioClip>& clip, float volume, float pitch,
                   bool audible, bool unique);
    // A clip of a sound collection for a gender (−1: none), with a random volume and pitch.
    void PlayWorld(engine::math::Vector3 position, const configs::SoundCollection* sound, std::int32_t gender);
    // A random scene sound on the ambient or the random source, with the collection's random
    // volume and pitch and, when not ambient, a random pan.
    void PlayRandom(const std::shared_ptr<const AudioClip>& clip, const configs::SoundCollection& sourceCollection,
                    bool ambient);
    // A jingle over its own snapshot: locks the mode until the clip's length has passed, then
    // re-applies the mode (with every change made meanwhile).
    void PlayJingle(const AssetReference<AudioClip>& clip);
    bool IsPlayingUi(const std::shared_ptr<const AudioClip>& clip) const;

    void SetMode(AudioMode mode);
    void UpdateWorldSnapshot(float cloudCoverage, float distance);
    void SetMusic(const AssetReference<AudioClip>& clip);
    void SetMusicOverride(const AssetReference<AudioClip>& clip);
    void SetAmbient(const AssetReference<AudioClip>& clip);
    void SetScreenSounds(const AssetReference<AudioClip>& clip);
    // Switches sound or music on or off by fading its exposed volume at up to 100 dB per second of
    // frame time; sound also sets soundOff.
    void SetAudioControl(bool enabled, VolumeControl control);
    // "MusicVolume" and "SoundVolume" at once from the profile's MusicDisabled and SoundDisabled.
    void InitVolumes();
    // The world camera's holder object, or null.
    engine::core::SceneObject* listener() const;

    // The device notifications (the engine audio's signals call them).
    void OnMuteStateChanged(bool muted);
    void OnAudioConfigurationChanged(bool deviceWasChanged);

    void OnCreated() override;
    void OnDestroying() override;

private:
    engine::audio::Source* Get(std::vector<engine::core::ObjectRef<engine::audio::Source>>& pool, std::size_t max);
    void RouteAuthoredOutputs();
    void UpdateActiveMusic();
    void TransitionTo(const char* snapshot);
    void ChangeClip(engine::loop::RoutineHandle& runner, engine::core::ObjectRef<engine::audio::Source> source,
                    const AssetReference<AudioClip>& clip, float volume);
    engine::loop::RoutineTask ChangeAudioSourceClip(engine::core::ObjectRef<engine::audio::Source> source,
                                                    AssetReference<AudioClip> clip, float volume);
    engine::loop::RoutineTask FadeVolume(std::string parameter, float target);
    engine::loop::RoutineTask Jingle(AssetReference<AudioClip> clip);
    bool WorldSoundsAllowed() const;

    engine::loop::RoutineHandle musicFade_;
    engine::loop::RoutineHandle ambientFade_;
    engine::loop::RoutineHandle volumeMusicFade_;
    engine::loop::RoutineHandle volumeSoundFade_;
    engine::loop::RoutineHandle screenFade_;
    engine::loop::RoutineHandle jingle_;
    engine::loop::RoutineHandle water_;
    std::vector<const engine::audio::Mixer::Snapshot*> worldGroup_;
    engine::core::Subscription muteSubscription_;
    engine::core::Subscription configurationSubscription_;
};

// Registers the presentation's component types. Start-up.
void RegisterPresentationTypes(engine::content::ContentTypes& types);

BOOST_DESCRIBE_STRUCT(MainAudio, (), (mixer, music, ambient, screenSounds, waterAudio, ui, worldSounds, randomSource,
                                   randomAmbientSource, cloud0, cloud1, distance0, distance1, ambientVolume))

}  // namespace tamrows::client
