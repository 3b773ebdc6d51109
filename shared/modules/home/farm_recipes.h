#pragma once

#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/world/farm_recipes_facts.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/framework/serialization/serializer_instance.h"
#include "shared/modules/home/recipe_module.h"
#include "shared/economy/inventory.h"

namespace tamrows::modules {

// One farm field: the recipe growing on it and when it was seeded.
class FarmBuilding : public RecipeBuilding {
public:
    // The seeded recipe of the field's collection; None for an empty field.
    korv::FileId recipe = korv::FileId::None;
    korv::Timestamp start;
    // The field's config, bound from the scene id; not stored.
    std::shared_ptr<configs::FarmBuildingData> building;

    bool empty() const noexcept { return recipe == korv::FileId::None; }
    // start + the recipe's duration; the null time when empty.
    korv::Timestamp finishTime() const;
    // Seeded and its finish time has passed.
    bool finished() const { return !empty() && finishTime().Passed(); }
    // The recipe collection in force for the field (a running new-player experience may override
    // it); null without a config.
    std::shared_ptr<configs::RecipeCollection> recipes() const;

    void SetKey(const SceneId& key, bool& valid) override;
    // Drops a seeded recipe the collection no longer has.
    void Validate() override;

    // Seeds an empty field with a recipe of its collection, paying it; null (nothing changes) for
    // a seeded field or a recipe that is not the field's. Inside a request.
    std::shared_ptr<configs::RecipeData> Seed(const configs::RecipeData& seeded);
    // Harvests the field (sped up with `cash` when unfinished); the field becomes empty. Inside
    // a request.
    std::shared_ptr<configs::RecipeData> Collect(std::int32_t cash);

    BOOST_DESCRIBE_CLASS(FarmBuilding, (), (recipe, start, building), (), ())
};

class FarmRecipes;
using FarmRecipesBase = RecipeModule<FarmRecipes, configs::FarmBuildingData, FarmBuilding>;

// The farm fields of the home. A profile module: changed only inside its requests, its
// validation and the new-player setup.
class FarmRecipes : public FarmRecipesBase, public configs::IFarmRecipesFacts {
public:
    // Gives every owned field (positive scene id) its collection's first recipe, ready at once;
    // then the module's creation hook runs.
    void FillInitialFields() override;
    std::vector<configs::FarmFieldFacts> fields() const override;

    // Seeds the fields in order; each dispatches a start event (with no recipe when refused).
    class Seed : public Request<> {
    public:
        std::vector<SceneId> buildings;
        std::shared_ptr<configs::RecipeData> recipe;
        void Process(FarmRecipes& module) override;
        BOOST_DESCRIBE_CLASS(Seed, (Request<>), (buildings, recipe), (), ())
    };
    // Harvests the fields in order; cash speeds up one field only.
    class Collect : public Request<Inventory::RewardsResponse> {
    public:
        std::vector<SceneId> buildings;
        std::int32_t cash = 0;
        void Process(FarmRecipes& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(Collect, (Request<Inventory::RewardsResponse>), (buildings, cash), (), ())
    };

    BOOST_DESCRIBE_CLASS(FarmRecipes, (FarmRecipesBase), (), (), ())
};

}  // namespace tamrows::modules

template <>
struct korv::SerializationTraits<tamrows::modules::FarmBuilding> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
    static constexpr auto notSerialized = korv::Members("building");
};
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::FarmRecipes)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::FarmRecipes::Seed)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::FarmRecipes::Collect)

// Made once, in a source file of the library (see KORV_EXTERN_SERIALIZER).
KORV_EXTERN_SERIALIZER(tamrows::modules::FarmBuilding)
KORV_EXTERN_SERIALIZER(tamrows::modules::FarmRecipes)
KORV_EXTERN_SERIALIZER(tamrows::modules::FarmRecipes::Collect)
KORV_EXTERN_SERIALIZER(tamrows::modules::FarmRecipes::Seed)
