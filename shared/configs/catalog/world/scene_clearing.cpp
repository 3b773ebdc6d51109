// Clearing scene objects and unlocking cloud cells on a scene's progress record.

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "shared/configs/catalog/prerequisites_exception.h"
#include "shared/configs/catalog/world/clearables.h"
#include "shared/configs/catalog/world/cloud_grid.h"
#include "shared/configs/catalog/world/invalid_object_exception.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/catalog/world/scene_progress.h"
#include "shared/configs/live/expeditions/node_events.h"
#include "shared/configs/live/offers/obstacle_discount_facts.h"
#include "shared/configs/live/offers/popup_noise.h"
#include "shared/framework/core/shared_logic_exception.h"
#include "shared/runtime/profile.h"
#include "shared/economy/inventory.h"
#include "shared/economy/shared_utils.h"
#include "shared/profile/requirement.h"
#include "shared/profile/stat_event.h"

namespace tamrows::configs {

namespace {

std::string ObjectText(SceneId id) { return std::to_string(static_cast<std::int32_t>(id)); }

// The discount in force for the current player, or null.
std::shared_ptr<ActiveObstacleDiscount> CurrentDiscount() {
    // No profile, no discount facts or no running discount all end as null, which SingleClear
    // treats as full price.
    korv::Profile* profile = korv::Profile::current();
    const IObstacleDiscountFacts* facts = profile ? IObstacleDiscountFacts::Of(*profile) : nullptr;
    return facts ? facts->GetObstacleDiscount() : nullptr;
}

// Puts the inventory's reward list back when a mass clear ends, also by an error.
class CollectedAwardsRestore {
public:
    // Moving from an optional leaves it engaged, so this does not switch collecting off; MassClear
    // sets up and resets its own list for each object.
    explicit CollectedAwardsRestore(Inventory& inventory)
        : inventory_(inventory), remembered_(std::move(inventory.collectedAwards)) {}
    ~CollectedAwardsRestore() { inventory_.collectedAwards = std::move(remembered_); }
    // A copy would write the list back a second time, after it had been moved away.
    CollectedAwardsRestore(const CollectedAwardsRestore&) = delete;
    CollectedAwardsRestore& operator=(const CollectedAwardsRestore&) = delete;

private:
    // Held by reference, so the inventory must outlive this guard.
    Inventory& inventory_;
    std::optional<std::vector<ItemStack>> remembered_;
};

}  // namespace

// Both checks run before the group is marked, so a failed call leaves the record unchanged.
void SceneProgress::ClearGroup(CloudId group) {
    if (!CanAccessGroup(group)) throw korv::AssertionException("Group " + CloudIdText(group) + " is not accessible");
    if (!clouds()[static_cast<std::int32_t>(group)].IsCleared(*this, static_cast<std::int32_t>(SceneId::None))) {
        throw korv::AssertionException("Group " + CloudIdText(group) + " is not cleared");
    }
    groups.Set(group, true);
}

// `visited` is both input and output: cells already in it are not entered again, and new ones are
// appended in the order found. The starting cell is added without any check, so the caller must
// have tested it. If cell 5 has neighbours 6 and 7, and 6 leads to 8, all cleared and not yet
// unlocked, the order is 5, 6, 8, 7.
void SceneProgress::GetUnlockedGroupsFrom(CloudId id, std::vector<CloudId>& visited, SceneId ignore) const {
    // The walk is depth first as a recursive one would be: each stack entry is a cell's neighbour
    // walk, resumed after the walk of the neighbour it descended into.
    std::unordered_set<std::int32_t> seen;
    for (const CloudId cell : visited) seen.insert(static_cast<std::int32_t>(cell));
    const CloudGrid& grid = clouds();
    visited.push_back(id);
    seen.insert(static_cast<std::int32_t>(id));
    std::vector<CloudCursor::NeighbourIterator> stack{grid[static_cast<std::int32_t>(id)].GetNeighbours()};
    while (!stack.empty()) {
        if (!stack.back().MoveNext()) {
            stack.pop_back();
            continue;
        }
        // A copy, because the push_back below may reallocate the stack and move the iterator it
        // came from.
        const CloudCursor neighbour = stack.back().Current();
        const CloudId cell = neighbour.index();
        // Groups already unlocked end the walk in their direction, so cells behind them are
        // reached only by another route.
        if (groups[cell] || seen.contains(static_cast<std::int32_t>(cell))) continue;
        if (!neighbour.IsCleared(*this, static_cast<std::int32_t>(ignore))) continue;
        visited.push_back(cell);
        seen.insert(static_cast<std::int32_t>(cell));
        stack.push_back(neighbour.GetNeighbours());
    }
}

// Starts one walk from each cleared, accessible cell that no earlier walk has reached.
// CanAccessGroup is asked only of these starting cells; the neighbours a walk adds need only be
// cleared. A cell skipped at its own turn can therefore still be added by a later walk.
std::vector<CloudId> SceneProgress::GetUnlockedGroupsAll() const {
    std::vector<CloudId> visited;
    const CloudGrid& grid = clouds();
    const std::int32_t count = grid.Length();
    for (std::int32_t id = 0; id < count; ++id) {
        const auto cell = static_cast<CloudId>(id);
        if (groups[cell] || std::find(visited.begin(), visited.end(), cell) != visited.end()) continue;
        if (!grid[id].IsCleared(*this, static_cast<std::int32_t>(SceneId::None)) || !CanAccessGroup(cell)) continue;
        GetUnlockedGroupsFrom(cell, visited, SceneId::None);
    }
    return visited;
}

// Puts energy into one object and answers the energy to charge. `transaction` is updated in place.
// The caller is expected to have checked access and that the object is not already cleared, as
// MassClear does.
std::int32_t SceneProgress::SingleClear(SceneId id, CloudId cloud, std::int32_t useEnergy, TransactionInfo& transaction,
                                        bool useDiscount, bool adsChest) {
    const auto index = static_cast<std::int32_t>(id);
    const std::shared_ptr<ClearableObjectData> rule = config ? config->GetEntityData<ClearableObjectData>(index) : nullptr;
    const std::int32_t spent = odata[id];

    std::int32_t offer = useEnergy;
    if (useEnergy >= 0 && useDiscount) {
        if (const std::shared_ptr<ActiveObstacleDiscount> discount = CurrentDiscount()) {
            // Converts the progress so far to discounted energy, adds the new energy, converts the
            // sum back and takes the old progress off. If a discount made 2 progress cost 1
            // energy, progress 10 and 5 new energy would give 20 - 10 = 10 to offer.
            offer = discount->ActualEnergyToSpentEnergy(useEnergy + discount->SpentEnergyToActualEnergy(spent, rule.get()),
                                                        rule.get()) -
                    spent;
        }
    }

    const SceneObstacleExtraData* extra = config ? SceneObjectDataExt::Get(config->obstacleExtras, index) : nullptr;
    // Tested before anything is written, so a missing prerequisite leaves the object's progress as
    // it was.
    if (extra && extra->prerequisite && !SharedUtils::IsCompleted(extra->prerequisite.get())) {
        throw PrerequisitesException(Requirement::ExpeditionNode(extra->prerequisite.get(), false));
    }
    // An object with extras but no rule is allowed: it skips the energy part and is cleared at
    // once with a charge of 0.
    if (!extra && !rule) throw InvalidObjectException(config, id, "obstacle");

    const SceneIdRef target(config, index);
    std::int32_t charge = 0;
    if (rule) {
        ClearParameters parameters;
        parameters.target = target;
        parameters.usedEnergy = offer;
        parameters.progress = spent;
        parameters.transaction = transaction;
        // config can be dereferenced here because a rule is only found when there is one.
        parameters.energyCashback = config->energyCashback;
        parameters.cloud = clouds()[static_cast<std::int32_t>(cloud)];
        const bool done = rule->Clear(parameters, *this);
        transaction = parameters.transaction;
        // With a discount the rule may use more than the player offered, so the charge is capped:
        // 5 offered and 10 used charges 5.
        charge = std::min(useEnergy, parameters.usedEnergy);
        if (!done) {
            // The progress is kept for the next call, which reads it back as `spent`; the event,
            // the extra rewards and the statistics wait for the call that finishes the object.
            odata.Set(id, parameters.progress);
            return charge;
        }
        odata.Remove(id);
    }

    // Sent before the object is marked cleared and before its extra rewards are awarded. The rule
    // pointer is null for an object that has only extras.
    korv::ModuleBase::DispatchServerEvent(SceneClearEvent{rule.get(), target, this, adsChest});
    cleared.Set(id, true);
    if (extra && !extra->rewards.empty()) transaction.Award(Inventory::ExpandAwards(extra->rewards, false, 1));
    SendClearStatistics(id, cloud);
    // Added as unsigned so that an overflow wraps around instead of being undefined behaviour.
    energySpent = static_cast<std::int32_t>(static_cast<std::uint32_t>(energySpent) + static_cast<std::uint32_t>(charge));
    return charge;
}

void SceneProgress::SendClearStatistics(SceneId id, CloudId cloud) const {
    const Vector2Int position = clouds().CloudIdToCloudPos(static_cast<std::int32_t>(cloud));
    StatEvent("SceneClear", "Clear", false, 1)
        .SetItem(config.get(), static_cast<std::int32_t>(id))
        .SetPosition(static_cast<float>(position.x), static_cast<float>(position.y))
        .Send();
}

// Works through the list in order with `energy` as a shared budget: with 10 and a first charge of
// 6, the next object is offered 4. Entries without an object unlock their group and cost nothing.
void SceneProgress::MassClear(const std::vector<ObjectWithGroup>& objects, std::int32_t energy, TransactionInfo& transaction,
                              EntityRewards& entityRewards) {
    Inventory& inventory = Inventory::Instance();
    const CollectedAwardsRestore restore(inventory);
    for (const ObjectWithGroup& entry : objects) {
        if (entry.id == SceneId::None) {
            ClearGroup(entry.group);
            continue;
        }
        // Stops the whole list, so group entries after this point are not unlocked either; those
        // before it are, even with no energy.
        if (energy < 1) break;
        // Checked at each object's turn rather than up front, so the check sees the groups and
        // objects cleared earlier in the list.
        if (!CanAccessObject(entry)) {
            throw korv::AssertionException("Object " + ObjectText(entry.id) + " is not accessible from group " +
                                           CloudIdText(entry.group));
        }
        if (cleared[entry.id]) throw korv::AssertionException("Object " + ObjectText(entry.id) + " already cleared");
        // A fresh list for each object keeps its awards apart from those of the others, and the
        // dereference below needs the optional to be engaged.
        inventory.collectedAwards.emplace();
        energy -= SingleClear(entry.id, entry.group, energy, transaction, false, false);
        entityRewards.Set(entry.id, std::move(*inventory.collectedAwards));
        // Moving the list out leaves the optional engaged, so it is reset before the next entry.
        inventory.collectedAwards.reset();
    }
}

}  // namespace tamrows::configs
