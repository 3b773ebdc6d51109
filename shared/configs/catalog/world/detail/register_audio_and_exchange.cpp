/*
 * Enters the audio classes and the exchange classes into the ConfigTypes registry the caller
 * passes in, then makes their type descriptions at global scope. The two halves must stay in step:
 * a class added to the function also needs its KORV_CONFIG_TYPE_INSTANCE line below, because its
 * header only declares the description. Among the world registration steps this one comes last.
 */
#include "shared/configs/catalog/world/detail/world_registration_parts.h"

#include "shared/configs/catalog/world/audio_collections.h"
#include "shared/configs/catalog/world/exchange_collections.h"
#include "shared/configs/catalog/world/exchange_drop_table.h"
#include "shared/runtime/config_types.h"

namespace tamrows::configs::detail {

void RegisterAudioAndExchange(korv::ConfigTypes& configs) {
    configs.Type<AudioCollection>("AudioCollection");
    // Entry alone does not tell which class it belongs to, so the second argument spells out the
    // owner, and NestedIn ties the type to AudioCollection, registered just above.
    configs.Type<AudioCollection::Entry>("Entry", "tamrows::configs::AudioCollection::Entry").NestedIn<AudioCollection>();
    configs.Type<SoundCollection>("SoundCollection");
    configs.Type<SoundCollectionFootstep>("SoundCollectionFootstep");
    configs.Type<SoundCollectionFootstep::FootstepVariant>("FootstepVariant",
                                                           "tamrows::configs::SoundCollectionFootstep::FootstepVariant")
        .NestedIn<SoundCollectionFootstep>();
    configs.Type<SoundCollectionWithGender>("SoundCollectionWithGender");
    configs.Type<ScenePreset>("ScenePreset");
    configs.Type<ScenePreset::SpawnMode>("SpawnMode", "tamrows::configs::ScenePreset::SpawnMode").NestedIn<ScenePreset>();

    configs.Type<ExchangeData>("ExchangeData");
    // ExchangeCollectionData derives from this closed container form, so the form has to be
    // registered first. It is marked abstract because the collection class, not the bare
    // container, is what gets loaded.
    configs.Type<GameItemContainer<ExchangeData>>("GameItemContainer<ExchangeData>",
                                                  "tamrows::configs::GameItemContainer<tamrows::configs::ExchangeData>")
        .Abstract();
    configs.Type<ExchangeCollectionData>("ExchangeCollectionData");
    configs.Type<ExchangeDropTable>("ExchangeDropTable");
}

}  // namespace tamrows::configs::detail

// The config type descriptions this library makes here; their headers declare them extern.
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::AudioCollection)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::AudioCollection::Entry)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ExchangeCollectionData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ExchangeData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ExchangeDropTable)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemContainer<tamrows::configs::ExchangeData>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ScenePreset)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ScenePreset::SpawnMode)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SoundCollection)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SoundCollectionFootstep)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SoundCollectionFootstep::FootstepVariant)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SoundCollectionWithGender)
