#pragma once

#include <memory>
#include <vector>

#include "client/characters/clothing/clothes_source.h"
#include "client/characters/clothing/clothes_status.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/progression/clothing.h"
#include "shared/framework/core/task.h"
#include "shared/framework/core/timestamp.h"
#include "shared/localization/lstring.h"
#include "shared/profile/system.h"

namespace tamrows::configs {
class ExpeditionData;
}

namespace tamrows::client {

// Knows, for every clothing of the catalogue, where the player can obtain it (one recorded source
// each) and what it is for the player (its status). Re-created at every initialisation of the
// shared logic; reads the loaded configuration and the current profile's Roleplaying module.
// Main thread.
class ClothesSystem : public System<ClothesSystem> {
public:
    // Records the sources of every clothing: first the game events of the catalogue (their shop
    // items, battle-pass steps, score ladders and opened expedition, in that order), then the
    // pattern-shop sets in order. Between two sources of one clothing the choice keeps an active one over an inactive
    // one, and otherwise the one that ends strictly earlier (the first recorded on a tie).
    void Init() override;

    // Clears `map` and fills it with the status of every clothing that has one: patterns, then
    // the wardrobe, then the auto-unlock clothes of the catalogue, then the clothes whose recorded
    // source is active now and that are not owned (Teasing).
    void CalculateClothesStatus(ClothesStatusMap& map) const;
    // The recorded source's IsActive; without a source false, with `end` set to the empty time.
    bool IsCurrentlyActive(const configs::ClothingData& clothing, korv::Timestamp& end) const;
    // The clothes whose recorded source is active now, in the order their sources were recorded.
    std::vector<std::shared_ptr<configs::ClothingData>> GetCurrentlyActive() const;
    // Whether some source offers the clothing.
    bool HasSource(const configs::ClothingData& clothing) const;
    // The recorded source of the clothing, or null.
    const ClothesSource* SourceOf(const configs::ClothingData& clothing) const;
    // True when some entry's clothing is not among the player's patterns.
    static bool HasNonPurchasedPattern(const configs::ClothingShopSet& set);

    // The text of a locked clothing's tooltip: where the player can get it; null for none.
    korv::localization::LStringPtr GetLockedTooltip(const configs::ClothingData& clothing) const;
    // Leads the player to where the clothing can be obtained; completes when the player is back.
    korv::Task<void> GoToClothingSource(std::shared_ptr<configs::ClothingData> clothing);

private:
    // Offers the clothing rewarded by the expedition's quests, resource steps and craft products.
    void AddExpeditionRewards(const configs::ExpeditionData& expedition, const std::shared_ptr<ClothesSource>& source);
    // Offers the clothing of every Special stack that names one.
    void AddRewards(const std::vector<configs::ItemStack>& stacks, const std::shared_ptr<ClothesSource>& source);
    // Records `source` for the clothing unless the recorded one wins the choice.
    void AddClothing(const std::shared_ptr<configs::ClothingData>& clothing, const std::shared_ptr<ClothesSource>& source);

    ClothingMap<std::shared_ptr<ClothesSource>> clothingSources;
};

}  // namespace tamrows::client
