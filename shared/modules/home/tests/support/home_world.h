#pragma once

// The world of the home map's and production's tests: the scenes world's home scene and player,
// plus the configs the player map and the production modules use:
//   - decor 400: a charged decoration (2 charges, one ready at a time every 10 minutes, 5 Money
//     each, recharged for 3 cash), sold for 10 cash, at most 2 owned;
//   - tileable 401 (a path piece) sold for 2 cash a piece;
//   - the fox settings 402 (one charge, 8 hours, 7 Money by default);
//   - building 403 authored at home id 6, bought in place for 4 cash;
//   - craft building 410 at home id 9 (2 slots, further slots for 10 and 20 cash, labor 1) with
//     recipes 1 (10 minutes, 2 Money) and 2 (20 minutes, 3 Money);
//   - farm field 412 at home id 10 with recipe 1 (5 minutes, costs 1 Money, gives 4 Money);
//   - fuel building 414 at home id 11 on the home fuel production 415 (10 points a result of
//     6 Money, wood 416 gives 6 points, 1 hour per slot);
//   - animal 417 at home id 12 eating food 418 (10 minutes a product of 2 Money, 3 charges, 3
//     ready at most, resets for 1, 2 and 3 cash);
//   - global configs 419: speed-ups cost 1 cash a minute; fireplace items 420 skip 30 minutes;
//   - the power station 421 (base labor 1, recipe 1 adds 2 for 5 Money) and the mansion 422
//     (stage 1 of two steps costing 1 Money each).
// The home's objects are not owned until a test owns them (Own).

#include <cstdint>
#include <memory>
#include <string>

#include <tuple>
#include <vector>

#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/live/expeditions/node_events.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/framework/configloader/config_type_of.h"
#include "shared/modules/home/player_map.h"
#include "shared/modules/home/tests/support/module_world.h"
#include "shared/modules/home/tests/support/scenes_world.h"

namespace tamrows::modules::testing {

// Records the production events dispatched to the profile.
class HomeEventRecorder : public korv::Module<HomeEventRecorder>,
                          public korv::IServerEventObserver<AnimalCollectEvent>,
                          public korv::IServerEventObserver<RecipeStartEvent>,
                          public korv::IServerEventObserver<RecipeCompleteEvent> {
public:
    using ObservedEvents = std::tuple<AnimalCollectEvent, RecipeStartEvent, RecipeCompleteEvent>;

    std::vector<std::int32_t> animalCounts;
    std::vector<const configs::RecipeData*> started;
    std::vector<const configs::RecipeData*> completed;

    void Event(const AnimalCollectEvent& data, bool&) override { animalCounts.push_back(data.count); }
    void Event(const RecipeStartEvent& data, bool&) override { started.push_back(data.recipe); }
    void Event(const RecipeCompleteEvent& data, bool&) override { completed.push_back(data.recipe); }

    BOOST_DESCRIBE_CLASS(HomeEventRecorder, (), (), (), ())
};

}  // namespace tamrows::modules::testing

KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::testing::HomeEventRecorder)

namespace tamrows::modules::testing {

// Registers the recorder before the scenes world creates its profile.
struct HomeEventRecorderRegistration {
    HomeEventRecorderRegistration() { RegisterWithStandIns<HomeEventRecorder>(); }
};

class HomeWorld : private HomeEventRecorderRegistration, public ScenesWorld {
public:
    HomeWorld() {
        decor->chargeCooldown = korv::Duration::Minutes(10);
        decor->charges = 2;
        decor->chargeRewards = {Money(5)};
        decor->rechargePrice = {Cash(3)};
        decor->cost = {Cash(10)};
        decor->limit = 2;
        tileable->price = Cash(2);
        fox->defaultRewards = Money(7);
        shop_ = std::make_shared<configs::PlayerEntityShopConfig>();
        shop_->objects.emplace_back(home, 6);
        shop_->instances.push_back({0, {Cash(4)}});
        SetLoaded(static_cast<configs::PlayerEntityData&>(*building), "shopConfig", shop_);

        craft->upgradeCostCash = {10, 20};
        craft->labor = 1;
        craftRecipes->elements = {Recipe(1, korv::Duration::Minutes(10), {}, {Money(2)}),
                                  Recipe(2, korv::Duration::Minutes(20), {}, {Money(3)})};
        SetLoaded(static_cast<configs::RecipesBuildingData&>(*craft), "recipes", craftRecipes);
        fieldRecipes->elements = {Recipe(1, korv::Duration::Minutes(5), {Money(1)}, {Money(4)})};
        SetLoaded(static_cast<configs::RecipesBuildingData&>(*field), "recipes", fieldRecipes);
        homeFuel->pointsForResult = 10;
        homeFuel->result = Money(6);
        homeFuel->cooldown = korv::Duration::Hours(1);
        homeFuel->fuels = {{configs::ItemStack::Item(wood.get(), 1), 6}};
        animal->food = food;
        animal->recipeDuration = korv::Duration::Minutes(10);
        animal->recipeRewards = {Money(2)};
        animal->recipeCharges = 3;
        animal->perInstanceData = {{Cash(1), {}}, {Cash(2), {}}, {Cash(3), {}}};
        global->homeFuelProduction = homeFuel;
        global->speedupPrices = {{korv::Duration::Days(1), korv::Duration::Minutes(1)}};
        global->speedupTypes.resize(12);
        global->speedupTypes[static_cast<std::size_t>(configs::SpeedupType::Fireplace)] = {fireplaceItem, korv::Duration::Minutes(30), {}};
        station->baseLabor = 1;
        auto power = std::make_shared<configs::PowerStationRecipe>();
        power->fileId = korv::FileId{1};
        power->laborBonus = 2;
        power->cost = {Money(5)};
        station->elements = {power};
        auto stage = std::make_shared<configs::MansionRestorationStage>();
        stage->fileId = korv::FileId{1};
        stage->steps = {{{Money(1)}, {}}, {{Money(1)}, {}}};
        mansion->elements = {stage};

        home->entities.resize(13);
        home->entities[6] = building;
        home->entities[9] = craft;
        home->entities[10] = field;
        home->entities[11] = fuelBuilding;
        home->entities[12] = animal;
        extraItems = {decor, tileable, fox, craftRecipes, fieldRecipes, homeFuel, wood, food, global, fireplaceItem, station, mansion};
        Load();
    }
    // The building's shop names its place on the home scene, which lists the building among its
    // entities (and a test's initial objects): the world undoes that cycle so both are freed.
    ~HomeWorld() { shop_->objects.clear(); }

