/*
 * Recipe visibility, production timing and the records that production buildings start with.
 * Requirements decide which recipes AllVisibleRecipes lists, and a new-player experience can
 * replace a building's whole collection. Newly placed producers get a record in the module named
 * for their kind, whereas SimpleProduction keeps only a start time in the scene object's custom
 * data. Its Interact derives the finished units from that time through AmountReady, moves the time
 * on and then awards them.
 */
#include "shared/configs/catalog/world/production.h"

#include <algorithm>

#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/exception_extensions.h"
#include "shared/configs/catalog/world/detail/loaded_instance.h"
#include "shared/configs/catalog/world/new_player_experience.h"
#include "shared/configs/catalog/world/production_records_facts.h"
#include "shared/configs/catalog/world/recipes_utils.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/economy/transaction_info.h"

namespace tamrows::configs {

Requirement RecipeData::requirement() const {
    if (gameEvent) {
        // An unmet event is returned ahead of the level, so callers see the event as the obstacle.
        // AllVisibleRecipes depends on this: such a requirement is not of type Level, and the
        // recipe gets no preview.
        Requirement running = Requirement::GameEvent(gameEvent.get());
        if (!running.met()) return running;
    }
    return Requirement::Level(level);
}

AssetReference<ObjectTemplate> RecipeData::GetView(korv::Timestamp start, korv::Timestamp& next) const {
    const std::int32_t stage =
        RecipesUtils::GetGrowthStage(start + duration, duration, static_cast<std::int32_t>(inProgressView.size()), next);
    // A stage outside the list, including any stage when inProgressView is empty, falls through to
    // the completed view.
    if (stage >= 0 && static_cast<std::size_t>(stage) < inProgressView.size()) return inProgressView[static_cast<std::size_t>(stage)];
    return completedView;
}

std::shared_ptr<ItemData> RecipeData::GetProductionItem() const {
    for (const ItemStack& stack : rewards) {
        if (stack.type == StackType::Item) return stack.item();
    }
    return nullptr;
}

korv::localization::Lkey<> RecipeData::GetLocalizedName() const {
    // The name comes from the first stack of whatever type, so it can differ from the item
    // GetProductionItem finds further along.
    return rewards.empty() ? korv::localization::Lkey<>() : ItemStackExtensions::GetName(rewards.front());
}

std::vector<std::shared_ptr<RecipeData>> RecipeCollection::AllVisibleRecipes() const {
    struct Entry {
        std::shared_ptr<RecipeData> recipe;
        Requirement requirement;
    };
    std::vector<Entry> entries;
    entries.reserve(elements.size());
    for (const auto& recipe : elements) {
        if (recipe) entries.push_back({recipe, recipe->requirement()});
    }
    // Met recipes move to the front, and each group keeps its configured order. The requirement is
    // stored with the recipe so it is built once per recipe.
    std::stable_partition(entries.begin(), entries.end(), [](const Entry& entry) { return entry.requirement.met(); });
    std::vector<std::shared_ptr<RecipeData>> visible;
    bool previewFixed = false;
    std::int32_t previewLevel = 0;
    for (const Entry& entry : entries) {
        if (entry.recipe->hidden) continue;
        if (entry.requirement.met()) {
            visible.push_back(entry.recipe);
            continue;
        }
        // Requirement types are compared by address. Unmet recipes blocked by something other than
        // a level are left out.
        if (&entry.requirement.type() != &RequirementType::Level) continue;
        if (!previewFixed) {
            previewFixed = true;
            // The preview level is that of the first locked, unhidden recipe in configured order,
            // not the lowest. With levels 3, 8, 5, 7, 8 and only 3 and 5 met, the result is 3, 5,
            // 8, 8, and the 7 is left out.
            previewLevel = entry.requirement.value;
            visible.push_back(entry.recipe);
        } else if (entry.requirement.value == previewLevel) {
            visible.push_back(entry.recipe);
        }
    }
    return visible;
}

std::shared_ptr<RecipeCollection> RecipesBuildingData::GetRecipes() const {
    std::shared_ptr<NewPlayerExperienceConfig> npe;
    if (NewPlayerExperienceConfig::IsNewPlayerExperienceActive(npe)) return npe->GetRecipesOverride(this, recipes);
    return recipes;
}

namespace {

// A fresh record in the named production module; nothing while no such module is registered.
void AddFreshRecord(std::string_view moduleName, std::int32_t sceneId) {
    // A null result is skipped silently, so a module name that matches nothing registered leaves
    // the new building without a record and raises no error.
    if (IProductionRecordsFacts* records = IProductionRecordsFacts::CurrentForUpdate(moduleName)) {
        records->AddFreshRecord(static_cast<SceneId>(sceneId));
    }
}

}  // namespace

void CraftBuildingData::OnSpawn(std::int32_t sceneId) { AddFreshRecord("CraftRecipes", sceneId); }

void FarmBuildingData::OnSpawn(std::int32_t sceneId) { AddFreshRecord("FarmRecipes", sceneId); }

void AnimalData::OnSpawn(std::int32_t sceneId) { AddFreshRecord("Animals", sceneId); }

void FuelProductionData::OnSpawn(std::int32_t sceneId) { AddFreshRecord("FuelRecipes", sceneId); }

TransactionInfo FuelProductionData::transaction() const {
    return TransactionInfo(&TransactionSource::FuelProduction, itemId, korv::FileId::None);
}

std::int32_t SimpleProduction::AmountReady(korv::Timestamp start, korv::Timestamp& next) const {
    // A duration of zero or less counts as full at once, which also avoids dividing by zero. With
    // 3 slots, 10 minutes each and a start 25 minutes ago, 2 are ready and next lies 5 minutes
    // ahead; after 30 minutes the slots are full and next is Never.
    const std::int32_t ready = duration.Seconds() > 0 ? (korv::Timestamp::Now() - start) / duration : slots;
    if (ready < slots) {
        next = start + duration * (ready + 1);
        return ready;
    }
    next = korv::Timestamp::Never;
    return slots;
}

bool SimpleProduction::Interact(const SceneData& scene, std::int32_t sceneId, std::int32_t& customData,
                                std::int32_t speedupCash) const {
    const korv::Timestamp now = korv::Timestamp::Now();
    korv::Timestamp next;
    // customData holds the start time as a raw timestamp value; it is read here and rewritten
    // below in both branches.
    std::int32_t ready = AmountReady(korv::Timestamp(customData), next);
    if (ready > 0) {
        // A running unit keeps its progress unless the slots were full.
        customData = ready == slots ? now.value : (korv::Timestamp(customData) + duration * ready).value;
    } else {
        const GlobalConfigs* global = GlobalConfigs::Instance();
        if (global == nullptr) ExceptionExtensions::Fail(this, "Nothing ready");
        const std::int32_t price = global->SpeedupCash(SpeedupType::Craft, next);
        // speedupCash is the most the caller accepts to pay: with a price of 5 and an offer of 8,
        // only 5 is spent. An offer below the price fails before anything is changed.
        if (speedupCash < price) ExceptionExtensions::Fail(this, "Nothing ready");
        TransactionInfo(&TransactionSource::Speedup, scene.itemId, static_cast<SceneId>(sceneId)).SpendCash(price);
        // Nothing was ready, so the payment finishes just the unit in progress, and the next one
        // starts from now.
        customData = now.value;
        ready = 1;
    }
    TransactionInfo(&TransactionSource::Recipe, scene.itemId, static_cast<SceneId>(sceneId)).Award(std::span<const ItemStack>(&rewards, 1), ready);
    return false;
}

bool operator==(const ResearchStationData::ResearchItem& a, const ResearchStationData::ResearchItem& b) {
    const auto sameStack = [](const ItemStack& x, const ItemStack& y) { return x.EqualWithAmount(y); };
    // Sizes are compared first because this form of std::equal would read past the end of a
    // shorter b.cost. The order of the costs matters.
    return a.cost.size() == b.cost.size() && std::equal(a.cost.begin(), a.cost.end(), b.cost.begin(), sameStack) &&
           sameStack(a.item, b.item) && a.duration == b.duration;
}

Requirement PowerStationRecipe::requirement() const {
    // The level is checked before the node, so a player short of both is shown the level.
    Requirement reached = Requirement::Level(level);
    if (!reached.met()) return reached;
    return Requirement::ExpeditionNode(prerequisite.get(), false);
}

void RecipeCollection::Init() {
    GameItemContainer<RecipeData>::Init();
    // Cleared first so that a repeated Init cannot keep an old building, and so that it stays null
    // when no owner is found.
    source_ = nullptr;
    korv::SharedLogicBase* logic = korv::SharedLogicBase::Instance();
    if (logic == nullptr) return;
    for (const auto& candidate : logic->configs.All<RecipesBuildingData>()) {
        // The base recipes are compared, not GetRecipes, so an active new-player override cannot
        // hide the link. The first matching building wins.
        if (candidate && candidate->GetBaseRecipes().get() == this) {
            source_ = candidate.get();
            return;
        }
    }
    // Reached only when no building has this collection as its own; it may then be an override,
    // whose entry names the building it stands in for.
    for (const auto& npe : logic->configs.All<NewPlayerExperienceConfig>()) {
        if (!npe) continue;
        for (const auto& entry : npe->recipesOverrides) {
            if (entry.recipes.get() == this) {
                source_ = entry.building.get();
                return;
            }
        }
    }
}

std::shared_ptr<ResearchStationData> ResearchStationData::Instance() { return detail::LastLoaded<ResearchStationData>(); }

}  // namespace tamrows::configs
