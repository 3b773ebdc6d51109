#pragma once

#include <memory>

#include <boost/describe.hpp>

#include "client/features/events/core/common_game_event_widget.h"
#include "client/gui/text/ltext.h"
#include "client/kernel/delayed_task.h"
#include "client/widgets/popups/progress_view.h"
#include "engine/content/content_types.h"
#include "engine/core/object_ref.h"
#include "shared/configs/live/events/scoring_systems.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"

namespace tamrows::client {

// A widget of event screens showing the progress along the event's ladder of award lines (the
// main objective's by default) and collecting the reached lines by itself: while a line can be
// claimed it asks for the screen's tab that holds it (UnclaimedReward), and every refresh that
// finds one claimable queues a collection in the screen's task sequence, at most one at a time.
// A collection sends GameEvents.ClaimReward and shows what it paid on the reward screen. Main
// thread.
class GameEventFullPageRewardLine : public CommonGameEventWidget {
public:
    // The next line's threshold against the score: "Next reward: [0]/[1]".
    static inline korv::localization::Lkey<int, int> NextReward = "Next reward: [0]/[1]";
    // The keys as the static key pass sees them.
    static korv::localization::StaticKeyClass KeyClass();

    engine::core::ObjectRef<ProgressView> progressView;
    configs::ScoringSystemType systemType = configs::ScoringSystemType::MainObjective;
    std::shared_ptr<configs::GameEventTieredScoringSystem> scoringSystem;
    engine::core::ObjectRef<LText> nextRewardInfo;

    // Takes the event's tiered scoring system of `systemType` (else its first one) and reports
    // Normal, or UnclaimedReward while a line can be claimed; without one it binds to nothing.
    void OnOpen(std::shared_ptr<GameEventBehaviour> gameEvent, OpenPriority& openPriority) override;
    // The ladder, a collection queued while a line can be claimed (none while one is queued), and
    // the next line's threshold.
    void Refresh() override;
    std::optional<GameEventWidgetKind> kind() const override { return GameEventWidgetKind::FullPageRewardLine; }
    // Claims the reachable lines and shows their rewards; ends when the reward screen closes (at
    // once when nothing was paid).
    DelayedTask CollectReward();
    // A collection is queued or running.
    bool collectionQueued() const { return collectionQueued_; }

    BOOST_DESCRIBE_CLASS(GameEventFullPageRewardLine, (CommonGameEventWidget), (progressView, systemType, nextRewardInfo), (), ())

private:
    bool collectionQueued_ = false;
};

// Registers the widget's component type under its scene name.
void RegisterFullPageRewardLineTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
