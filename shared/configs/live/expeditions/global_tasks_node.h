#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/progression/cutscene_reference.h"
#include "shared/configs/live/events/scoring_systems.h"
#include "shared/configs/live/expeditions/node_families.h"
#include "shared/framework/core/duration.h"
#include "shared/localization/plain_lkey.h"
#include "shared/profile/icon.h"

namespace tamrows::configs {


// A points ladder over global quests, each a chain of expedition nodes worth points; award lines
// are claimed as the collected points pass their thresholds.
class ENodeGlobalTasks : public ExpeditionNode, public IExpeditionCloseListener {
public:
    // The award lines, in ascending score; null: none.
    std::optional<std::vector<GameEventScoreAward>> scoreAwards;
    // The global quests.
    std::vector<GameEventQuestScoringSystem::ExtraRewards> tasks;
    // Icon of the node's entry in the client's HUD side list.
    std::shared_ptr<Icon> hudIcon;
    bool showHudIconTimerBg = true;
    // Presentation only.
    korv::Duration duration;
    Cutscene cutscene;
    korv::localization::Lkey<> resourceName;
    korv::localization::Lkey<> resourceDescription;

    // One global quest per tasks entry, in order, built at initialisation.
    const std::vector<std::shared_ptr<ExpeditionNodeGlobalQuest>>& GetTasks() const noexcept { return tasksList; }

    // Rebuilds tasksList from tasks.
    void Init() override;

    BOOST_DESCRIBE_CLASS(ENodeGlobalTasks, (ExpeditionNode),
                         (scoreAwards, tasks, hudIcon, showHudIconTimerBg, duration, cutscene, resourceName, resourceDescription),
                         (), ())

private:
    // Initialisation cache; not persisted.
    std::vector<std::shared_ptr<ExpeditionNodeGlobalQuest>> tasksList;
};

}  // namespace tamrows::configs
