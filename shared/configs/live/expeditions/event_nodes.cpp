/*
 * Decides how far a game event moves an expedition node. Counter nodes turn an event into an
 * increment in Filter, mostly through the shared CountsIf match, and 0 means the event does not
 * count. The clothing and energy nodes keep no count: they set a completed flag from the player's
 * current state, read through the facts interfaces.
 */
#include "shared/configs/live/expeditions/event_nodes.h"

#include "shared/configs/catalog/progression/characters.h"
#include "shared/configs/catalog/progression/clothing.h"
#include "shared/configs/catalog/progression/progression_facts.h"
#include "shared/runtime/profile.h"
#include "shared/profile/inventory_facts.h"

namespace tamrows::configs {
namespace {

// 1 when the event names the same config as the node's field, else 0. Config items compare as
// items; components (recipes) are compared as the loaded objects.
template <class T>
std::int32_t CountsIf(const T* eventConfig, const std::shared_ptr<T>& wanted) {
    // The branch is chosen at compile time, so GameItem::Equals is compiled only for types derived
    // from GameItem.
    if constexpr (std::is_base_of_v<GameItem, T>) {
        // An unset field matches nothing. Callers for which null means "any" must test that before
        // calling.
        return wanted && eventConfig && GameItem::Equals(eventConfig, wanted.get()) ? 1 : 0;
    } else {
        // Compares addresses: a separate object with equal contents gives 0.
        return wanted && eventConfig == wanted.get() ? 1 : 0;
    }
}

}  // namespace

void ENodeAcquireItemFromSource::Filter(const Inventory::ItemStackAwarding& data, std::int32_t& increment) const {
    // An empty source ends the test early, so the transaction's source is read only when a name is
    // set.
    const bool sourceMatches = source.empty() || source == data.transaction.source->name();
    increment = data.stack == stack && sourceMatches ? data.stack.amount : 0;
}

void ENodeAdvertisementWatched::Filter(const WatchAdsEvent& data, std::int32_t& increment) const {
    increment = CountsIf(data.placement, placement);
}

std::shared_ptr<Icon> ENodeCollectAnimal::defaultIcon() const { return animal ? animal->readyIcon : nullptr; }

void ENodeCollectAnimal::Filter(const AnimalCollectEvent& data, std::int32_t& increment) const {
    // CountsIf serves as a yes/no test here; a matching event with count 3 adds 3, not 1.
    increment = CountsIf(data.animal, animal) != 0 ? data.count : 0;
}

std::shared_ptr<Icon> ENodeCollectDecorAward::defaultIcon() const { return decorData ? decorData->icon : nullptr; }

void ENodeCollectDecorAward::Filter(const DecorAwardCollectEvent& data, std::int32_t& increment) const {
    increment = CountsIf(data.decor, decorData) != 0 ? data.count : 0;
}

std::shared_ptr<Icon> ENodeCompleteParty::defaultIcon() const { return character ? character->icon : nullptr; }

void ENodeCompleteParty::Filter(const PartyCompletedEvent& data, std::int32_t& increment) const {
    // Relies on the order of the PartyCompleteResult values: a result equal to the minimum passes.
    if (data.result < minFinishResult) {
        increment = 0;
        return;
    }
    // The null test must come first, because CountsIf returns 0 for an unset character.
    increment = !character ? 1 : CountsIf(data.character, character);
}

void ENodeCraftClothes::Filter(const CraftClothesEvent& data, std::int32_t& increment) const {
    increment = !clothes ? 1 : CountsIf(data.clothes, clothes);
}

std::int32_t ENodeCraftClothes::GetInitialCount() const {
    // With no particular clothing set, earlier possessions give no head start.
    if (!clothes) return 0;
    const IRoleplayingFacts* facts = IRoleplayingFacts::Current();
    return facts && facts->UserHasClothes(*clothes) ? 1 : 0;
}

std::shared_ptr<Icon> ENodeFinishRecipes::defaultIcon() const { return recipe ? recipe->icon : nullptr; }

void ENodeFinishRecipes::Filter(const RecipeCompleteEvent& data, std::int32_t& increment) const {
    increment = CountsIf(data.recipe, recipe);
}

void ENodeChangeClothing::Event(const ClothesChangedEvent& data, ExpeditionNodeProgress& progress,
                                bool& completed) const {
    (void)data;
    (void)progress;
    if (!requireClothing) {
        completed = true;
        return;
    }
    const IRoleplayingFacts* facts = IRoleplayingFacts::Current();
    // Looks at what is worn now in the required item's group, not at the event's data.
    const std::shared_ptr<ClothingData> worn = facts ? facts->WornClothing(requireClothing->clothingType) : nullptr;
    // Only ever sets the flag; a mismatch leaves the caller's value alone.
    if (worn && GameItem::Equals(worn.get(), requireClothing.get())) completed = true;
}

void ENodeEnergyLevelInTime::Event(const Inventory::ItemStackSpending& data, ExpeditionNodeProgress& progress,
                                   bool& completed) const {
    // Unlike the clothing node, this can also write false; if the guard fails, the flag keeps its
    // value.
    if (completeIfEnergyLessThan != 0 && data.stack.type == StackType::Energy) completed = ShouldComplete(progress);
}

void ENodeEnergyLevelInTime::Event(const Inventory::ItemStackAwarding& data, ExpeditionNodeProgress& progress,
                                   bool& completed) const {
    if (completeIfEnergyGreaterThan != 0 && data.stack.type == StackType::Energy) completed = ShouldComplete(progress);
}

void ENodeEnergyLevelInTime::Complete(ExpeditionNodeProgress& progress, const CompleteNode& args,
                                      bool& completed) const {
    (void)args;
    completed = ShouldComplete(progress);
}

bool ENodeEnergyLevelInTime::ShouldCompleteTimed(const ExpeditionNodeProgress& progress) const {
    (void)progress;
    korv::Profile* profile = korv::Profile::current();
    const std::int32_t energy = profile ? IInventoryFacts::Of(*profile).NormalEnergyCount() : 0;
    // Both limits are strict: with 20 and 100, energy 19 or 101 completes, while 20 to 100 does
    // not.
    if (completeIfEnergyLessThan > 0 && energy < completeIfEnergyLessThan) return true;
    // Without the lower bound of 1, an unset rule of 0 would be met by any positive energy.
    return completeIfEnergyGreaterThan >= 1 && energy > completeIfEnergyGreaterThan;
}

}  // namespace tamrows::configs
