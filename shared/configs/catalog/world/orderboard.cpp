/*
 * Builds orders for the order board from the loaded configuration, the player's level, the items
 * cache and the profile's random generator. OrderboardData compares the orders already in the
 * slots with the limits for the level and picks a generator, which then fills in the requirements
 * and awards. The regular and special generators can hand the work to another generator and mark
 * the result as their own, which ties the slot counts to the configured entry. Failure is reported
 * through the return value, so callers test it before using the order. Random draws advance shared
 * state, so their number and sequence are part of the result.
 */
#include "shared/configs/catalog/world/orderboard.h"

#include <algorithm>
#include <map>

#include "shared/configs/catalog/exception_extensions.h"
#include "shared/configs/catalog/world/advertisement_facts.h"
#include "shared/configs/catalog/world/detail/loaded_instance.h"
#include "shared/configs/catalog/world/detail/order_rules.h"
#include "shared/configs/catalog/world/new_player_experience.h"
#include "shared/configs/catalog/world/order_records.h"
#include "shared/configs/itemsmap/items_map.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/economy/inventory.h"
#include "shared/profile/rng.h"

namespace tamrows::configs {

std::shared_ptr<OrderboardData> OrderboardData::Instance() { return detail::LastLoaded<OrderboardData>(); }

// Generators ------------------------------------------------------------------------------------

bool OrderboardGenerator::TryGenerateOrder(Orderboard&, std::shared_ptr<Order>& order) const {
    order = nullptr;
    return false;
}

// Finds the element by address, so the returned pointer shares ownership with the board's own
// list. The cast gives null for a missing owner as well as for an owner of another type.
std::shared_ptr<OrderboardGenerator> OrderboardGenerator::SharedFromOwner() const {
    const auto* board = dynamic_cast<const OrderboardData*>(owner);
    if (!board) return nullptr;
    for (const auto& element : board->elements) {
        if (element.get() == this) return element;
    }
    return nullptr;
}

namespace {

// The generator as the order's generator: its owner's element, else a reference that does not
// own it (the configs outlive every request).
std::shared_ptr<OrderboardGenerator> Held(const OrderboardGenerator& generator) {
    if (auto held = generator.SharedFromOwner()) return held;
    // The aliasing constructor over an empty shared_ptr gives a pointer that tests true but has no
    // control block. Copies of it never delete the generator, so the generator must stay alive by
    // other means.
    return std::shared_ptr<OrderboardGenerator>(std::shared_ptr<void>(), const_cast<OrderboardGenerator*>(&generator));
}

using ItemList = std::vector<std::shared_ptr<ItemData>>;

// The candidates of one slot: the items of `source`, in cache order, of a difficulty in the slot's
// range that orders may ask for and that are not chosen yet.
ItemList SlotCandidates(const ItemList& source, const RegularOrderGenerator::SlotData& slot, const ItemList& chosen) {
    ItemList candidates;
    for (const auto& item : source) {
        if (!item || !slot.difficulty.Contains(item->difficulty) || !item->SafeForGeneratingInOrder(false)) continue;
        // Items are compared by pointer, so an item picked by an earlier slot cannot be asked for
        // twice in one order.
        if (std::find(chosen.begin(), chosen.end(), item) != chosen.end()) continue;
        candidates.push_back(item);
    }
    return candidates;
}

}  // namespace

// A negative result puts x first. Equal difficulties give 0, which leaves the tie to the stable
// sort in TryGenerateOrder.
std::int32_t RegularOrderGenerator::Compare(const ItemData& x, const ItemData& y) { return x.difficulty - y.difficulty; }

bool RegularOrderGenerator::Fallback(Orderboard& orderboard, std::shared_ptr<Order>& order) const {
    if (fallback && fallback->TryGenerateOrder(orderboard, order) && order) {
        // The mark is written after the inner generator has set its own, so the outermost
        // generator wins. GenerateOrder therefore counts the order against this generator's limits
        // and not against those of the fallback.
        order->generator = Held(*this);
        return true;
    }
    order = nullptr;
    return false;
}

bool RegularOrderGenerator::TryGenerateOrder(Orderboard& orderboard, std::shared_ptr<Order>& order) const {
    order = nullptr;
    ItemsMap* map = ItemsMap::Instance();
    if (!map) return false;
    const PrecomputedItemsCache& cache = map->Current();
    // The clamp below needs an upper bound of at least 1, so an empty cache has to leave here.
    // With 50 cached levels, a level 60 player gets the items of level 50.
    if (cache.levels() < 1) return false;
    const std::int32_t level = std::clamp(Inventory::InstanceReadonly().level, 1, cache.levels());
    const auto& [all, recent] = cache.OrderboardItemsAtLevel(level);

    // The draws run in a fixed sequence: the number of items, the picks slot by slot, one count
    // per sorted item, the experience bonus, then the money bonus. Moving or adding a draw changes
    // every later value taken from the same generator state.
    RNG& rng = RNG::Instance();
    const std::int32_t wanted = rng.Range(totalItemCount);
    ItemList chosen;
    for (const SlotData& slot : slots) {
        // A slot gives at most its itemCount and never more than is still missing. With 3 wanted
        // and two slots of 2, the first gives 2 and the second gives 1.
        const std::int32_t want = std::min(slot.itemCount, wanted - static_cast<std::int32_t>(chosen.size()));
        if (want <= 0) break;
        ItemList candidates = SlotCandidates(slot.preferRecentItems ? *recent : *all, slot, chosen);
        // A single candidate with none in the inventory hands the whole order to Fallback, and
        // items chosen by earlier slots are dropped. An empty candidate list passes this test and
        // is handled by the size check below.
        if (slot.preferInventoryItems &&
            std::any_of(candidates.begin(), candidates.end(), [](const auto& item) { return item->inventoryCount() == 0; })) {
            return Fallback(orderboard, order);
        }
        // A shortage in the first slot that picks leads to the fallback. In a later slot it only
        // ends the picking, and the order goes on with fewer items than were wanted.
        if (static_cast<std::int32_t>(candidates.size()) < want) {
            if (chosen.empty()) return Fallback(orderboard, order);
            break;
        }
        for (std::int32_t pick = 0; pick < want; ++pick) {
            const auto index = static_cast<std::size_t>(rng.To(static_cast<std::int32_t>(candidates.size())));
            chosen.push_back(candidates[index]);
            // Removing the pick makes this a draw without replacement, and the size passed to the
            // next draw shrinks with the list.
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(index));
        }
    }
    // One stable sort, so items of equal difficulty keep their drawn order on client and server.
    std::stable_sort(chosen.begin(), chosen.end(), [](const auto& x, const auto& y) { return Compare(*x, *y) < 0; });

