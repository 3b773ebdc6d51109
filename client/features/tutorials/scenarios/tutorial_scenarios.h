#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/bundles/catalog.h"
#include "client/features/tutorials/configs/tutorial_scenario.h"
#include "client/presentation/audio_clip.h"
#include "shared/configs/catalog/progression/cutscene_reference.h"
#include "shared/framework/core/duration.h"
#include "shared/profile/asset_reference.h"
#include "shared/profile/tutorials.h"

namespace quarnel::bundler {
class DirectoryBundleLoader;
}

namespace tamrows::configs {
class CharacterData;
}

namespace tamrows::client {

// A scenario named by its asset name: the scenario of that name that a loaded tutorial node or
// quest holds (scenarios are objects of the configs, held by the nodes that run them).
struct TutorialScenarioByName {
    std::string assetName;
    // The scenario, or null when the name is empty or no loaded node or quest holds one of that name.
    std::shared_ptr<TutorialScenario> Get() const;
};

// The single asset ("TutorialScenarios" in the bundles) holding a few shared scenario references
// and the show limits of the special tutorials. Main thread.
class TutorialScenarios : public quarnel::bundler::ScriptableSingleton<TutorialScenarios> {
public:
    // How often and how soon again a special tutorial may show.
    struct ShowLimit {
        std::int32_t showLimit = 0;
        korv::Duration cooldown;
    };

    // The scenario that the swamp mini-game offers as an automatic popup when it starts.
    TutorialScenarioByName swampMinigameTutorial;
    // The opening cut-scene of the cart event tutorial.
    configs::Cutscene cartStartCutScene;
    // Declared; no operation reads it.
    configs::Cutscene battlePassCutScene;
    // The speaker of the endless-luck event tutorials (by item id; null when unset or unknown).
    korv::ItemId nalanyPirateId = korv::ItemId::None;
    std::shared_ptr<configs::CharacterData> nalanyPirate() const;
    // The music the endless-luck event tutorial plays as a music override.
    AssetReference<AudioClip> pirateJingle;
    // The show limits, indexed by SpecialTutorialType.
    std::vector<ShowLimit> shownLimits;

    // Whether the special tutorial may show now, by the player's record of it (Tutorials'
    // tutorialStatus): a limit of 1 or more allows it only until it was met once (the count is
    // compared with 0, not with the limit); then no cooldown allows it, else it shows again once
    // `last` + cooldown has passed. A type outside shownLimits is the caller's index error
    // (std::out_of_range).
    bool CanShowTutorial(SpecialTutorialType type) const;
    // The same over a given record (the rule itself).
    static bool CanShow(const ShowLimit& limit, const TutorialInfo& info);

    // The asset in the JSON text of a "TutorialScenarios" record. Throws
    // engine::content::ContentError naming the member for a broken one; a member it does not know
    // (at the top or in a show limit) is read past with a logged warning naming it.
    static std::shared_ptr<TutorialScenarios> FromJson(std::string_view text);
};

// Registers the "TutorialScenarios" asset kind with the bundle loader. The client start calls it.
void RegisterTutorialScenariosAssetKind(quarnel::bundler::DirectoryBundleLoader& decoders);

}  // namespace tamrows::client
