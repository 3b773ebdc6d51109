#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/item_stack.h"

namespace tamrows::configs {

class NewPlayerExperienceConfig;
class ClothingData;
enum class ClothingGroupType : std::int32_t;

// Where one item comes from. Filled by the production, recipe and obstacle configs once they
// exist; until then every item has an empty entry.
struct ItemSourceCache {
    // The recipe that produces the item, or null.
    std::shared_ptr<korv::GameItemOrComponent> sourceRecipe;
    // The production building or animal that produces it, or null.
    std::shared_ptr<GameItem> sourceBuilding;
    // The obstacles and map chests that drop it; null until the first is added.
    std::shared_ptr<std::vector<std::shared_ptr<GameItem>>> sourceObstacles;
};

// Lists that follow only from the loaded configs, computed once so the order-board, plane and
// trader generators index by level instead of scanning the configs. Read-only after construction;
// built and read on the thread that runs the rules.
class PrecomputedItemsCache {
public:
    using Items = std::shared_ptr<const std::vector<std::shared_ptr<ItemData>>>;
    // All order-board items of a level, and those of them not yet available three levels earlier.
    using LevelPair = std::pair<Items, Items>;

    // The parallel-start component of every game event config that has one, in config order; the
    // event configs sit above this cache and install it at registration (none while unset).
    static inline std::function<std::vector<std::shared_ptr<GameItemComponent>>()> parallelStartupsSource;
    // Fills itemSourceCache and cashbackEnergyValue from the production, obstacle and chest configs,
    // which sit above this cache and install it at registration (the entries stay empty while unset).
    // Runs once per build, after every item has its entry.
    static inline std::function<void(PrecomputedItemsCache&)> worldSourcesSource;
    // Whether an item is available at a level for a new-player experience (null: none): the item
    // rule ItemData::AvailableAtLevel(level, npe), which reads the experience configs above this
    // cache and is installed by their registration. While unset the item's own levels decide.
    static inline std::function<bool(const ItemData&, std::int32_t, const NewPlayerExperienceConfig*)> availabilitySource;
    // The clothing slots: one list per ClothingGroupType from Hairs (0) to Hat (8).
    using ClothesSlots = std::array<std::vector<std::shared_ptr<ClothingData>>, 9>;
    // Fills clothesByType from the clothing configs, which sit above this cache and install it at
    // registration (nine empty lists while unset).
    static inline std::function<void(ClothesSlots&)> clothesByTypeSource;

    // Builds every table from the loaded ItemData configs for the levels 1..maxLevel, for the
    // new-player experience `npe` (null: none), whose item levels and recipes replace the
    // configured ones.
    explicit PrecomputedItemsCache(std::int32_t maxLevel, std::shared_ptr<const NewPlayerExperienceConfig> npe = nullptr);

    // The experience the tables were built for; null for none.
    const std::shared_ptr<const NewPlayerExperienceConfig>& npe() const noexcept { return npe_; }
    // The number of levels the tables cover (1..levels()).
    std::int32_t levels() const noexcept { return static_cast<std::int32_t>(orderboardItemsAtLevel.size()); }

    // The tables of a level in 1..maxLevel (the caller keeps it in range). Below level 5 the
    // recent half of the order-board pair is the same array as the all half.
    const LevelPair& OrderboardItemsAtLevel(std::int32_t level) const { return orderboardItemsAtLevel.at(Index(level)); }
    const Items& PlaneItemsAtLevel(std::int32_t level) const { return planeItemsAtLevel.at(Index(level)); }
    const Items& TraderItemsAtLevel(std::int32_t level) const { return traderItemsAtLevel.at(Index(level)); }
    // The energy an item is worth as cash-back; 0 when it has none.
    float GetCashbackEnergyValue(const ItemData& item) const;
    // The clothing configs of a slot, those without a visual first; IndexOutOfRangeException for a
    // type outside Hairs..Hat.
    const std::vector<std::shared_ptr<ClothingData>>& GetClothesByType(ClothingGroupType type) const;
    // The entry of an item config; KeyNotFoundException for an id that is no item config.
    ItemSourceCache& SourceOf(korv::ItemId item);

    // For each Item stack of the rewards, in order, its item config with the given level.
    static std::vector<std::pair<std::shared_ptr<ItemData>, std::int32_t>> FromRewards(std::int32_t level,
                                                                                       const std::vector<ItemStack>& rewards);

    std::vector<LevelPair> orderboardItemsAtLevel;
    std::vector<Items> planeItemsAtLevel;
    std::vector<Items> traderItemsAtLevel;
    std::map<korv::ItemId, float> cashbackEnergyValue;
    std::map<korv::ItemId, ItemSourceCache> itemSourceCache;
    // Every item that may appear on the order board, in the plane or at the trader and is not
    // hidden from the inventory, in config order.
    std::vector<std::shared_ptr<ItemData>> itemsForRandomGeneration;
    // The parallel start-ups of the game events (parallelStartupsSource), in config order.
    std::vector<std::shared_ptr<GameItemComponent>> parallelStartups;
    // The clothing configs of every slot (clothesByTypeSource).
    ClothesSlots clothesByType;

private:
    static std::size_t Index(std::int32_t level) { return static_cast<std::size_t>(level - 1); }
    // Whether the item is available at the level for this cache's experience.
    bool Available(const ItemData& item, std::int32_t level) const;

    std::shared_ptr<const NewPlayerExperienceConfig> npe_;
};

}  // namespace tamrows::configs
