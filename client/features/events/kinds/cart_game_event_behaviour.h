#pragma once

#include <cstdint>
#include <memory>

#include "client/features/events/core/game_event_behaviour.h"
#include "client/kernel/timer.h"
#include "shared/framework/core/task.h"
#include "shared/modules/events/cart_game_event.h"
#include "shared/framework/core/event.h"

namespace tamrows::client {

// The client side of a running cart event: keeps the HUD list in step with the cart (a timer at
// the end of the loading window or of the wait, the GameEvents module's changes), closes a loading
// window that ran out while the player was away, queues the start tutorial once, marks the HUD icon
// while a loading slot can be filled, and opens the cart screen from the icon. The event screen
// never opens by itself when the event starts: the start tutorial leads the player to the icon.
// Made by the client event factory's row 3 for a CartGameEventData. Main thread.
class CartGameEventBehaviour : public GameEventBehaviour {
public:
    // The event tutorials of the cart (bits of the record's tutorialMask).
    static constexpr std::int32_t TutorialStart = 0;
    static constexpr std::int32_t TutorialRatings = 1;

    // The base's, the timer (its callback: UpdateEvent) and the cart config of the start-up's owner.
    CartGameEventBehaviour(StartupPtr startup, ProgressPtr progress);
    ~CartGameEventBehaviour() override;

    // The base, then the GameEvents subscription; for an event found running (initial false) an
    // UpdateEvent, so a window that ran out is closed; the timer at the cart's time; the start
    // tutorial check.
    void Init(bool initial) override;
    // Drops the subscription and the timer, then the base close.
    korv::Task<void> Close() override;
    // The event's end has passed.
    bool IsCompleted() const override;
    // The base's mark, else: the cart loads (started, its time ahead) and a slot still to load is
    // covered by the inventory, fakes and virtual resources counted.
    bool showExcMark() const override;
    // Opens the cart screen; the task ends when it closes.
    korv::Task<void> IconClick() override;

    // Sends GameEvents.UpdateEvent (fire and forget); once answered, the timer at the time of a cart
    // not started, then the HUD list refreshes. A failure is logged.
    void UpdateEvent();
    // The timer at the cart's time, then the HUD list refreshes.
    void UpdateTimer();
    // Queues the start tutorial (priority 20) unless tutorial 0 was seen.
    void CheckTutorialStart();
    // The HUD list refreshes.
    void GameEventsOnChanged();

    // The cart held in the record's event-level slot; null when the record holds none.
    configs::CartProgress* cartProgress() const;

    // The event's config (null when the start-up's owner is no cart event).
    std::shared_ptr<configs::CartGameEventData> cartData;
    Timer timer;

private:
    korv::Task<void> UpdateEventFlow();

    korv::Subscription gameEventsChanged_;
};

// Puts the cart's row (3) into the client event factory.
void AddCartEventFactoryRow();

}  // namespace tamrows::client
