#pragma once

#include <memory>
#include <optional>
#include <string>

#include <boost/describe/class.hpp>

#include "client/kernel/callback_token.h"
#include "client/widgets/speedup_provider.h"
#include "client/world_objects/detail/respawn_wait.h"
#include "client/world_objects/obstacle_behaviour.h"
#include "shared/framework/core/timestamp.h"

namespace tamrows::client {

// An obstacle that comes back some time after it was cleared: always shown, in `inactiveState`
// until its time (`Cooldown`) and `activeState` from then on; tapped before its time it offers
// the speed-up; once the time has come it asks the server to restore it. Main thread.
class RespawnableEntityBehaviour : public ObstacleBehaviour, public ISpeedupProvider {
public:
    // Authored view names; the texts of the speed-up tooltip, set from outside.
    std::string activeState;
    std::string inactiveState;
    korv::localization::LStringPtr speedupHeaderText;
    korv::localization::LStringPtr speedupSubtextText;

    RespawnableEntityBehaviour() = default;
    RespawnableEntityBehaviour(const RespawnableEntityBehaviour& other);
    ~RespawnableEntityBehaviour() override;

    // The config as a respawnable obstacle, or null.
    configs::RespawnableObstacleData* respawnableData() const { return dynamic_cast<configs::RespawnableObstacleData*>(data.get()); }
    // When the cleared obstacle comes back: the scene progress's entry, 0 (none) without one.
    korv::Timestamp Cooldown() const;
    // Sends the respawn when its time has come, waits for the time otherwise (one wait at a time),
    // then updates the entity's state. A failed request is logged and ends the refresh.
    korv::Task<void> Refresh();

    bool shouldSpawn() const override { return true; }
    std::optional<std::string> GetOverriddenViewState() const override;
    korv::Task<void> TapFlow(engine::ui::PointerButton button, engine::math::Vector2 screenPos) override;
    void OnCleared(bool isManualClear) override;
    void OnSpawn() override;
    void OnDespawn() override;

    EntityBehaviour& entity() override { return *this; }
    korv::Duration duration() const override;
    korv::Timestamp endTime() const override { return Cooldown(); }
    // Sends Scenes.SpeedupRespawnable with the amount, then refreshes; started, not awaited.
    void Speedup(std::int32_t cash) override;
    korv::Task<void> SpeedupFlow(std::int32_t cash);
    configs::SpeedupType type() const override { return configs::SpeedupType::Respawnable; }
    korv::localization::LStringPtr speedupHeader() const override { return speedupHeaderText; }
    korv::localization::LStringPtr speedupSubtext() const override { return speedupSubtextText; }
    const configs::ISpeedupable& speedupData() const override { return configs::ISpeedupable::Empty(); }
    const ISourceTag* source() const override { return controller(); }

    // The pending game-time wait (empty when none).
    const CallbackToken& token() const { return wait_.token(); }

    BOOST_DESCRIBE_CLASS(RespawnableEntityBehaviour, (ObstacleBehaviour), (activeState, inactiveState), (), ())

private:
    bool Due() const;
    detail::RespawnWait wait_;
};

}  // namespace tamrows::client
