#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/framework/configloader/config_type.h"
#include "shared/framework/configloader/data_asset.h"
#include "shared/configs/catalog/config_field_values.h"
#include "shared/configs/catalog/progression/clothing.h"
#include "shared/profile/asset_reference.h"
#include "shared/profile/value_range.h"

namespace tamrows {
class AudioClip;
class ObjectTemplate;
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

    AudioCollection() = default;
    // Copies the entries and the choice state; the copy (or the assigned collection) sums its
    // weights afresh. Assigning is a loading step, never done while the collection is played.
    AudioCollection(const AudioCollection& other)
        : entries(other.entries), dontPickSameSoundTwice(other.dontPickSameSoundTwice), previous(other.previous) {}
    AudioCollection& operator=(const AudioCollection& other);

    // The sum of the entries' weights (0 for none), computed once; safe from any thread.
    float sumWeight() const;
    // Chooses a clip: a weighted draw of the request's random source (a process generator outside
    // a request) over the entries, skipping the clip chosen last when dontPickSameSoundTwice; the
    // first entry's clip when the walk chooses none (an empty reference without entries). Remembers
    // the choice, so the client's sound player calls it on its main thread only.
    AssetReference<AudioClip> GetClip() const;

    BOOST_DESCRIBE_CLASS(AudioCollection, (), (entries, dontPickSameSoundTwice), (), ())

private:
    // Run time: the entry chosen last, and the sum of the weights (negative infinity until
    // computed, once).
    mutable Entry previous;
    mutable float _sumWeight = -std::numeric_limits<float>::infinity();
    mutable std::unique_ptr<std::once_flag> sumComputed_ = std::make_unique<std::once_flag>();
};

// A sound: a collection of clips with volume and pitch variation.
class SoundCollection : public korv::DataAsset {
public:
    AudioCollection collection;
    bool audible = false;
    FloatRange randomVolume{0.5f, 1.0f};
    FloatRange randomPitch{0.9f, 1.1f};

    // The clip of collection (the gender is not used here).
    virtual AssetReference<AudioClip> GetClip(AvatarBody::Gender gender) const;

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

    // The sound of a step: the variant's tag and footprint, and the collection to play (the
    // variant's own, or the base collection).
    struct FootstepSound {
        std::string materialTag;
        bool footprint = false;
        const AudioCollection* collection = nullptr;
    };

    std::vector<FootstepVariant> variants;

    // The first variant of the ground tag (the one found last is asked first); an empty or unknown
    // tag gives the tag with no footprint and the base collection. The client's main thread.
    FootstepSound GetVariantFromTag(const std::string& tag) const;

    BOOST_DESCRIBE_CLASS(SoundCollectionFootstep, (SoundCollection), (variants), (), ())

private:
    // Run time: the variant found last, or null.
    mutable const FootstepVariant* lastVariant = nullptr;
};

// A sound with a separate collection for male avatars.
class SoundCollectionWithGender : public SoundCollection {
public:
    AudioCollection collectionMale;

    // The clip of collectionMale for a male avatar, else of collection.
    AssetReference<AudioClip> GetClip(AvatarBody::Gender gender) const override;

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
    AssetReference<ObjectTemplate> particleSystem;
    float particleSystemDensity = 0.0f;
    FloatRange particleHeight{10.0f, 15.0f};
    SpawnMode particleSpawnMode = SpawnMode::Surface;

    BOOST_DESCRIBE_NESTED_ENUM(SpawnMode, Surface, TopEdge)
    BOOST_DESCRIBE_CLASS(ScenePreset, (korv::DataAsset),
                         (music, ambient, randomSounds, randomDelay, randomAmbientSounds, randomAmbientDelay, postProcessing,
                          shakeAmplitude, shakeFrequency, particleSystem, particleSystemDensity, particleHeight, particleSpawnMode),
                         (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::AudioCollection)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::AudioCollection::Entry)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ScenePreset)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ScenePreset::SpawnMode)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::SoundCollection)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::SoundCollectionFootstep)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::SoundCollectionFootstep::FootstepVariant)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::SoundCollectionWithGender)