    static configs::ItemStack Cash(std::int32_t amount) { return configs::ItemStack::Currency(configs::CurrencyType::Cash, amount); }
    static configs::ItemStack Money(std::int32_t amount) {
        return configs::ItemStack::Currency(configs::CurrencyType::Money, amount);
    }

    PlayerMap& map() { return profile->GetModule<PlayerMap>(false); }
    template <class TModule>
    TModule& Module() {
        return profile->GetModule<TModule>(false);
    }
    std::int32_t cash() { return inventory().cash(); }
    HomeEventRecorder& events() { return Module<HomeEventRecorder>(); }
    // Owns an object of the config under the id on the player map.
    void Own(std::int32_t id, const configs::GameItem& config) {
        configs::PlayerMapObject object;
        object.id = config.itemId;
        map().SetObject(SceneId{id}, object);
    }
    // The recipe of the collection with that file id.
    static std::shared_ptr<configs::RecipeData> RecipeOf(const configs::RecipeCollection& collection, std::int32_t fileId) {
        return collection[korv::FileId{fileId}];
    }

    std::shared_ptr<configs::PlayerDecorData> decor = MakeItem<configs::PlayerDecorData>(400, "decor");
    std::shared_ptr<configs::TileableData> tileable = MakeItem<configs::TileableData>(401, "path");
    std::shared_ptr<configs::PlayerMapFoxData> fox = MakeItem<configs::PlayerMapFoxData>(402, "fox");
    std::shared_ptr<configs::PlayerEntityData> building = MakeItem<configs::PlayerEntityData>(403, "building");
    std::shared_ptr<configs::CraftBuildingData> craft = MakeItem<configs::CraftBuildingData>(410, "workshop");
    std::shared_ptr<configs::RecipeCollection> craftRecipes = MakeItem<configs::RecipeCollection>(411, "workshop recipes");
    std::shared_ptr<configs::FarmBuildingData> field = MakeItem<configs::FarmBuildingData>(412, "field");
    std::shared_ptr<configs::RecipeCollection> fieldRecipes = MakeItem<configs::RecipeCollection>(413, "field recipes");
    std::shared_ptr<configs::FuelProductionData> fuelBuilding = MakeItem<configs::FuelProductionData>(414, "hearth");
    std::shared_ptr<configs::FuelProductionData> homeFuel = MakeItem<configs::FuelProductionData>(415, "home fuel");
    std::shared_ptr<configs::ItemData> wood = MakeItem<configs::ItemData>(416, "wood");
    std::shared_ptr<configs::AnimalData> animal = MakeItem<configs::AnimalData>(417, "cow");
    std::shared_ptr<configs::ItemData> food = MakeItem<configs::ItemData>(418, "hay");
    std::shared_ptr<configs::GlobalConfigs> global = MakeItem<configs::GlobalConfigs>(419, "global");
    std::shared_ptr<configs::ItemData> fireplaceItem = MakeItem<configs::ItemData>(420, "bellows");
    std::shared_ptr<configs::PowerStationData> station = MakeItem<configs::PowerStationData>(421, "power station");
    std::shared_ptr<configs::MansionRestorationData> mansion = MakeItem<configs::MansionRestorationData>(422, "mansion");

private:
    std::shared_ptr<configs::PlayerEntityShopConfig> shop_;

    static std::shared_ptr<configs::RecipeData> Recipe(std::int32_t fileId, korv::Duration duration, std::vector<configs::ItemStack> cost,
                                                       std::vector<configs::ItemStack> rewards) {
        auto recipe = std::make_shared<configs::RecipeData>();
        recipe->fileId = korv::FileId{fileId};
        recipe->duration = duration;
        recipe->cost = std::move(cost);
        recipe->rewards = std::move(rewards);
        return recipe;
    }
    // Sets a loader-only field as the configuration file does.
    template <class TClass, class TValue>
    static void SetLoaded(TClass& object, const char* name, const TValue& value) {
        korv::ConfigType::Of<TClass>().FindField(name)->set(&object, korv::ConfigValueTraits<TValue>::Get(value));
    }
};

}  // namespace tamrows::modules::testing