    // A generator whose owner is not an order board has no level table, so its counts stay
    // unscaled.
    const auto* board = dynamic_cast<const OrderboardData*>(owner);
    const float multiplier =
        board ? BinarySearch::AtCurrentLevel(std::span<const Dependency<float>>(board->levelItemCountMultiplier), Dependency<float>(1.0f)).value
              : 1.0f;
    auto result = std::make_shared<Order>();
    std::int32_t expSum = 0;
    std::int32_t moneySum = 0;
    for (const auto& item : chosen) {
        const IntRange range = detail::Clamped(itemContPerDifficulty, item->difficulty);
        // Both ends are scaled and rounded before the draw. A range of 2 to 5 with multiplier 1.5
        // gives 3 and 7.5, which rounds to 8; the draw excludes its upper bound, hence the added
        // 1, and yields 3 to 8.
        const std::int32_t lo = detail::RoundHalfEven(multiplier * static_cast<float>(range.min));
        const std::int32_t hi = detail::RoundHalfEven(multiplier * static_cast<float>(range.max));
        const std::int32_t count = rng.Range(lo, korv::WrapAdd(hi, 1));
        result->required.push_back(ItemStack::Item(item.get(), count));
        expSum = korv::WrapAdd(expSum, korv::WrapMul(count, item->orderExp));
        moneySum = korv::WrapAdd(moneySum, korv::WrapMul(count, item->orderMoney));
    }
    // Experience and money each draw their own bonus, so the two can differ within one order.
    // Halves go to the even number: a sum of 15 with bonus 0.5 is 22.5 and becomes 22, while 25
    // gives 37.5 and becomes 38.
    const std::int32_t exp = detail::RoundHalfEven((rng.Range(rewardBonus) + 1.0f) * static_cast<float>(expSum));
    const std::int32_t money = detail::RoundHalfEven((rng.Range(rewardBonus) + 1.0f) * static_cast<float>(moneySum));
    result->award = {ItemStack::Money(money), ItemStack::Experience(exp)};
    result->generator = Held(*this);
    order = std::move(result);
    return true;
}

