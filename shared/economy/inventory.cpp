/*
 * Carries out the awards, spends and counts of what the player owns, choosing the rule by stack
 * type. Currencies, energies and special rewards apply their own changes, items and experience are
 * changed here, and some kinds go to handlers that feature modules install. Award and Spend change
 * the state first, then dispatch the server event and send the statistics, so an exception or
 * early return leaves those later steps out. While a rewards response is collecting, each award
 * that completes is also merged into its list, which the response takes over after the request.
 */
#include "shared/economy/inventory.h"

#include <array>
#include <string>

#include "shared/framework/core/arithmetic.h"
#include "shared/framework/core/system_errors.h"
#include "shared/runtime/profile.h"
#include "shared/framework/serialization/serialization_errors.h"
#include "shared/economy/economy_balance.h"
#include "shared/economy/inventory_events.h"
#include "shared/economy/item_stack_collection.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/economy/not_enough_resources_exception.h"
#include "shared/profile/player_payment_facts.h"
#include "shared/profile/special_reward.h"
#include "shared/profile/rng.h"
#include "shared/profile/stat_event.h"

namespace tamrows {

using configs::ItemStack;
using configs::StackType;

namespace {

// TamrowerPoints must stay the highest value of StackType: a type numbered after it falls outside
// the table, and SetStackHandler would ignore it.
constexpr std::size_t kStackTypes = static_cast<std::size_t>(StackType::TamrowerPoints) + 1;

// A function-local static is built on first use, so handlers can be installed during static
// initialisation whatever the order. The table is shared by all inventories, not kept per profile.
std::array<std::shared_ptr<IInventoryStackHandler>, kStackTypes>& Handlers() {
    static std::array<std::shared_ptr<IInventoryStackHandler>, kStackTypes> handlers;
    return handlers;
}

// The id's enumeration text: its decimal number, "None" for 0.
std::string IdText(korv::ItemId id) {
    return id == korv::ItemId::None ? std::string("None") : std::to_string(static_cast<std::int32_t>(id));
}

std::string TypeName(StackType type) { return std::string(configs::ToString(type)); }

}  // namespace

// Queries ---------------------------------------------------------------------------------------

std::int32_t Inventory::NormalEnergyCount() const {
    return energy[configs::EnergyType::Normal]->CurrentCount(GetEnergyConfig(configs::EnergyType::Normal));
}

std::int32_t Inventory::maxExperience() const {
    LevelData data;
    // The need is stored with the level being reached: a player at level 4 reads the record of
    // level 5.
    if (!IEconomyBalance::Current().GetLevelData(level + 1, data)) return 0;
    return data.needExp;
}

bool Inventory::AvailableLevelUp() const {
    const std::int32_t need = maxExperience();
    // The first test matters at the last level, where the need is 0 and any experience would
    // otherwise pass for a level-up.
    return need >= 1 && experience >= need;
}

const IEnergyConfig& Inventory::GetEnergyConfig(configs::EnergyType type) {
    // Looked up on every call, so a subscription that starts or ends changes the maximum and the
    // restoration time at the next read or change.
    const IEnergyTypeConfig* config = IEconomyBalance::Current().GetEnergyType(type);
    if (!config) throw korv::InvalidOperationException("No energy config for " + std::string(configs::ToString(type)));
    // Outside a profile (configuration checks) and without a payments module the plain variant
    // applies.
    korv::Profile* profile = korv::Profile::current();
    const IPlayerPaymentFacts* payments = profile ? IPlayerPaymentFacts::Of(*profile) : nullptr;
    return config->GetEnergyConfig(payments != nullptr && payments->IsSubscriptionActive());
}

EnergyWrapper Inventory::Energy(configs::EnergyType type) const { return EnergyWrapper(GetEnergyConfig(type), *energy[type]); }

std::int32_t Inventory::Count(korv::ItemId id) const { return items[id]; }

std::int32_t Inventory::ItemCount(korv::ItemId id) const {
    std::int32_t count = 0;
    // A miss leaves the count at 0, whereas the indexing in Count needs a loaded config for the
    // id.
    items.TryGetValue(id, count);
    return count;
}

std::int32_t Inventory::Count(const ItemStack& stack) const {
    switch (stack.type) {
        case StackType::Currency:
            return CurrencyOf(stack.currencyType()).count;
        case StackType::Experience:
            return experience;
        case StackType::Item: {
            std::int32_t count = 0;
            items.TryGetValue(stack.ItemId(), count);
            return count;
        }
        case StackType::Special: {
            // An unknown special counts as 0 here, while awarding or spending it raises an error.
            const std::shared_ptr<ISpecialReward> reward = ItemStackExtensions::GetSpecialReward(stack);
            return reward ? reward->resourceCount() : 0;
        }
        case StackType::Energy:
            // Includes the energy regenerated up to now without storing it.
            return Energy(stack.energyType()).count();
        case StackType::ExpeditionItem:
        case StackType::TamrowerPoints:
            // Without an installed handler the player simply has none of this kind.
            if (IInventoryStackHandler* handler = GetStackHandler(stack.type)) return handler->Count(stack);
            return 0;
        // Kinds such as DropTable or Relation have no count, so Enough fails for them as soon as
        // the amount is above 0.
        default:
            return 0;
    }
}

bool Inventory::Enough(std::span<const ItemStack> itemStacks, bool checkForDuplicates) const {
    // Merging matters when a list repeats an item: with 5 held, two stacks of 3 each pass alone,
    // but merged they need 6 and fail. Without the flag each stack is compared with the whole
    // holding.
    if (checkForDuplicates) {
        ItemStackCollection merged;
        merged.Add(itemStacks);
        for (const ItemStack& stack : merged) {
            if (!Enough(stack)) return false;
        }
        return true;
    }
    for (const ItemStack& stack : itemStacks) {
        if (!Enough(stack)) return false;
    }
    return true;
}

std::vector<ItemStack> Inventory::AllItems() const {
    std::vector<ItemStack> result;
    for (const auto& entry : items) {
        // Spend and RawSubtract set a used-up item to 0 instead of erasing it, so such entries are
        // filtered out here.
        if (entry.second <= 0) continue;
        // The collection holds every kind of GameItem; those that are not ItemData are left out,
        // and AllOfType lists them by class.
        if (const auto* item = dynamic_cast<const configs::ItemData*>(entry.first.get())) {
            result.push_back(ItemStack::Item(item, entry.second));
        }
    }
    return result;
}

std::vector<ItemStack> Inventory::ExpandAwards(std::span<const ItemStack> awards, bool recursive, std::int32_t amount) {
    std::vector<ItemStack> result;
    for (const ItemStack& award : awards) {
        // Results stay in award order and are not merged, so equal stacks can appear more than
        // once.
        std::vector<ItemStack> expanded = ExpandAward(award, recursive, amount);
        result.insert(result.end(), expanded.begin(), expanded.end());
    }
    return result;
}

std::vector<ItemStack> Inventory::ExpandAward(const ItemStack& award, bool recursive, std::int32_t amount) {
    if (award.type == StackType::Nothing) return {};
    if (award.type != StackType::DropTable) return {award};
    const std::shared_ptr<configs::DropTable> table = configs::GameData::Get<configs::DropTable>(award.ItemId(), true);
    std::vector<ItemStack> drop = table->Drop(amount);
    // The amount applies to the outer table; tables found inside its drop are each dropped with 1.
    // When not recursive, the drop is returned as it came, with any nested tables or Nothing
    // stacks still in it.
    return recursive ? ExpandAwards(drop, true, 1) : drop;
}

// Changes ---------------------------------------------------------------------------------------

void Inventory::Award(const ItemStack& stack, const TransactionInfo& info) {
    if (stack.amount < 0) throw korv::NotSupportedException("Invalid award item amount " + stack.ToString());
    // From here on two stacks matter: the working one is applied and reported, while the original
    // is what the reward list records.
    ItemStack working = stack.type == StackType::PackageItem ? stack.ExpandPackage() : stack;
    std::int32_t after = 0;
    float cost = 0;
    bool handled = false;
    // An ItemChance that wins becomes one unit of its item and goes round once more as an Item.
    while (!handled) {
        // Set first so that a normal case ends the loop; a won ItemChance clears it once, and the
        // Item it turns into cannot clear it again, so there are at most two rounds.
        handled = true;
        switch (working.type) {
            case StackType::Currency: {
                CurrencyAmount& amount = CurrencyOf(working.currencyType());
                // The total and the cost are read after this call, because it updates the record
                // they come from.
                amount.Award(working.amount, working.currencyType(), info);
                after = amount.count;
                cost = amount.cost;
                DispatchServerEvent(CurrencyCollectEvent{working.amount, working.currencyType()});
                break;
            }
            case StackType::Experience:
                // Only the experience grows here; the level is left as it is, even when the need
                // is reached.
                experience = korv::WrapAdd(experience, working.amount);
                after = experience;
                break;
            case StackType::Item: {
                const std::shared_ptr<configs::ItemData> item = working.item();
                // Does not return, so the item is non-null below and nothing has been changed yet.
                if (!item) RewardIncorrect("Item id", working.ItemId());
                after = korv::WrapAdd(items.GetOrDefault(item), working.amount);
                items.Set(std::shared_ptr<configs::GameItem>(item), after);
                DispatchServerEvent(ItemCollectEvent{working.amount, working.ItemId()});
                break;
            }
            case StackType::DropTable: {
                const std::shared_ptr<configs::DropTable> table = working.dropTable();
                if (!table) RewardIncorrect("drop table id", working.ItemId());
                // One entry per chest: an amount of 3 adds the same table three times, each to be
                // opened separately. Nothing is rolled now.
                for (std::int32_t i = 0; i < working.amount; ++i) pendingChests.push_back(table);
                after = 0;
                break;
            }
            case StackType::Special: {
                const std::shared_ptr<ISpecialReward> reward = ItemStackExtensions::GetSpecialReward(working);
                if (!reward) RewardIncorrect("Special id", working.ItemId());
                // Stays -1 in the statistics when the reward does not set a count of its own.
                after = -1;
                // False ends the whole award: no awarding event, no entry in the reward list and
                // no statistics.
                if (!reward->Award(working.amount, info, after)) return;
                break;
            }
            case StackType::Energy:
                energy[working.energyType()]->Award(GetEnergyConfig(working.energyType()), working.amount, after);
                break;
            case StackType::Relation: {
                IInventoryStackHandler* handler = GetStackHandler(StackType::Relation);
                // A missing handler is an error for Relation, while for ExpeditionItem and
                // TamrowerPoints below it makes the award end silently.
                if (!handler) RewardIncorrect("character id", working.ItemId());
                if (!handler->Award(working, info, after)) return;
                break;
            }
            case StackType::ItemChance:
                // The amount is the winning threshold out of 1000: with 250, a roll of 249 wins
                // and 250 loses. A number is drawn either way, and a loss ends without any event
                // or list entry.
                if (RNG::Instance().To(1000) >= working.amount) return;
                working = ItemStack(StackType::Item, 1, working.ItemId());
                handled = false;
                break;
            case StackType::ExpeditionItem:
            case StackType::TamrowerPoints: {
                IInventoryStackHandler* handler = GetStackHandler(working.type);
                if (!handler || !handler->Award(working, info, after)) return;
                break;
            }
            default:
                return;
        }
    }

    // Sent after the change, so listeners that read the inventory see the new totals.
    DispatchServerEvent(ItemStackAwarding{info, working});
    // Records the stack as it was passed in: a package is listed unexpanded and a won chance as
    // its ItemChance, unlike the event above and the statistics below.
    RecordAward(stack);

    StatEvent event("Resource", "Award", false, 1);
    event.Amount(working.amount, after)
        .SetItem(TypeName(working.type), working.ItemId(), working.index)
        .SetSource(info.source->name(), info.id, static_cast<std::int32_t>(info.fid),
                   info.extra ? std::optional<std::string>(info.extra->GetDetails()) : std::nullopt)
        .SetItemCost(cost);
    // Purchase details are added to the same event, and only for transactions that carry them.
    if (const auto& extra = info.extra) {
        if (extra->purchase) event.PaymentPackage(extra->purchase.get(), nullptr);
        event.XsollaPayment(extra->xsollaPurchase.get());
        if (extra->detail) event.DetailSingle(extra->detail);
        if (extra->paymentPackage) event.PaymentPackageRaw(extra->paymentPackage, std::nullopt);
        event.GrossUsdAmount(extra->costUsd());
    }
    event.Send();
}

void Inventory::Spend(const ItemStack& stack, const TransactionInfo& info) {
    if (stack.amount < 0) throw korv::NotSupportedException("Invalid spend item amount " + stack.ToString());
    std::int32_t after = 0;
    float cost = 0;
    switch (stack.type) {
        case StackType::Nothing:
            // Spending nothing succeeds without events or statistics.
            return;
        case StackType::Currency: {
            CurrencyAmount& amount = CurrencyOf(stack.currencyType());
            amount.Spend(stack.amount, info);
            after = amount.count;
            cost = amount.cost;
            break;
        }
        case StackType::Item: {
            const std::int32_t held = Count(stack);
            // Checked before the write, so a refusal leaves the count as it was. With 5 held,
            // spending 5 leaves 0, and spending 7 throws and reports the 5 held.
            if (held < stack.amount) throw NotEnoughResourcesException(stack, held);
            after = held - stack.amount;
            items.Set(stack.ItemId(), after);
            break;
        }
        case StackType::Special: {
            const std::shared_ptr<ISpecialReward> reward = ItemStackExtensions::GetSpecialReward(stack);
            if (!reward) RewardIncorrect("Special id", stack.ItemId());
            // As in Award, -1 is reported unless the reward sets the count.
            after = -1;
            reward->Spend(stack.amount, info, after);
            break;
        }
        case StackType::Energy:
            // Counted before the check: a refused spend still shows in the total.
            totalEnergySpent = korv::WrapAdd(totalEnergySpent, stack.amount);
            energy[stack.energyType()]->Spend(GetEnergyConfig(stack.energyType()), stack.amount, after);
            break;
        case StackType::ExpeditionItem:
        case StackType::TamrowerPoints:
            if (IInventoryStackHandler* handler = GetStackHandler(stack.type)) {
                handler->Spend(stack, info, after);
                break;
            }
            // Reached when no handler is installed; it throws even for an amount of 0.
            throw NotEnoughResourcesException(stack, Count(stack));
        default:
            // Refuses the remaining kinds whatever is held: Experience has a count, yet spending
            // 100 of 500 still throws.
            throw NotEnoughResourcesException(stack, Count(stack));
    }

    DispatchServerEvent(ItemStackSpending{info, stack});

    // The amount is sent negated: spending 3 of 10 reports -3 with 7 left.
    StatEvent("Resource", "Spend", false, 1)
        .Amount(korv::WrapNeg(stack.amount), after)
        .SetItem(TypeName(stack.type), stack.ItemId(), stack.index)
        .SetSource(info.source->name(), info.id, info.fid)
        .SetItemCost(cost)
        .Send();
}

void Inventory::RecordAward(const ItemStack& stack) {
    // Outside a reward-giving request there is no list and the award goes unrecorded; inside one,
    // equal stacks are added together.
    if (collectedAwards) configs::AddMerged(*collectedAwards, stack);
}

void Inventory::AwardFake(const configs::GameItem* obj, std::int32_t amount) {
    if (collectedAwards) configs::AddMerged(*collectedAwards, ItemStack::Fake(obj, amount));
}

// Changes the count alone, with no server event, statistics or reward list entry; use Award where
// those are wanted.
std::int32_t Inventory::RawAdd(const std::shared_ptr<configs::GameItem>& item, std::int32_t count) {
    const std::int32_t current = items.GetOrDefault(item);
    if (count < 1) return current;
    const std::int32_t result = korv::WrapAdd(current, count);
    items.Set(item, result);
    return result;
}

std::int32_t Inventory::RawSubtract(const std::shared_ptr<configs::GameItem>& item, std::int32_t count) {
    const std::int32_t current = items.GetOrDefault(item);
    // Both tests come before the write, so a failure changes nothing. Taking exactly what is held
    // is allowed and leaves 0.
    if (count < 0 || count > current) throw NotEnoughResourcesException();
    items.Set(item, current - count);
    return current - count;
}

void Inventory::ServerCreate() {
    // Set before the base call, so that whatever runs there already sees level 1 instead of the
    // default 0.
    level = 1;
    Module<Inventory>::ServerCreate();
}

void Inventory::SetStackHandler(StackType type, std::shared_ptr<IInventoryStackHandler> handler) {
    const auto index = static_cast<std::size_t>(type);
    // Replaces any earlier handler of the kind; a type outside the table is ignored without an
    // error.
    if (index < kStackTypes) Handlers()[index] = std::move(handler);
}

IInventoryStackHandler* Inventory::GetStackHandler(StackType type) {
    const auto index = static_cast<std::size_t>(type);
    // The table keeps ownership, so the pointer should be fetched for each use: a later
    // SetStackHandler may destroy the handler behind it.
    return index < kStackTypes ? Handlers()[index].get() : nullptr;
}

void Inventory::RewardIncorrect(std::string_view what, korv::ItemId id) {
    throw korv::AssertionException("Reward incorrect: " + std::string(what) + " = " + IdText(id));
}

// Reward list -----------------------------------------------------------------------------------

void Inventory::RewardsResponse::ResponsePreProcess() {
    // The list is not persisted: collecting must not mark the module as changed.
    InstanceReadonly().collectedAwards.emplace();
}

void Inventory::RewardsResponse::ResponsePostProcess() {
    Inventory& inventory = InstanceReadonly();
    // Moved, not copied, as the list is not needed again; when nothing was being collected the
    // response gets an empty list.
    rewards = inventory.collectedAwards ? std::move(*inventory.collectedAwards) : std::vector<ItemStack>();
    // Still needed after the move: a moved-from optional keeps holding a value, so later awards
    // would go on being collected outside any request.
    inventory.collectedAwards.reset();
}

}  // namespace tamrows
