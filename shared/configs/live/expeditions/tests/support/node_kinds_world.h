#pragma once

// The world of the node-kind tests: a current profile of every registered module whose Scenes
// module is the scenes double, whose inventory reports a Normal energy the test sets, and whose
// Expedition, Relations, Roleplaying, CraftRecipes, FarmRecipes and PlayerMap modules are stand-ins with plain
// fields; a recorder keeps every award and spend with its transaction's source; the economy
// balance is the economy tests' one; the fuel building rules are a fake that counts calls.

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <typeindex>
#include <vector>

#include "shared/configs/catalog/progression/tests/support/relation_records.h"
#include "shared/configs/catalog/progression/clothing.h"
#include "shared/configs/catalog/progression/progression_facts.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/catalog/world/fuel_production_building.h"
#include "shared/configs/catalog/world/tests/support/scenes_double.h"
#include "shared/configs/catalog/world/tests/support/world_rules.h"
#include "shared/configs/live/abtests/tests/support/ab_test_profile.h"
#include "shared/configs/live/expeditions/craft_recipes_facts.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/tests/support/expedition_stand_in.h"
#include "shared/runtime/typed_module.h"
#include "shared/economy/inventory.h"
#include "shared/economy/tests/support/economy_world.h"
#include "shared/profile/status.h"

namespace tamrows::configs::testing {

// One award or spend as the inventory dispatched it.
struct StackChange {
    // Holds the source's name as its own string, so an entry stays readable after the transaction
    // is gone.
    std::string source;
    ItemStack stack;
    // False marks a spend; the stack is stored as dispatched, with no sign change.
    bool award = true;
};

// Keeps every award and spend dispatched to the profile, in order.
class StackChangeRecorder : public korv::Module<StackChangeRecorder>,
                            public korv::IServerEventObserver<Inventory::ItemStackAwarding>,
                            public korv::IServerEventObserver<Inventory::ItemStackSpending> {
public:
    static constexpr std::string_view kModuleName = "StackChangeRecorder";
    using ObservedEvents = std::tuple<Inventory::ItemStackAwarding, Inventory::ItemStackSpending>;

    std::vector<StackChange> changes;

    void Event(const Inventory::ItemStackAwarding& data, bool& changed) override {
        // Reads the name through the source pointer without a check, so a dispatched transaction
        // must carry a source.
        changes.push_back({data.transaction.source->name(), data.stack, true});
        changed = true;
    }
    void Event(const Inventory::ItemStackSpending& data, bool& changed) override {
        changes.push_back({data.transaction.source->name(), data.stack, false});
        changed = true;
    }

    // Describes no members, so code that walks the described members does not see the recorded
    // changes.
    BOOST_DESCRIBE_CLASS(StackChangeRecorder, (), (), (), ())
};

class RelationsFactsStandIn : public korv::Module<RelationsFactsStandIn>, public RelationRecords {
public:
    static constexpr std::string_view kModuleName = "Relations";
    // Handed out unchanged and counted from 0: a value of 2 satisfies a node that asks for level
    // 3.
    std::int32_t fame = 0;
    std::int32_t fameLevel() const override { return fame; }
};

class RoleplayingStandIn : public korv::Module<RoleplayingStandIn>, public IRoleplayingFacts {
public:
    static constexpr std::string_view kModuleName = "Roleplaying";
    // Plain pointers that own nothing: the test must keep the clothing alive as long as these
    // lists are searched.
    std::vector<const ClothingData*> wardrobe;
    std::vector<const ClothingData*> patterns;
    // Independent of the wardrobe: putting an item here does not make UserHasClothes answer true
    // for it.
    std::map<ClothingGroupType, std::shared_ptr<ClothingData>> worn;
    bool UserHasPattern(const ClothingData& pattern) const override {
        // Compares addresses, not item ids, so a second object with the same id does not match.
        // Tests must pass the very object they listed.
        return std::find(patterns.begin(), patterns.end(), &pattern) != patterns.end();
    }
    bool UserHasClothes(const ClothingData& clothing) const override {
        for (const ClothingData* owned : wardrobe) {
            if (owned == &clothing) return true;
        }
        return false;
    }
    std::shared_ptr<ClothingData> WornClothing(ClothingGroupType group) const override {
        // Uses find rather than the index operator, which is not allowed on a const map and would
        // add empty entries. A group without an entry answers null.
        const auto it = worn.find(group);
        return it == worn.end() ? nullptr : it->second;
    }
};

class CraftRecipesStandIn : public korv::Module<CraftRecipesStandIn>, public ICraftRecipesFacts {
public:
    static constexpr std::string_view kModuleName = "CraftRecipes";
    std::int32_t labor = 0;
    korv::FileId stage = korv::FileId::None;
    std::vector<CraftQueueFacts> buildings;
    std::int32_t maxLabor() const override { return labor; }
    korv::FileId mansionStage() const override { return stage; }
    // Returns a copy, so a caller that edits the result leaves the test's list untouched.
    std::vector<CraftQueueFacts> craftBuildings() const override { return buildings; }
};

// The inventory with a Normal energy the test sets (no energy rules run).
class EnergyInventoryStandIn : public Inventory {
public:
    std::int32_t normalEnergy = 0;
    // Replaces only this reading; setting the field does not change any stored currency.
    std::int32_t NormalEnergyCount() const override { return normalEnergy; }
};

// Fuel building rules that record their calls: AddFuel answers `products` (and remembers the
// arguments), Speedup counts.
class FakeFuelRules final : public IFuelProductionRules {
public:
    // Mutable because the rules interface is const, while the fake has to record calls and let
    // tests set the answer.
    mutable std::int32_t products = 0;
    mutable std::vector<std::tuple<std::int32_t, std::int32_t>> addFuelCalls;
    mutable std::int32_t speedups = 0;
    std::int32_t AddFuel(FuelProductionBuilding&, std::int32_t fuelIndex, const IFuelProductionData&,
                         std::int32_t producedLimit) const override {
        // Keeps the arguments in the order fuel index, then limit. The limit is recorded but not
        // applied: with products at 5 and a limit of 3 the answer is still 5.
        addFuelCalls.emplace_back(fuelIndex, producedLimit);
        return products;
    }
    void Speedup(FuelProductionBuilding&, const IFuelProductionData&) const override { ++speedups; }
};

// Current for its lifetime.
class NodeKindsWorld final : public korv::Profile {
public:
    // The comma expression runs Register first and then yields start, so the module types are
    // registered before the inner profile is constructed.
    explicit NodeKindsWorld(korv::Timestamp start = korv::Timestamp(1'000'000))
        : inner_((Register(), start)) {
        // Done in the body, when all members exist, so a lookup through the current profile
        // reaches this wrapper and its doubles.
        korv::Profile::SetCurrent(this);
        IEconomyBalance::SetCurrent(balance_);
        FuelProductionBuilding::SetRules(fuelRules);
    }
    // Clears the globals while the members are still alive. It sets null instead of restoring
    // earlier values, so worlds must not overlap: the end of one would leave the other without a
    // current profile, balance and rules.
    ~NodeKindsWorld() override {
        FuelProductionBuilding::SetRules(nullptr);
        IEconomyBalance::SetCurrent(nullptr);
        korv::Profile::SetCurrent(nullptr);
    }

