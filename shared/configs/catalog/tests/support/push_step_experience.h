#pragma once

#include <cstddef>
#include <memory>

#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/catalog/world/new_player_experience.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/quest_nodes.h"

namespace tamrows::configs::testing {

// A new-player experience (item 0xe2) whose push-notification request step is quest 1 of a
// tutorial expedition (item 0xe1): the configs a test loads to hold back what waits for that step.
struct PushStepExperience {
    std::shared_ptr<ExpeditionData> tutorial = MakeItem<ExpeditionData>(0xe1, "Tutorial");
    std::shared_ptr<ENodeQuest> step = std::make_shared<ENodeQuest>();
    std::shared_ptr<NewPlayerExperienceConfig> npe = MakeItem<NewPlayerExperienceConfig>(0xe2, "Experience");

    PushStepExperience() {
        step->fileId = korv::FileId(1);
        tutorial->elements = {step};
        constexpr auto index = static_cast<std::size_t>(NewPlayerExperienceProgression::PushNotificationsRequest);
        npe->progressionNodes.resize(index + 1);
        npe->progressionNodes[index] = step;
    }
};

}  // namespace tamrows::configs::testing