bool SpecialOrderGenerator::TryGenerateOrder(Orderboard& orderboard, std::shared_ptr<Order>& order) const {
    order = nullptr;
    std::int32_t index = -1;
    const auto group = BinarySearch::At(std::span<const Dependency<SpecialOrderLevelGroup>>(levelGroups),
                                        Inventory::InstanceReadonly().level, index);
    // The search reports a level without a group through a negative index, so the index is tested
    // before the group's source is used.
    if (index < 0 || !group.value.source) return false;
    if (!group.value.source->TryGenerateOrder(orderboard, order) || !order) {
        order = nullptr;
        return false;
    }
    // Replaces the mark left by the source, so the order counts as this generator's when
    // GenerateOrder tallies the slots.
    order->generator = Held(*this);
    order->award.insert(order->award.end(), group.value.specialAwards.begin(), group.value.specialAwards.end());
    return true;
}

bool AdsOrderGenerator::TryGenerateOrder(Orderboard& orderboard, std::shared_ptr<Order>& order) const {
    // The order is filled in before the availability checks, so a false result still leaves one
    // behind. A non-null order alone is no sign of success here.
    order = std::make_shared<Order>();
    order->generator = Held(*this);
    if (adsPlacement) order->award = adsPlacement->rewards;
    const IAdvertisementFacts* ads = IAdvertisementFacts::Current();
    if (!adsPlacement || !ads || !ads->IsPlacementAvailable(*adsPlacement)) return false;
    const auto slots = orderboard.Slots();
    return std::none_of(slots.begin(), slots.end(),
                        [](const auto& existing) { return existing && existing->type() == OrderType::Ads; });
}

// The board -----------------------------------------------------------------------------------------

Requirement OrderboardData::specialOrderRequirememt() const {
    return Requirement::NpeRequirement(NewPlayerExperienceProgression::OrderboardSpecialOrder);
}

// The loop stops at the first entry above the level, so the list has to be in ascending order.
// With entries for levels 1, 5 and 10, level 7 gets the entry for 5.
const OrderPerLevelConfiguration* OrderboardData::LevelConfigurationAt(std::int32_t level) const {
    const OrderPerLevelConfiguration* inForce = nullptr;
    for (const auto& entry : levelConfiguration) {
        if (entry.level > level) break;
        inForce = &entry;
    }
    return inForce;
}

