#pragma once

#include <memory>
#include <optional>
#include <string>

#include <boost/describe/class.hpp>

#include "client/widgets/speedup_provider.h"
#include "client/world_objects/home/building_entity_behaviour.h"
#include "shared/framework/core/task.h"
#include "shared/framework/core/timestamp.h"

namespace tamrows::configs {
class SimpleProduction;
}

namespace tamrows::client {

// An object that fills reward slots over time, its start kept in the scene's progress record
// (odata under the entity's scene id; 0 without one). Ready rewards show as overhead icons; a tap
// collects them (Scenes.Interact under the entity lock) or, with none ready, offers the speed-up,
// priced by the craft table. Main thread.
class SimpleProductionEntityBehaviour : public BuildingEntityBehaviour, public IEntityTapHandler, public ISpeedupProvider {
public:
    std::shared_ptr<configs::SimpleProduction> production;

    SimpleProductionEntityBehaviour() = default;
    SimpleProductionEntityBehaviour(const SimpleProductionEntityBehaviour& other)
        : BuildingEntityBehaviour(other), production(other.production) {}

    // When the slots started filling: the stored value, 0 without a progress record or entry.
    korv::Timestamp start() const;
    // The rewards ready now (capped at the slots), with `next` when the following one is ready
    // (Never once full); 0 and Never without a config.
    std::int32_t AmountReady(korv::Timestamp& next) const;
    std::shared_ptr<configs::EntityData> GetSceneData() const;

    void Tap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override { return PlayerEntityBehaviour::tapPriority(); }
    // Scenes.Interact for this object with the cash under the entity lock, then the reward icons.
    // A failure releases the lock and propagates.
    korv::Task<void> Collect(std::int32_t speedupCash);
    void UpdateOverheadUi(WorldUIHolder& ui) override;
    std::optional<std::string> GetBaseViewState() const override;

    EntityBehaviour& entity() override { return *this; }
    korv::Duration duration() const override;
    korv::Timestamp endTime() const override;
    void Speedup(std::int32_t cash) override;
    configs::SpeedupType type() const override { return configs::SpeedupType::Craft; }
    korv::localization::LStringPtr speedupHeader() const override;
    korv::localization::LStringPtr speedupSubtext() const override { return nullptr; }
    const configs::ISpeedupable& speedupData() const override { return configs::ISpeedupable::Empty(); }
    const ISourceTag* source() const override;

    // The production config from the scene's entry for the id when none is set.
    void OnAttach(GameScene& scene) override;

    BOOST_DESCRIBE_CLASS(SimpleProductionEntityBehaviour, (BuildingEntityBehaviour), (), (), ())
};

}  // namespace tamrows::client
