#pragma once

#include <memory>
#include <optional>
#include <string>

#include <boost/describe/class.hpp>

#include "client/kernel/callback_token.h"
#include "client/kernel/source_tag.h"
#include "client/widgets/speedup_provider.h"
#include "client/world/entity/entity_behaviour.h"
#include "client/world/world_fields.h"
#include "client/world/entity/entity_handlers.h"
#include "engine/render/sprite.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/task.h"
#include "shared/localization/plain_lkey.h"

namespace tamrows::client {

// The visiting trader wagon of the Trader module: locked until its requirement holds, away (the
// timer icon, one wait armed for the next arrival), due (`activeView`, the notification icon; a
// tap generates the visit and opens the screen), present (`activeView`, the notification icon
// while an order can be filled, one wait armed for the departure). Away, a tap offers the paid
// speed-up of its return. Main thread.
class TraderEntityBehaviour : public EntityBehaviour,
                              public IEntityTapHandler,
                              public IEntityViewHandler,
                              public IEntityOverheadUi,
                              public ISpeedupProvider {
public:
    static inline korv::localization::Lkey<> TraderSpeedupSubtext = "Вернется через:";
    // The trader screen's title, the tooltip's caption.
    static inline korv::localization::Lkey<> TraderTitle = "Повозка с золотыми инструментами";

    std::string activeView;
    std::shared_ptr<engine::render::Sprite> notificationIcon;
    std::shared_ptr<engine::render::Sprite> timerIcon;

    TraderEntityBehaviour() = default;
    TraderEntityBehaviour(const TraderEntityBehaviour& other)
        : EntityBehaviour(other), activeView(other.activeView), notificationIcon(other.notificationIcon), timerIcon(other.timerIcon) {}
    ~TraderEntityBehaviour() override;

    // The player holds the count of some order's item (false without a profile or orders).
    bool CanCompleteAnyOrder() const;
    bool canCompleteAnyOrder() const { return canCompleteAnyOrder_; }
    // An animated state update while the controller exists.
    void UpdateState();
    // The answer of CanCompleteAnyOrder changed: an animated state update.
    void UpdateInventory();
    // The pending time wait (empty when none) and whether a prerequisite wait is pending.
    const CallbackToken& refreshCallback() const { return refreshCallback_; }
    bool prerequisiteWaitPending() const { return prerequisiteWait_ != nullptr; }

    // Cancels the pending wait, then arms the one the state needs.
    std::optional<std::string> GetOverriddenViewState() const override;
    void UpdateOverheadUi(WorldUIHolder& ui) override;
    void Tap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override { return EntityBehaviour::tapPriority(); }
    // Trader.GenerateTrader under the entity lock, then the trader screen; a failure releases the
    // lock, opens nothing and propagates.
    korv::Task<void> GenerateAndShow();
    korv::Task<void> SpeedupFlow(std::int32_t cash);

    EntityBehaviour& entity() override { return *this; }
    korv::Duration duration() const override;
    korv::Timestamp endTime() const override;
    void Speedup(std::int32_t cash) override;
    configs::SpeedupType type() const override { return configs::SpeedupType::Trader; }
    korv::localization::LStringPtr speedupHeader() const override;
    korv::localization::LStringPtr speedupSubtext() const override;
    const configs::ISpeedupable& speedupData() const override;
    const ISourceTag* source() const override { return &source_; }

    void OnSpawn() override;
    void OnDestroying() override;

    BOOST_DESCRIBE_CLASS(TraderEntityBehaviour, (EntityBehaviour), (notificationIcon, timerIcon, activeView), (), ())

private:
    void CancelWait() const;

    mutable CallbackToken refreshCallback_;
    // The one prerequisite wait of a locked trader: it cannot be cancelled, so a state update
    // while one is pending adds none.
    mutable std::shared_ptr<bool> prerequisiteWait_;
    bool canCompleteAnyOrder_ = false;
    korv::Subscription inventorySubscription_;
    SourceTag source_{"Trader"};
};

}  // namespace tamrows::client
