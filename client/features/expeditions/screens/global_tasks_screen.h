#pragma once

#include <memory>

#include <boost/describe/class.hpp>

#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "engine/core/object_ref.h"

namespace engine::content {
class ContentTypes;
}

namespace tamrows::client {

class ExpeditionGlobalTasksBehaviour;

// The screen of a global-tasks node: the live events' task board over the node (its tasks, points
// and reward line, with claiming), the caption of the expedition's first location as its header,
// and a timer that stays hidden (the node runs to no end time of its own). It closes itself once
// the node's behaviour has finished. Main thread.
class GlobalTasksScreen : public UIScreen<> {
public:
    // Authored: where the task board stands, the time left, the header.
    engine::core::ObjectRef<engine::core::SceneObject> view;
    engine::core::ObjectRef<LText> timer;
    engine::core::ObjectRef<LText> header;
    // The node's behaviour shown.
    std::shared_ptr<ExpeditionGlobalTasksBehaviour> behaviour;

    // Opens the screen for the behaviour.
    static GUIPromise<GlobalTasksScreen> Show(std::shared_ptr<ExpeditionGlobalTasksBehaviour> behaviour);
    // Keeps the behaviour, opens the task board on its node under `view`, hides the timer and
    // shows the caption of the scene of the expedition's first location node (none without one).
    void SetData(std::shared_ptr<ExpeditionGlobalTasksBehaviour> shown);
    // Closes once the behaviour has finished; else the task board's refresh.
    void Refresh() override;

    BOOST_DESCRIBE_CLASS(GlobalTasksScreen, (), (view, timer, header), (), ())

private:
    ExpeditionServices::QuestScoringView board_;
};

// The screen's component type.
void RegisterGlobalTasksScreenTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
