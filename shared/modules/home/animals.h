#pragma once

#include <cstdint>
#include <memory>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/world/production.h"
#include "shared/framework/serialization/serializer_instance.h"
#include "shared/modules/home/recipe_module.h"
#include "shared/economy/inventory.h"
#include "shared/profile/scene_id_collection.h"

namespace tamrows::modules {

// One animal of the home: its production clock and the products collected since the last
// recharge.
class AnimalEntity : public RecipeBuilding {
public:
    // The animal's config, bound from the scene id; not stored.
    std::shared_ptr<configs::AnimalData> animal;
    // Products count from this time, one per recipeDuration.
    korv::Timestamp start;
    std::int32_t count = 0;

    // recipeCharges - count.
    std::int32_t chargesLeft() const { return animal ? animal->recipeCharges - count : 0; }
    // The products ready now: the whole periods since start, capped by the food held and the
    // charges left.
    std::int32_t readyProducts() const;
    // start = max(start, now - readyCount periods): at most readyCount products are ready.
    void Restart(std::int32_t readyCount);
    // Collects `requested` products, first buying time with cash (cash 1 or more) or speed-up
    // items (a negative cash); too little cash or too few ready products change nothing. Feeds
    // the animal and awards its products. Inside a request.
    void Collect(std::int32_t requested, std::int32_t cash);

    void SetKey(const SceneId& key, bool& valid) override;
    void Validate() override {}

    BOOST_DESCRIBE_CLASS(AnimalEntity, (), (animal, start, count), (), ())
};

class Animals;
using AnimalsBase = RecipeModule<Animals, configs::AnimalData, AnimalEntity>;

// The animals of the home. A profile module: changed only inside its requests and validation.
class Animals : public AnimalsBase {
public:
    // Stores a new record producing from now under the id.
    void InitAnimal(SceneId id);
    // The spawn hook of the animal configs: InitAnimal.
    void AddFreshRecord(SceneId sceneId) override { InitAnimal(sceneId); }
    // Animals of the kind whose count is below its recipeCharges.
    std::int32_t CountActiveOfType(const configs::AnimalData& kind) const;
    // Animals of the kind.
    std::int32_t CountAllOfType(const configs::AnimalData& kind) const;

    // Collects products of an animal; the collect event is dispatched in every case.
    class Collect : public Request<Inventory::RewardsResponse> {
    public:
        SceneId animal = SceneId::None;
        std::int32_t count = 0;
        std::int32_t cash = 0;
        void Process(Animals& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(Collect, (Request<Inventory::RewardsResponse>), (animal, count, cash), (), ())
    };
    // Pays an exhausted (or partly used) animal's reset price and restarts it.
    class RechargeAnimal : public Request<Inventory::RewardsResponse> {
    public:
        SceneId id = SceneId::None;
        void Process(Animals& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(RechargeAnimal, (Request<Inventory::RewardsResponse>), (id), (), ())
    };
    // Restarts animals so that at most the given number of products is ready on each.
    class RestartAnimals : public Request<> {
    public:
        SceneIdCollection<std::int32_t> counts;
        void Process(Animals& module) override;
        BOOST_DESCRIBE_CLASS(RestartAnimals, (Request<>), (counts), (), ())
    };

    BOOST_DESCRIBE_CLASS(Animals, (AnimalsBase), (), (), ())
};

}  // namespace tamrows::modules

template <>
struct korv::SerializationTraits<tamrows::modules::AnimalEntity> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
    static constexpr auto notSerialized = korv::Members("animal");
};
#define TAMROWS_ANIMALS_TRAITS(Name) KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::Name)
TAMROWS_ANIMALS_TRAITS(Animals)
TAMROWS_ANIMALS_TRAITS(Animals::Collect)
TAMROWS_ANIMALS_TRAITS(Animals::RechargeAnimal)
TAMROWS_ANIMALS_TRAITS(Animals::RestartAnimals)
#undef TAMROWS_ANIMALS_TRAITS

// Made once, in a source file of the library (see KORV_EXTERN_SERIALIZER).
KORV_EXTERN_SERIALIZER(tamrows::modules::AnimalEntity)
KORV_EXTERN_SERIALIZER(tamrows::modules::Animals)
KORV_EXTERN_SERIALIZER(tamrows::modules::Animals::Collect)
KORV_EXTERN_SERIALIZER(tamrows::modules::Animals::RechargeAnimal)
KORV_EXTERN_SERIALIZER(tamrows::modules::Animals::RestartAnimals)
