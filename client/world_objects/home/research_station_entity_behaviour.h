#pragma once

#include <memory>
#include <optional>
#include <string>

#include <boost/describe/class.hpp>

#include "client/kernel/timer.h"
#include "client/widgets/speedup_provider.h"
#include "client/world_objects/home/building_entity_behaviour.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/task.h"
#include "shared/localization/plain_lkey.h"

namespace tamrows::client {

// The research station: runs one research of the ResearchStation module at a time. Idle, a tap
// opens the research screen; running, the speed-up tooltip; finished (the item shown overhead),
// a tap collects with ResearchStation.Finish under a screen lock. Every module change and a timer
// at the end time refresh the entity. Main thread.
class ResearchStationEntityBehaviour : public BuildingEntityBehaviour, public IEntityTapHandler, public ISpeedupProvider {
public:
    static inline korv::localization::Lkey<> TooltipText = "Будет готово через:";

    // Authored: the span of the speed-up tooltip's bar (0 when unset).
    korv::Duration durationValue = korv::Duration::Zero;

    ResearchStationEntityBehaviour() = default;
    ResearchStationEntityBehaviour(const ResearchStationEntityBehaviour& other)
        : BuildingEntityBehaviour(other), durationValue(other.durationValue) {}

    // An instant state update; while a research runs, the timer armed at its end.
    void Refresh();
    Timer* refreshTimer() const { return refreshTimer_.get(); }

    std::optional<std::string> GetBaseViewState() const override;
    void UpdateOverheadUi(WorldUIHolder& ui) override;
    void Tap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override { return PlayerEntityBehaviour::tapPriority(); }
    // ResearchStation.Finish with the cash under a screen lock, then the reward icons. A failure
    // releases the lock and propagates.
    korv::Task<void> Finish(std::int32_t cash);

    EntityBehaviour& entity() override { return *this; }
    korv::Duration duration() const override { return durationValue; }
    korv::Timestamp endTime() const override;
    void Speedup(std::int32_t cash) override;
    configs::SpeedupType type() const override { return configs::SpeedupType::ResearchStation; }
    korv::localization::LStringPtr speedupHeader() const override;
    korv::localization::LStringPtr speedupSubtext() const override;
    const configs::ISpeedupable& speedupData() const override;
    const ISourceTag* source() const override;

    void OnSpawn() override;
    void OnDespawn() override;

    BOOST_DESCRIBE_CLASS(ResearchStationEntityBehaviour, (BuildingEntityBehaviour), (durationValue), (), ())

private:
    std::unique_ptr<Timer> refreshTimer_;
    korv::Subscription moduleSubscription_;
};

}  // namespace tamrows::client
