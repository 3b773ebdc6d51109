/*
 * Turns start and finish times into ready units and growth stages, and carries out the paying and
 * awarding side of recipes. The timer functions change nothing and return the moment their answer
 * next changes through `next`, so a caller can wait for that instead of polling. Starting goes
 * through CheckRecipe, which spends the cost; collecting goes through GenericCollectRecipe, which
 * looks the recipe up, speeds it up if unfinished and then awards.
 */
#include "shared/configs/catalog/world/recipes_utils.h"

#include <algorithm>

#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/prerequisites_exception.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/framework/core/system_errors.h"
#include "shared/runtime/request_base.h"
#include "shared/economy/transaction_info.h"

namespace tamrows::configs {

std::int32_t RecipesUtils::SimpleAmountReady(korv::Duration cooldown, korv::Timestamp time, std::int32_t max) {
    korv::Timestamp next;
    return SimpleAmountReady(cooldown, time, max, next);
}

std::int32_t RecipesUtils::SimpleAmountReady(korv::Duration cooldown, korv::Timestamp time, std::int32_t max,
                                             korv::Timestamp& next) {
    // Handled first because the cooldown is the divisor below.
    if (cooldown.Seconds() == 0) {
        next = korv::Timestamp::Never;
        return max;
    }
    // With a 300 s cooldown, 700 s passed and a max of 3, this gives 2, and the next unit is due
    // 900 s after `time`.
    const std::int32_t ready = (korv::Timestamp::Now() - time) / cooldown;
    if (ready < max) {
        next = time + cooldown * (ready + 1);
        return ready;
    }
    next = korv::Timestamp::Never;
    return max;
}

std::int32_t RecipesUtils::GetGrowthStage(korv::Timestamp finish, korv::Duration duration, std::int32_t views,
                                          korv::Timestamp& next) {
    const korv::Timestamp now = korv::Timestamp::Now();
    if (now >= finish) {
        next = korv::Timestamp::Never;
        return views + 1;
    }
    // This also keeps a view count of zero away from the division and the clamp below.
    if (views < 2) {
        next = finish;
        return 0;
    }
    const korv::Timestamp start = finish - duration;
    const korv::Duration step = duration / views;
    // A 90 s run with 3 views has 30 s steps: 40 s in, the stage is 1 and changes at 60 s. The
    // clamp keeps a rounded-down step from giving a stage past the last view.
    const std::int32_t stage = std::clamp(step.Seconds() > 0 ? (now - start) / step : 0, 0, views - 1);
    next = stage == views - 1 ? finish : start + step * (stage + 1);
    return stage;
}

void RecipesUtils::CheckRecipe(const RecipeData& recipe) {
    const Requirement requirement = recipe.requirement();
    // Checked before spending, so an unmet requirement costs nothing.
    if (!requirement.met()) throw PrerequisitesException(requirement);
    TransactionInfo(&TransactionSource::Recipe, recipe).Spend(recipe.cost);
}

void RecipesUtils::GiveRecipeAwards(const RecipeData& recipe, std::int32_t multiplier) {
    const TransactionInfo transaction(&TransactionSource::Recipe, recipe);
    if (multiplier > 1) {
        transaction.Award(recipe.rewards, multiplier);
    } else {
        transaction.Award(recipe.rewards);
    }
}

std::shared_ptr<RecipeData> RecipesUtils::GenericCollectRecipe(const RecipeCollection* collection, korv::FileId recipeId,
                                                               korv::Timestamp start, std::int32_t cash, SpeedupType speedupType) {
    if (recipeId == korv::FileId::None) korv::RequestBase<void>::Fail("No active recipe");
    std::shared_ptr<RecipeData> recipe = collection ? (*collection)[recipeId] : nullptr;
    if (!recipe) return nullptr;
    const korv::Timestamp finish = start + recipe->duration;
    // Speeding up comes before the award, so if it throws, no rewards are given.
    if (!finish.Passed()) {
        const GlobalConfigs* global = GlobalConfigs::Instance();
        if (global == nullptr) throw korv::NullReferenceException("No global configs are loaded");
        global->Speedup(speedupType, finish, cash, *recipe);
    }
    // The collection cannot be null here, since the recipe was found in it.
    const BattlePassCraftAdvantage* advantage = collection->craftAdvantage.get();
    GiveRecipeAwards(*recipe, AdvantageUtils::IsAvailable(advantage) ? advantage->multiplier : 1);
    return recipe;
}

}  // namespace tamrows::configs
