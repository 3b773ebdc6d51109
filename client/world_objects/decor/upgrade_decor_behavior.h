#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/kernel/timer.h"
#include "client/world_objects/decor/player_non_persistent_entity_behaviour.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/task.h"
#include "shared/framework/core/timestamp.h"

namespace tamrows::configs {
class UpgradeDecorData;
class UpgradeDecorEventData;
}

namespace tamrows::client {

class UpgradeDecorBehavior;

// The client side of a running upgrade-decor event as its decoration sees it: its end, the
// decoration bound to it, whether the next state can be bought now and the upgrade. Implemented
// by the live events; reached through DecorObjectServices::upgradeDecorEventBehaviour. Main thread.
class IUpgradeDecorEventBehavior {
public:
    virtual ~IUpgradeDecorEventBehavior() = default;
    virtual korv::Timestamp timeEnd() const = 0;
    // The decoration the event upgrades (null: none; the decoration unbinds itself when it goes).
    virtual void SetDecorBehavior(UpgradeDecorBehavior* decor) = 0;
    // A further state exists and the player holds its cost.
    virtual bool CanUpgrade() const = 0;
    // Sends the upgrade, updates the decoration's state, plays the new state's cutscene and shows
    // the event screen. A failure propagates.
    virtual korv::Task<void> TryUpgradeDecor() = 0;
};

// The decoration of the upgrade-decor event: its look follows the reached upgrade state; while its
// event runs on this client it shows whether the next state can be bought and a tap offers it
// through the resources-needed screen. At the event's end it unbinds and behaves as a plain
// storable decoration. Main thread.
class UpgradeDecorBehavior : public PlayerNonPersistentEntityBehaviour, public IEntityTapHandler {
public:
    // Authored: the view state per upgrade state (the last one reused beyond the list).
    std::vector<std::string> viewStates;
    // The running event that upgrades this decoration, and its client behaviour; none when unbound.
    std::shared_ptr<configs::UpgradeDecorEventData> eventData;
    std::weak_ptr<IUpgradeDecorEventBehavior> eventBehavior;

    UpgradeDecorBehavior() = default;
    UpgradeDecorBehavior(const UpgradeDecorBehavior& other) : PlayerNonPersistentEntityBehaviour(other), viewStates(other.viewStates) {}
    ~UpgradeDecorBehavior() override;

    configs::UpgradeDecorData* upgradeData() const;
    // The view state of the current upgrade state, clamped to viewStates (none for an empty list).
    std::optional<std::string> CurrentView() const;
    std::optional<std::string> GetBaseViewState() const override { return CurrentView(); }
    std::string DefaultStateName() const override;
    std::optional<std::string> GetStoreViewName(const configs::PlayerMapObjectAward* objectAward) const override;
    // Not while the event's state rewards are not all received, never without a PlayerMap record
    // or with a charge state; then true unbound, and bound only once the event's end has passed.
    bool canStore() const override;
    bool showCantStoreTooltip() const override { return canStore(); }
    // Clears the world UI; while bound to an event that runs on this client and not storable, the
    // event's completed icon when the next state can be bought now, else its in-process icon while
    // a further state exists.
    void UpdateOverheadUi(WorldUIHolder& ui) override;
    void UpdateTooltip();
    // The event's end: unbinds, updates the state and the overhead UI.
    void OnEventEnd();

    void Tap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override { return PlayerEntityBehaviour::tapPriority(); }
    // The tap's upgrade offer under the entity lock: the resources-needed screen for the next
    // state's cost, then the event's upgrade on yes. A failure propagates after the lock is released.
    korv::Task<void> UpgradeFlow();

    // Binds to the event (when one runs on this client): the timer at its end, or the end at once
    // when it has passed; then follows inventory changes.
    void OnAttach(GameScene& scene) override;
    void OnDestroying() override;
    const Timer* updateTimer() const { return updateTimer_.get(); }

    BOOST_DESCRIBE_CLASS(UpgradeDecorBehavior, (PlayerNonPersistentEntityBehaviour), (viewStates), (), ())

private:
    void Unbind();

    // The event told about this decoration, told again when it is destroyed.
    std::weak_ptr<IUpgradeDecorEventBehavior> boundTo_;
    std::unique_ptr<Timer> updateTimer_;
    korv::Subscription inventorySubscription_;
};

}  // namespace tamrows::client
