#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/framework/configloader/data_asset.h"
#include "shared/configs/catalog/config_field_values.h"
#include "shared/profile/asset_reference.h"
#include "shared/profile/value_range.h"

namespace tamrows {
class AudioClip;
class GameObject;
class Material;
}  // namespace tamrows

namespace tamrows::configs {

// A weighted collection of audio clips from which one clip is chosen each time a sound plays.
class AudioCollection {
public:
    struct Entry {
        AssetReference<AudioClip> clip;
        float weight = 0.0f;
        BOOST_DESCRIBE_CLASS(Entry, (), (clip, weight), (), ())
    };

    std::vector<Entry> entries;
    bool dontPickSameSoundTwice = true;

    BOOST_DESCRIBE_CLASS(AudioCollection, (), (entries, dontPickSameSoundTwice), (), ())

private:
    // Run time: the entry chosen last, and the sum of the weights (negative infinity until
    // computed). Written on use on the client's main thread, by the client's sound player.
    Entry previous;
    [[maybe_unused]] float _sumWeight = -std::numeric_limits<float>::infinity();
};

// A sound: a collection of clips with volume and pitch variation.
class SoundCollection : public korv::DataAsset {
public:
    AudioCollection collection;
    bool audible = false;
    FloatRange randomVolume{0.5f, 1.0f};
    FloatRange randomPitch{0.9f, 1.1f};

    BOOST_DESCRIBE_CLASS(SoundCollection, (korv::DataAsset), (collection, audible, randomVolume, randomPitch), (), ())
};

// Footstep sounds: a variant per ground material tag.
class SoundCollectionFootstep : public SoundCollection {
public:
    struct FootstepVariant {
        std::string materialTag;
        // The step leaves a footprint.
        bool footprint = false;
        AudioCollection collection;
        BOOST_DESCRIBE_CLASS(FootstepVariant, (), (materialTag, footprint, collection), (), ())
    };

    std::vector<FootstepVariant> variants;

    BOOST_DESCRIBE_CLASS(SoundCollectionFootstep, (SoundCollection), (variants), (), ())

private:
    // Run time: the variant found last.
    FootstepVariant lastVariant;
};

// A sound with a separate collection for male avatars.
class SoundCollectionWithGender : public SoundCollection {
public:
    AudioCollection collectionMale;

    BOOST_DESCRIBE_CLASS(SoundCollectionWithGender, (SoundCollection), (collectionMale), (), ())
};

// A location's music, ambience, random sounds, screen effect, camera shake and weather particles.
class ScenePreset : public korv::DataAsset {
public:
    // Where weather particles appear.
    enum class SpawnMode : std::int32_t { Surface = 0, TopEdge = 1 };

    AssetReference<AudioClip> music;
    AssetReference<AudioClip> ambient;
    std::shared_ptr<SoundCollection> randomSounds;
    // Seconds between random sounds.
    FloatRange randomDelay{10.0f, 15.0f};
    std::shared_ptr<SoundCollection> randomAmbientSounds;
    FloatRange randomAmbientDelay{15.0f, 25.0f};
    AssetReference<Material> postProcessing;
    float shakeAmplitude = 0.0f;
    float shakeFrequency = 0.0f;
    AssetReference<GameObject> particleSystem;
    float particleSystemDensity = 0.0f;
    FloatRange particleHeight{10.0f, 15.0f};
    SpawnMode particleSpawnMode = SpawnMode::Surface;

    BOOST_DESCRIBE_NESTED_ENUM(SpawnMode, Surface, TopEdge)
    BOOST_DESCRIBE_CLASS(ScenePreset, (korv::DataAsset),
                         (music, ambient, randomSounds, randomDelay, randomAmbientSounds, randomAmbientDelay, shakeAmplitude,
                          shakeFrequency, particleSystem, particleSystemDensity, particleHeight, particleSpawnMode),
                         (), ())
};

}  // namespace tamrows::configs
