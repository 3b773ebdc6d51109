#pragma once

#include <cstdint>
#include <memory>

#include "shared/configs/catalog/core/speedup_prices.h"
#include "shared/framework/core/config_ids.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"

namespace tamrows::configs {

class RecipeCollection;
class RecipeData;

// The timer arithmetic shared by the production configs and the decor rewards, and the recipe
// operations of the production modules. Reads the current profile's time; the operations that
// spend or award run inside a request.
class RecipesUtils {
public:
    // The units ready of a timer started at `time` with one unit per cooldown, at most `max`: max
    // for a zero cooldown, else the whole cooldowns passed (0 while the time lies ahead), capped.
    static std::int32_t SimpleAmountReady(korv::Duration cooldown, korv::Timestamp time, std::int32_t max);
    // The same, with `next` the time the next unit is ready (last + (units + 1) x cooldown), or
    // Timestamp::Never when the cap is reached or the cooldown is zero.
    static std::int32_t SimpleAmountReady(korv::Duration cooldown, korv::Timestamp time, std::int32_t max, korv::Timestamp& next);
    // The growth stage at now of a run of `duration` finishing at `finish` with `views` stage views:
    // from the finish on, views + 1 and `next` Never; before it, with two views or more, the share of
    // the run passed in steps of duration / views (clamped to 0 .. views - 1) with `next` the start of
    // the following stage (the finish for the last); with fewer views, 0 and the finish.
    static std::int32_t GetGrowthStage(korv::Timestamp finish, korv::Duration duration, std::int32_t views,
                                       korv::Timestamp& next);

    // The recipe's prerequisites must hold (PrerequisitesException otherwise); then its cost is
    // spent under source Recipe naming the recipe.
    static void CheckRecipe(const RecipeData& recipe);
    // Awards the recipe's rewards under source Recipe naming the recipe, each stack's amount
    // multiplied when the multiplier is above 1.
    static void GiveRecipeAwards(const RecipeData& recipe, std::int32_t multiplier);
    // Collects one recipe of the collection started at `start`: "No active recipe" for the file id
    // None; null (nothing awarded) when the collection no longer has it; an unfinished recipe is
    // sped up first (GlobalConfigs::Speedup with the type and `cash`); the rewards are multiplied
    // by the collection's craft advantage while it is available. Answers the recipe.
    static std::shared_ptr<RecipeData> GenericCollectRecipe(const RecipeCollection* collection, korv::FileId recipeId,
                                                            korv::Timestamp start, std::int32_t cash, SpeedupType speedupType);
};

}  // namespace tamrows::configs
