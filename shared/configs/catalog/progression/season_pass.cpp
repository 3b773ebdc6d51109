#include "shared/configs/catalog/progression/season_pass.h"

#include "shared/configs/catalog/world/detail/loaded_instance.h"

namespace tamrows::configs {

std::shared_ptr<SeasonPassExercisesData> SeasonPassExercisesData::Instance() {
    return detail::LastLoaded<SeasonPassExercisesData>();
}

}  // namespace tamrows::configs
