#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/config_reference_serializers.h"
#include "shared/configs/catalog/drop_table.h"
#include "shared/configs/catalog/item_collection.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/runtime/module_request.h"
#include "shared/runtime/response.h"
#include "shared/economy/currency_amount.h"
#include "shared/economy/energy_amount.h"
#include "shared/economy/inventory_stack_handler.h"
#include "shared/economy/transaction_info.h"
#include "shared/profile/enum_array.h"
#include "shared/profile/inventory_facts.h"

namespace tamrows {

class ISpecialReward;

// What the player owns, and the one path of every award and spend of the shared game logic: level
// and experience, the currencies, the energies, the held config items, the chests waiting to be
// opened and the energy ever spent. Award and Spend change the state by stack type, dispatch a
// server event, send a statistics event and (awards) record the stack in the request's reward list.
// A profile module; inside requests on the profile's thread.
class Inventory : public korv::Module<Inventory>, public IInventoryFacts {
public:
    // Experience collected towards the next level.
    std::int32_t experience = 0;
    // The player's level; 1 on a new server profile.
    std::int32_t level = 0;
    EnumArray<configs::CurrencyType, std::shared_ptr<CurrencyAmount>> currency;
    EnumArray<configs::EnergyType, std::shared_ptr<EnergyAmount>> energy;
    // The count held per config item; entries whose config is gone are dropped at load.
    configs::ItemCollection<configs::GameItem, std::int32_t> items{true};
    // Chests awarded and not yet opened, in award order (each a DropTable; held by the item base
    // because references are read as items of the declared class).
    std::vector<std::shared_ptr<configs::GameItem>> pendingChests;
    std::int32_t totalEnergySpent = 0;

    // The stacks awarded during the current reward-giving request, merged by stack identity; none
    // outside such a request. Not persisted.
    std::optional<std::vector<configs::ItemStack>> collectedAwards;

    // Server events ------------------------------------------------------------------------------
    struct ItemStackAwarding {
        TransactionInfo transaction;
        // As applied: a package already expanded, a won chance already its item.
        configs::ItemStack stack;
    };
    struct ItemStackSpending {
        TransactionInfo transaction;
        configs::ItemStack stack;
    };
    struct LevelUpEvent {};

    // The response of every reward-giving request: every stack awarded during the request.
    class RewardsResponse : public korv::Response {
    public:
        std::vector<configs::ItemStack> rewards;
        // Starts collecting into the inventory's reward list.
        void ResponsePreProcess() override;
        // Moves the collected list into `rewards` (empty when none) and stops collecting.
        void ResponsePostProcess() override;

        BOOST_DESCRIBE_CLASS(RewardsResponse, (korv::Response), (rewards), (), ())
    };

    // Queries ------------------------------------------------------------------------------------
    std::int32_t cash() const override { return CurrencyOf(configs::CurrencyType::Cash).count; }
    std::int32_t money() const override { return CurrencyOf(configs::CurrencyType::Money).count; }
    std::int32_t webTokens() const { return CurrencyOf(configs::CurrencyType::WebTokens).count; }
    std::int32_t Level() const override { return level; }
    std::int32_t NormalEnergyCount() const override;
    // The count held of the item; 0 for an id that is not held (no config lookup).
    std::int32_t ItemCount(korv::ItemId id) const override;
    // The currency's amount record.
    CurrencyAmount& CurrencyOf(configs::CurrencyType type) const { return *currency[type]; }
    // The experience the next level needs; 0 when there is no next level.
    std::int32_t maxExperience() const;
    // maxExperience is at least 1 and reached.
    bool AvailableLevelUp() const;
    // The energy config of the type (its subscription variant while a subscription is active).
    // InvalidOperationException when the balance has no entry for the type.
    static const IEnergyConfig& GetEnergyConfig(configs::EnergyType type);
    EnergyWrapper Energy(configs::EnergyType type) const;
    // The count held of the config item (GameDataException for an id without a loaded config).
    std::int32_t Count(korv::ItemId id) const;
    // How much of the stack's kind the player has (0 for kinds without a count).
    std::int32_t Count(const configs::ItemStack& stack) const;
    bool Enough(const configs::ItemStack& stack) const { return Count(stack) >= stack.amount; }
    // Every stack in order, stopping at the first shortage; with checkForDuplicates equal stacks are
    // first merged and checked with their summed amount.
    bool Enough(std::span<const configs::ItemStack> itemStacks, bool checkForDuplicates) const;
    // An Item stack per held ItemData with a count above 0, in the collection's order.
    std::vector<configs::ItemStack> AllItems() const;
    // A Special stack per held config of class T with a count above 0.
    template <class T>
    std::vector<configs::ItemStack> AllOfType() const {
        std::vector<configs::ItemStack> result;
        for (const auto& entry : items) {
            if (entry.second <= 0) continue;
            if (dynamic_cast<const T*>(entry.first.get())) result.push_back(configs::ItemStack::Special(entry.first.get(), entry.second));
        }
        return result;
    }

