/*
 * Opens the global-tasks screen on a behaviour and keeps its task board up to date. Show hands the
 * behaviour to SetData, which builds the board under `view` and takes the header from the
 * expedition's first scene access node. Refresh relies on both: it closes the screen once the
 * behaviour reports completion and otherwise passes the refresh on to the board.
 */
#include "client/features/expeditions/screens/global_tasks_screen.h"

#include <utility>

#include "client/features/expeditions/behaviours/expedition_global_tasks_behaviour.h"
#include "client/gui/core/show_part.h"
#include "engine/content/content_types.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/scene_nodes.h"

namespace tamrows::client {

GUIPromise<GlobalTasksScreen> GlobalTasksScreen::Show(std::shared_ptr<ExpeditionGlobalTasksBehaviour> behaviour) {
    return ShowRaw<GlobalTasksScreen>([behaviour = std::move(behaviour)](GlobalTasksScreen& screen) { screen.SetData(behaviour); });
}

void GlobalTasksScreen::SetData(std::shared_ptr<ExpeditionGlobalTasksBehaviour> shown) {
    behaviour = std::move(shown);
    if (behaviour == nullptr) return;
    board_ = ExpeditionServices::Current().openQuestScoringView(view.Get(), behaviour->globalTasks);
    // The node reports no end time, so there is no time left to show and nothing to refresh at.
    ShowPart(timer, false);
    std::shared_ptr<configs::SceneData> scene;
    if (const configs::ExpeditionData* expedition = behaviour->globalTasks->owner()) {
        // The first ENodeSceneAccess in list order wins. A null element is skipped like a node of
        // another type, since dynamic_cast of a null pointer gives null.
        for (const std::shared_ptr<configs::ExpeditionNode>& element : expedition->elements) {
            if (const auto* access = dynamic_cast<const configs::ENodeSceneAccess*>(element.get())) {
                scene = access->scene;
                break;
            }
        }
    }
    if (LText* label = header.Get()) {
        // Without a scene the label is given a null text, so it doesn't keep an earlier caption.
        label->SetText(scene != nullptr ? std::make_shared<korv::localization::Lkey<>>(scene->caption) : nullptr);
    }
}

void GlobalTasksScreen::Refresh() {
    UIScreen<>::Refresh();
    // Completion is tested first, so a finished node's board isn't refreshed again.
    if (behaviour != nullptr && behaviour->IsCompleted()) {
        Close();
        return;
    }
    board_.refresh();
}

void RegisterGlobalTasksScreenTypes(engine::content::ContentTypes& types) { types.Component<GlobalTasksScreen>("GlobalTasksScreen"); }

}  // namespace tamrows::client
