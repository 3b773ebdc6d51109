/*
 * Picks the clip to play by a weighted walk over a collection's entries; the weight sum is
 * computed once on demand and the last pick is kept for the next call. The sound classes only
 * decide which collection is asked, by gender or by ground tag. The tag lookup returns a pointer
 * into the sound object itself, so its result must not outlive that object.
 */
#include "shared/configs/catalog/world/audio_collections.h"

#include "shared/profile/rng.h"

namespace tamrows::configs {

AudioCollection& AudioCollection::operator=(const AudioCollection& other) {
    if (this == &other) return *this;
    entries = other.entries;
    dontPickSameSoundTwice = other.dontPickSameSoundTwice;
    previous = other.previous;
    _sumWeight = -std::numeric_limits<float>::infinity();
    // A once_flag cannot be reset, so a new one is what makes the next sumWeight add up the new
    // entries.
    sumComputed_ = std::make_unique<std::once_flag>();
    return *this;
}

float AudioCollection::sumWeight() const {
    std::call_once(*sumComputed_, [this] {
        float total = 0.0f;
        for (const Entry& entry : entries) total += entry.weight;
        _sumWeight = total;
    });
    return _sumWeight;
}

AssetReference<AudioClip> AudioCollection::GetClip() const {
    float total = sumWeight();
    // The skipped clip's weight must leave the total too: with weights 1, 2, 3 and the 2 played
    // last, r starts below 4 and only 1 and 3 are walked.
    if (dontPickSameSoundTwice) total -= previous.weight;
    float r = total * static_cast<float>(RNG::AsyncRandom().NextDouble());
    for (const Entry& entry : entries) {
        if (dontPickSameSoundTwice && entry.clip == previous.clip) continue;
        r -= entry.weight;
        if (r <= 0.0f) {
            previous = entry;
            return entry.clip;
        }
    }
    return entries.empty() ? AssetReference<AudioClip>() : entries.front().clip;
}

AssetReference<AudioClip> SoundCollection::GetClip(AvatarBody::Gender) const { return collection.GetClip(); }

AssetReference<AudioClip> SoundCollectionWithGender::GetClip(AvatarBody::Gender gender) const {
    return gender == AvatarBody::Gender::Male ? collectionMale.GetClip() : collection.GetClip();
}

SoundCollectionFootstep::FootstepSound SoundCollectionFootstep::GetVariantFromTag(const std::string& tag) const {
    if (tag.empty()) return {tag, false, &collection};
    if (lastVariant != nullptr && lastVariant->materialTag == tag) return {tag, lastVariant->footprint, &lastVariant->collection};
    for (const FootstepVariant& variant : variants) {
        if (variant.materialTag == tag) {
            lastVariant = &variant;
            return {tag, variant.footprint, &variant.collection};
        }
    }
    return {tag, false, &collection};
}

}  // namespace tamrows::configs