    // The awards with every DropTable stack replaced by one drop of its table (expanded again when
    // `recursive`); Nothing stacks are left out. `amount` is passed to Drop (callers pass 1).
    static std::vector<configs::ItemStack> ExpandAwards(std::span<const configs::ItemStack> awards, bool recursive,
                                                        std::int32_t amount);
    static std::vector<configs::ItemStack> ExpandAward(const configs::ItemStack& award, bool recursive, std::int32_t amount);

    // Changes --------------------------------------------------------------------------------------
    // See the class comment. NotSupportedException "Invalid award item amount <stack>" for a
    // negative amount; AssertionException "Reward incorrect: ..." for a missing target.
    void Award(const configs::ItemStack& stack, const TransactionInfo& info);
    // NotSupportedException "Invalid spend item amount <stack>" for a negative amount;
    // NotEnoughResourcesException when short or for kinds that cannot be spent.
    void Spend(const configs::ItemStack& stack, const TransactionInfo& info);
    // Lists a display-only Fake stack in the reward list being collected; nothing else.
    void AwardFake(const configs::GameItem* obj, std::int32_t amount);
    // Adds a count of at least 1 and returns the new count; else only returns the count.
    std::int32_t RawAdd(const std::shared_ptr<configs::GameItem>& item, std::int32_t count);
    // Subtracts and returns the rest; NotEnoughResourcesException (no message) for a negative count
    // or more than held.
    std::int32_t RawSubtract(const std::shared_ptr<configs::GameItem>& item, std::int32_t count);
    // A new server profile starts at level 1.
    void ServerCreate() override;

    // Installs the handler of a stack kind kept by a feature module (null removes it).
    static void SetStackHandler(configs::StackType type, std::shared_ptr<IInventoryStackHandler> handler);
    static IInventoryStackHandler* GetStackHandler(configs::StackType type);
    // Raises the award's missing-target error: AssertionException "Reward incorrect: <what> = <id>"
    // with the id's enumeration text (its decimal number, "None" for 0). For stack handlers, which
    // raise it before any change.
    [[noreturn]] static void RewardIncorrect(std::string_view what, korv::ItemId id);

    // Requests -------------------------------------------------------------------------------------
    // Buys the stacks for premium currency.
    class Buy : public Request<> {
    public:
        std::vector<configs::ItemStack> stacks;
        void Process(Inventory& inventory) override;
        BOOST_DESCRIBE_CLASS(Buy, (Request<>), (stacks), (), ())
    };
    // Runs the package config's purchase operation.
    class BuyPackage : public Request<RewardsResponse> {
    public:
        std::shared_ptr<configs::GameItem> package;
        void Process(Inventory& inventory, RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(BuyPackage, (Request<RewardsResponse>), (package), (), ())
    };
    // Sells items for soft currency.
    class SellItems : public Request<RewardsResponse> {
    public:
        std::shared_ptr<configs::ItemData> item;
        std::int32_t amount = 0;
        void Process(Inventory& inventory, RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(SellItems, (Request<RewardsResponse>), (item, amount), (), ())
    };
    // Raises the level by one when the experience allows; otherwise changes nothing.
    class LevelUpRequest : public Request<RewardsResponse> {
    public:
        void Process(Inventory& inventory, RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(LevelUpRequest, (Request<RewardsResponse>), (), (), ())
    };
    // Opens one pending chest.
    class OpenChestRequest : public Request<RewardsResponse> {
    public:
        // The DropTable to open.
        std::shared_ptr<configs::GameItem> chest;
        void Process(Inventory& inventory, RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(OpenChestRequest, (Request<RewardsResponse>), (chest), (), ())
    };
    // Trades a collection of items for its reward. `data` is the exchange collection, a component
    // (stored as its packed id).
    class CompleteExchangeCollection : public Request<RewardsResponse> {
    public:
        std::shared_ptr<configs::GameItemComponent> data;
        void Process(Inventory& inventory, RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(CompleteExchangeCollection, (Request<RewardsResponse>), (data), (), ())
    };

    BOOST_DESCRIBE_CLASS(Inventory, (), (experience, level, currency, energy, items, pendingChests, totalEnergySpent), (),
                         ())

private:
    void RecordAward(const configs::ItemStack& stack);
};

// What a package config does when bought (the rule of Inventory::BuyPackage).
class IPurchasePackage {
public:
    virtual ~IPurchasePackage() = default;
    virtual void Purchase() = 0;
};

// What an exchange collection config offers (the rule of Inventory::CompleteExchangeCollection).
class IExchangeData {
public:
    virtual ~IExchangeData() = default;
    // The items of which one each is traded in.
    virtual const std::vector<std::shared_ptr<configs::ItemData>>& GetRequiredItems() const = 0;
    // The player holds at least one of every required item.
    virtual bool CanCollect() const = 0;
    // The reward of one exchange.
    virtual configs::ItemStack GetReward() const = 0;
};

}  // namespace tamrows

template <>
struct korv::SerializationTraits<tamrows::Inventory> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<tamrows::Inventory::RewardsResponse> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<tamrows::Inventory::Buy> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<tamrows::Inventory::BuyPackage> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<tamrows::Inventory::SellItems> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<tamrows::Inventory::LevelUpRequest> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<tamrows::Inventory::OpenChestRequest> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<tamrows::Inventory::CompleteExchangeCollection> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
