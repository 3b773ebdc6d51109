#pragma once

#include <cstdint>
#include <memory>

#include "client/features/expeditions/behaviours/expedition_client_logic.h"
#include "client/features/expeditions/screens/timer_gift_screen.h"
#include "client/gui/core/auto_screens.h"
#include "client/kernel/timer.h"
#include "client/world_objects/world_object_services.h"
#include "engine/core/object_ref.h"
#include "shared/configs/live/expeditions/gift_nodes.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

// The node behaviour of a timed gift: on its first progress update it decides once whether the
// gift may still start before the expedition closes and starts it on the server; while the gift
// runs it keeps a special icon on the main screen (it is one of the HUD's special-icon
// providers) and queues two popups, a reminder `showBeforeEventEnd` before the expedition closes
// and a notice once the countdown is over. The gift's map object spawns while `isActive`; the gift
// is collected there, so this behaviour sends no completion. A start that fails is not tried
// again. Made by the factory through make_shared. Main thread.
class ExpeditionTimerGift final : public ExpeditionClientLogic, public ISpecialIconProvider {
public:
    // The popup queue's entry of a gift: the reminder before the expedition closes (it tells the
    // server the player was reminded, then opens the gift screen) or the notice that the gift is
    // ready (the gift screen).
    class ShowRemind final : public IShowLaterScreen {
    public:
        ShowRemind(std::shared_ptr<configs::ENodeTimerGift> node, bool isReminder) : node(std::move(node)), isReminder(isReminder) {}
        // The reminder: nothing when the expedition is gone or closed, else the node's
        // interaction, awaited, then the gift screen; the notice: the gift screen. Ends when the
        // screen has shown.
        korv::Task<void> ShowScreen() override;
        // FeatureReminder.
        std::int32_t screenPriority() const override { return 10; }

        const std::shared_ptr<configs::ENodeTimerGift> node;
        const bool isReminder;
    };

    // The two timers idle; `nodeTimerGift` is the node when it is a timed gift.
    explicit ExpeditionTimerGift(std::shared_ptr<configs::ExpeditionNode> node);
    // Ends a start still awaited.
    ~ExpeditionTimerGift() override;

    // The base; then out of the special-icon providers, the icon destroyed, inactive, the timers
    // and a start still awaited ended.
    void Stop() override;
    // The base, then once (until a start this behaviour sent is answered): a running gift is set
    // up again (active, icon, the reminder while `c` is 0, the notice); a gift without a record
    // that can still end before the expedition closes (and closes later than
    // `disableBeforeEventEnd` from now), or whose expedition has no close time, is started and,
    // once answered, set up and its map object refreshed; anything else leaves the behaviour idle
    // for good. Without a close time no reminder is armed.
    void UpdateProgress(std::shared_ptr<configs::ExpeditionNodeProgress> nodeProgress) override;
    // Out of the special-icon providers and the icon destroyed; still active.
    void ExpeditionClosed() override;
    // The gift's icon under `container` (the one shown, or a new one from the templates) showing
    // this behaviour; null when no template is a TimerGiftHudIcon.
    CustomizableMainScreenIcon* SpawnSpecialIcon(engine::core::SceneObject& container) override;

    // The gift runs: its map object may spawn.
    bool isActive() const { return isActive_; }

    const std::shared_ptr<configs::ENodeTimerGift> nodeTimerGift;
    engine::core::ObjectRef<TimerGiftHudIcon> hudIcon;
    Timer showRemindTimer;
    Timer showCompleteTimer;
    // Set by the first progress update; cleared only when a start it sent was answered.
    bool waitUpdate = false;

private:
    // The update's own part; a coroutine over a weak handle, so an answer that comes after the
    // behaviour went touches nothing.
    static korv::Task<void> StartGift(std::weak_ptr<ExpeditionTimerGift> self, std::shared_ptr<modules::Expedition::StartNode> start);
    // Active, registered as an icon provider, the reminder (when asked) and the notice armed.
    void SetUpRunning(bool remind);
    void ScheduleRemindTimer();
    void ScheduleShowTimer();
    void RemoveIcon();

    bool isActive_ = false;
    // The awaited start, ended with the behaviour.
    korv::Task<void> starting_;
};

}  // namespace tamrows::client