std::shared_ptr<Order> OrderboardData::GenerateOrder(Orderboard& orderboard, const OrderPerLevelConfiguration* levelConfig) const {
    std::shared_ptr<NewPlayerExperienceConfig> npe;
    if (NewPlayerExperienceConfig::IsNewPlayerExperienceActive(npe) && orderboard.totalOrders >= 0 &&
        static_cast<std::size_t>(orderboard.totalOrders) < npe->firstOrders.size()) {
        // These orders carry no generator, so the tally further down skips them and they use up
        // none of the limits.
        const FirstOrder& first = npe->firstOrders[static_cast<std::size_t>(orderboard.totalOrders)];
        auto order = std::make_shared<Order>();
        order->required = first.required;
        order->award = first.award;
        return order;
    }
    const std::int32_t level = Inventory::InstanceReadonly().level;
    const OrderPerLevelConfiguration* config = levelConfig ? levelConfig : LevelConfigurationAt(level);
    // The code below dereferences config without another check, so it relies on this call not
    // returning.
    if (!config) ExceptionExtensions::Fail(this, "No order board configuration for level " + std::to_string(level));

    std::map<std::int32_t, std::int32_t> counts;
    for (const auto& order : orderboard.Slots()) {
        if (order && order->generator) ++counts[order->generator->index];
    }
    // Orders and limits are matched by generator index, not by pointer. An entry without a type
    // counts as 0.
    const auto countOf = [&](const OrderPerLevelConfiguration::OrderTypeLimits& limit) {
        if (!limit.type) return 0;
        const auto found = counts.find(limit.type->index);
        return found == counts.end() ? 0 : found->second;
    };

    RNG& rng = RNG::Instance();
    const OrderPerLevelConfiguration::OrderTypeLimits* chosen = nullptr;
    std::int32_t candidates = 0;
    for (auto it = config->limits.rbegin(); it != config->limits.rend(); ++it) {
        const std::int32_t count = countOf(*it);
        // A minimum takes precedence over the random choice: the first unmet one that yields an
        // order returns at once, whatever candidates were collected before. An entry whose
        // generator fails here is skipped and does not become a candidate.
        if (count < it->min) {
            std::shared_ptr<Order> order;
            if (it->type && it->type->TryGenerateOrder(orderboard, order) && order) return CheckSameOrder(orderboard, order);
            continue;
        }
        // Each candidate ends up equally likely without a list of them. With three, the last
        // replaces the choice with chance 1/3, and the second survives with 1/2 times 2/3, which
        // is also 1/3.
        if (count < it->max) {
            // Reservoir sampling: the first candidate without a draw, the i-th later one when To(i + 1) is 0.
            if (candidates == 0 || rng.To(candidates + 1) == 0) chosen = &*it;
            ++candidates;
        }
    }
    // Reached when no entry qualified for the random choice. The first entry is then used
    // regardless of its own count.
    if (!chosen && !config->limits.empty()) chosen = &config->limits.front();
    std::shared_ptr<Order> order;
    if (chosen && chosen->type && chosen->type->TryGenerateOrder(orderboard, order) && order) return order;
    // A failed generator still gives the caller a non-null order, with no generator set.
    return std::make_shared<Order>();
}

std::shared_ptr<Order> OrderboardData::GenerateSpecialOrder(Orderboard& orderboard) const {
    std::shared_ptr<Order> order;
    if (specialGenerator && specialGenerator->TryGenerateOrder(orderboard, order) && order) return order;
    return GenerateOrder(orderboard, nullptr);
}

std::shared_ptr<Order> OrderboardData::GenerateAdsOrder(Orderboard& orderboard) const {
    std::shared_ptr<Order> order;
    // The boolean result is tested first because the ads generator can leave an order behind when
    // it refuses. That order is dropped.
    if (adsGenerator && adsGenerator->TryGenerateOrder(orderboard, order) && order) return order;
    return GenerateOrder(orderboard, nullptr);
}

bool OrderboardData::HasSameOrder(const Orderboard& board, const Order& order) {
    const auto slots = board.Slots();
    return std::any_of(slots.begin(), slots.end(),
                       [&](const auto& existing) { return existing && existing->RequirementsEquals(order); });
}

// The order must not be in a slot of the board yet, since it would match itself on each pass. If
// the board already asks for 3 and for 4 of the same single item, an order for 3 goes to 4, then
// 5, and its money stack gains orderMoney twice.
std::shared_ptr<Order> OrderboardData::CheckSameOrder(const Orderboard& board, std::shared_ptr<Order> order) {
    if (!order || order->required.empty()) return order;
    while (HasSameOrder(board, *order)) {
        ItemStack& first = order->required.front();
        const std::shared_ptr<ItemData> item = first.item();
        if (!item) break;
        first.amount = korv::WrapAdd(first.amount, 1);
        // Only stacks already in the award grow, and other currencies keep their amounts. The
        // raise uses the item's plain values, without the random bonus.
        for (ItemStack& award : order->award) {
            if (award.type == StackType::Currency && award.index == static_cast<std::int32_t>(CurrencyType::Money)) {
                award.amount = korv::WrapAdd(award.amount, item->orderMoney);
            } else if (award.type == StackType::Experience) {
                award.amount = korv::WrapAdd(award.amount, item->orderExp);
            }
        }
    }
    return order;
}

float OrderboardData::GetAdvantageMultiplier() const {
    // The advantage is dereferenced only after IsAvailable has accepted it.
    return AdvantageUtils::IsAvailable(advantage.get()) ? advantage->multiplier : 1.0f;
}

}  // namespace tamrows::configs