    template <class T>
    T& Module() {
        return inner_.GetModule<T>(false);
    }
    ExpeditionStandIn& expeditions() { return Module<ExpeditionStandIn>(); }
    std::vector<StackChange>& changes() { return Module<StackChangeRecorder>().changes; }
    // Moves the inner profile's clock, the same one time() reads.
    void AdvanceTime(korv::Duration duration) { inner_.AdvanceTime(duration); }

    std::string id() const override { return inner_.id(); }
    korv::ModuleBase& GetModule(std::type_index type, bool readOnly) override {
        // These checks come before the inner lookup, which would otherwise answer with its own
        // module. Scenes and Inventory resolve to members of this object.
        if (tamrows::Scenes::StandsFor(type)) return scenes;
        if (ExpeditionStandIn::StandsFor(type)) return inner_.GetModule(typeid(ExpeditionStandIn), readOnly);
        if (type == std::type_index(typeid(Inventory))) return inventory;
        return inner_.GetModule(type, readOnly);
    }
    using korv::Profile::GetModule;
    korv::Timestamp time() const override { return inner_.time(); }
    std::string hash() const override { return inner_.hash(); }
    void setHash(std::string_view value) override { inner_.setHash(value); }

    ScenesDouble scenes;
    EnergyInventoryStandIn inventory;
    std::shared_ptr<FakeFuelRules> fuelRules = std::make_shared<FakeFuelRules>();

private:
    static void Register() {
        RegisterSharedLogicOnce();
        // A function-local static runs its initialiser once per process, so later worlds do not
        // register the types again.
        static const bool registered = [] {
            korv::ModuleBase::Register<ExpeditionStandIn>();
            korv::ModuleBase::Register<StackChangeRecorder>();
            korv::ModuleBase::Register<RelationsFactsStandIn>();
            korv::ModuleBase::Register<RoleplayingStandIn>();
            korv::ModuleBase::Register<CraftRecipesStandIn>();
            korv::ModuleBase::Register<PlayerMapStandIn>();
            korv::ModuleBase::Register<FarmRecipesStandIn>();
            return true;
        }();
        (void)registered;
    }

    std::shared_ptr<::tamrows::testing::TestBalance> balance_ = std::make_shared<::tamrows::testing::TestBalance>();
    // Declared last and therefore destroyed first, so the inner profile goes away while the
    // balance, fuel rules, inventory and scenes still exist.
    TestProfile inner_;
};

}  // namespace tamrows::configs::testing

KORV_PUBLIC_SET_SERIALIZATION(tamrows::configs::testing::StackChangeRecorder)
